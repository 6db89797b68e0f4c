#include "full_screen.h"
#include "main_window.h"
#include "platform.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("number-race"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUMBER_RACE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A two-player number race for the classroom whiteboard."));
    const QCommandLineOption fullScreen({QStringLiteral("f"), QStringLiteral("fullscreen")},
                                        QStringLiteral("Fill the whole screen, the game enlarged to fit it."));
    parser.addOption(fullScreen);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    // --help and --version answer before the GUI starts, so that they work
    // without a display too. Qt's own options (-style, …) are not known here:
    // bad arguments are judged once the GUI has taken those out.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet(version)) {
        const QCoreApplication console(argc, argv);
        if (parser.isSet(help))
            parser.showHelp();
        parser.showVersion();
    }

    QApplication app(argc, argv);
    platform::setUp();
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("number-race"));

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
    // Answers --help-all, whose list includes the GUI's own options.
    parser.process(QApplication::arguments());

    if (parser.isSet(fullScreen)) {
        FullScreenWindow window(QGuiApplication::primaryScreen());
        window.showOnScreen();
        return QApplication::exec();
    }
    TForm1 form;
    form.show();
    return QApplication::exec();
}
