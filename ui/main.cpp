#include "full_screen.h"
#include "main_window.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("number-race"));
    QApplication::setApplicationVersion(QStringLiteral(NUMBER_RACE_VERSION));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("number-race"));

    // Qt has taken its own options (-style, -platform, …) out of the arguments by now.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A two-player number race for the classroom whiteboard."));
    const QCommandLineOption fullScreen({QStringLiteral("f"), QStringLiteral("fullscreen")},
                                        QStringLiteral("Fill the whole screen, the game enlarged to fit it."));
    parser.addOption(fullScreen);
    parser.addHelpOption();
    parser.addVersionOption();
    QString error;
    if (!parser.parse(QApplication::arguments()))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\nUsage: %s [--fullscreen]\nTry '%s --help' for more information.\n",
                     qPrintable(error), qPrintable(QApplication::applicationName()),
                     qPrintable(QApplication::applicationName()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    if (parser.isSet(fullScreen)) {
        FullScreenWindow window(QGuiApplication::primaryScreen());
        window.showOnScreen();
        return QApplication::exec();
    }
    TForm1 form;
    form.show();
    return QApplication::exec();
}
