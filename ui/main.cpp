#include "main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("number-race"));
    QApplication::setApplicationDisplayName(QStringLiteral("Найди все числа"));

    TForm1 form;
    form.show();
    return QApplication::exec();
}
