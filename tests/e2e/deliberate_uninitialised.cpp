// A program that decides by a value it never set, on purpose, with a window
// on the X server as the game has: the memory check must count it as an
// error, and its suppression of libxcb's writes must not hide it (see
// memcheck_catches_uninitialised.sh).

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    const QApplication app(argc, argv);
    QWidget window;
    window.show();
    QCoreApplication::processEvents();
    // Two counts, the second never set; with no argument argc is 1.
    const std::unique_ptr<int[]> counts(new int[2]);
    counts[0] = 0;
    if (counts[std::size_t(argc)] > 0)
        std::puts("ahead");
    else
        std::puts("behind");
    return 0;
}
