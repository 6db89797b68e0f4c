// A program that loses the window's announcer on purpose: the memory check
// must name it as the program's own leak (see memcheck_catches_leak.sh).

#include "announcer.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    const QApplication app(argc, argv);
    QWidget window;
    auto *lost = new ui::Announcer(&window);
    // Out of the window's care, and out of reach.
    lost->setParent(nullptr);
    lost = nullptr;
    return 0;
}
