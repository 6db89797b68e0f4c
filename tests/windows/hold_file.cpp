// Holds a file open as a virus scanner or an exiting process would: others
// may read and run it, nobody may delete it. Says "held" once it holds it,
// and lets go a second after the file WAIT_GONE has gone.
//   hold_file.exe FILE WAIT_GONE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: hold_file FILE WAIT_GONE\n", stderr);
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file: cannot open %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    // Two minutes at most, so that a test that goes wrong still ends.
    for (int i = 0; i < 1200 && GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    Sleep(1000);
    CloseHandle(file);
    return 0;
}
