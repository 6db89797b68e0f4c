/*
 * Starts the game from its command line. A console application object serves while the language is
 * chosen and --help and --version are answered; a QApplication then takes its place. One parser
 * reads the arguments in both phases, and its mode for single-dash words changes in between. The
 * checked values fill a Lesson, from which the main window is built and then shown, full screen or
 * centred. For wrong input ui::wrongOptionsEnd() decides: either the program ends with status 2,
 * or it warns and goes on with a default.
 */
#include "arguments.h"
#include "fonts.h"
#include "lesson.h"
#include "main_window.h"
#include "platform.h"
#include "screen_choice.h"
#include "translation.h"
#include "window_system.h"
#include "x11_desktop_file.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <array>
#include <cstdio>
#include <optional>

namespace {

int usageError(const QString &error)
{
    // The temporaries behind qPrintable() live until the whole call is done, so the three pointers
    // stay valid while it prints.
    std::fprintf(stderr,
                 "%s\nUsage: %s [--fullscreen] [--screen N] [--level LEVEL] [--kiosk] [--no-results] [--language CODE]\n"
                 "Try '%s --help' for more information.\n",
                 qPrintable(error), qPrintable(QApplication::applicationName()),
                 qPrintable(QApplication::applicationName()));
    return 2;
}

// N is deduced, so the three level names and the two results names share this function: {"on",
// "off"} becomes "on, off".
template <std::size_t N>
QString nameList(const std::array<std::string_view, N> &names)
{
    QStringList list;
    for (std::string_view name : names)
        list << QString::fromLatin1(name.data(), qsizetype(name.size()));
    return list.join(QStringLiteral(", "));
}

}  // namespace

int main(int argc, char *argv[])
{
    // These setters are static and work before any application object exists. The version text and
    // usageError() read the name set here.
    QCoreApplication::setApplicationName(QStringLiteral("number-race"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUMBER_RACE_VERSION));

    // Every text from here on, --help's too, comes in the language chosen,
    // which only an application object can hold: a console one until the GUI's.
    std::optional<QCoreApplication> console(std::in_place, argc, argv);
    // Declared ahead of app and form, so it is destroyed after both.
    ui::Translation translation;
    if (!translation.choose(QCoreApplication::arguments())) {
        if (ui::wrongOptionsEnd())
            return 2;
        qWarning("The game speaks the system's language.");
        translation.chooseSystems();
    }

    // translate() runs as each option is built, so the descriptions keep the language in force at
    // that moment. The options must therefore be built after the choice above.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Найди все числа: игра для двоих на интерактивной доске."));
    const QCommandLineOption fullScreen({QStringLiteral("f"), QStringLiteral("fullscreen")},
                                        QCoreApplication::translate(
                                            "main", "Занять весь экран, увеличив игру по его размеру. "
                                                    "F11 переключает между окном и полным экраном."));
    parser.addOption(fullScreen);
    const QCommandLineOption screenOption(
        QStringLiteral("screen"),
        QCoreApplication::translate("main", "Открыть на экране N (1, 2, ...), а не на том, где указатель мыши."),
        QCoreApplication::translate("main", "N"));
    parser.addOption(screenOption);
    const QCommandLineOption levelOption(
        QStringLiteral("level"),
        QCoreApplication::translate("main", "Начать на этом уровне: very-easy, easy (как и без этого параметра) "
                                            "или hard. Меню меняет его как обычно."),
        QCoreApplication::translate("main", "УРОВЕНЬ"));
    parser.addOption(levelOption);
    // The key in the text comes from Lesson::EndKey, which TForm1::createKeys() also binds, so the
    // help cannot name a different one.
    const QCommandLineOption kioskOption(
        QStringLiteral("kiosk"),
        QCoreApplication::translate("main", "Запереть доску на урок: во весь экран, и детям из игры не выйти "
                                            "(нет пункта «Выход», F11 и закрытие окна ничего не делают). "
                                            "Учитель завершает игру сочетанием %1.")
            .arg(QString::fromLatin1(ui::Lesson::EndKey.data(), qsizetype(ui::Lesson::EndKey.size()))));
    parser.addOption(kioskOption);
    const QCommandLineOption resultsOption(
        QStringLiteral("results"),
        QCoreApplication::translate("main", "Итоги после каждого забега (время, неверные касания, счёт урока): "
                                            "on (как и без этого параметра) или off."),
        QCoreApplication::translate("main", "ИТОГИ"));
    parser.addOption(resultsOption);
    const QCommandLineOption noResultsOption(
        QStringLiteral("no-results"),
        QCoreApplication::translate("main", "Без итогов: только окно игры, как --results off."));
    parser.addOption(noResultsOption);
    // The language is already chosen by now. The option is added so that --help lists it and the
    // later parse does not report it as unknown.
    parser.addOption(ui::languageOption());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    // --help and --version answer before the GUI starts, so that they work
    // without a display too. Qt's own options (-style, …) are not known here:
    // bad arguments are judged once the GUI has taken those out. Till then a
    // word with one dash is one option, not letters: -reverse is Qt's, not
    // -v for --version.
    QStringList arguments;
    // The program's own name, argv[0], goes in too: parse() takes the first entry for it and skips
    // it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // A false result is ignored here, since one of Qt's own options is enough to cause it. isSet()
    // still answers for the options that were recognised.
    parser.parse(arguments);
    // Both show calls end the process, so nothing below runs, and with --help and --version
    // together only the help appears.
    if (parser.isSet(help) || parser.isSet(version)) {
        if (parser.isSet(help))
            parser.showHelp();
        parser.showVersion();
    }
    // Back to letters for the parses below: -fv means -f and -v again.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);

    // QApplication keeps referring to the count and values it is given, so gui must outlive app
    // and is declared before it.
    ui::GuiArguments gui(argc, argv, {screenOption, levelOption, resultsOption, ui::languageOption()});
    // QApplication reads QT_QPA_PLATFORM while it is constructed, so the variable has to be set
    // before that. An empty answer leaves the environment as it was.
    if (const QByteArray plugin = ui::preferredPlatform(qgetenv, gui.count(), gui.values()); !plugin.isEmpty())
        qputenv("QT_QPA_PLATFORM", plugin);
    // Qt allows one application object at a time, so the console one has to go before app is
    // built.
    console.reset();
    QApplication app(gui.count(), gui.values());
    // The language has to be put into the new application object before the window is built,
    // because TForm1 fetches its texts with tr() in its constructor.
    translation.install();
    ui::setUpPlatform();
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("number-race"));
    ui::nameDesktopFileOnX11();

    // In English, as Qt's own errors beside it are.
    QString wrong;
    // A parse error takes precedence over a stray word, and of several stray words only the first
    // is named.
    if (!parser.parse(QApplication::arguments()))
        wrong = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        wrong = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    // process() ends the program itself on a bad argument, so it runs only after parse() has
    // accepted them all. Otherwise wrongOptionsEnd() would have no say.
    if (wrong.isEmpty()) {
        // Answers --help-all, whose list includes the GUI's own options.
        parser.process(QApplication::arguments());
    } else if (ui::wrongOptionsEnd()) {
        return usageError(wrong);
    } else {
        // The options that were recognised still count below: with --level hard and an unknown
        // option beside it, the race starts at hard.
        qWarning("%s The game starts as without it.", qPrintable(wrong));
    }

    // The default, which also stays in force when --screen names no screen and the program goes
    // on.
    QScreen *screen = ui::screenUnderPointer();
    if (parser.isSet(screenOption)) {
        const QString number = parser.value(screenOption);
        if (QScreen *numbered = ui::screenNumbered(number)) {
            screen = numbered;
        } else if (ui::wrongOptionsEnd()) {
            std::fprintf(stderr, "There is no screen '%s'. The screens are:\n%s\n", qPrintable(number),
                         qPrintable(ui::describeScreens()));
            return 2;
        } else {
            qWarning("There is no screen '%s'. The screens are:\n%s\nThe game starts as without it.",
                     qPrintable(number), qPrintable(ui::describeScreens()));
        }
    }
    // Starts from the defaults in Lesson, and a rejected value below leaves its default in place.
    ui::Lesson lesson;
    lesson.locked = parser.isSet(kioskOption);
    if (parser.isSet(levelOption)) {
        const QString name = parser.value(levelOption);
        if (const std::optional<race::Level> level = ui::Lesson::levelNamed(name.toStdString())) {
            lesson.level = *level;
        } else if (ui::wrongOptionsEnd()) {
            std::fprintf(stderr, "There is no level '%s'. The levels are: %s.\n", qPrintable(name),
                         qPrintable(nameList(ui::Lesson::LevelNames)));
            return 2;
        } else {
            qWarning("There is no level '%s'. The levels are: %s. The game starts at the easy level.",
                     qPrintable(name), qPrintable(nameList(ui::Lesson::LevelNames)));
        }
    }
    lesson.results = !parser.isSet(noResultsOption);
    if (parser.isSet(resultsOption)) {
        const QString name = parser.value(resultsOption);
        if (const std::optional<bool> results = ui::Lesson::resultsNamed(name.toStdString())) {
            // --no-results wins in whatever order the two are given: with --results on, true &&
            // false gives false.
            lesson.results = *results && lesson.results;
        } else if (ui::wrongOptionsEnd()) {
            std::fprintf(stderr, "There is no results setting '%s'. The settings are: %s.\n", qPrintable(name),
                         qPrintable(nameList(ui::Lesson::ResultsNames)));
            return 2;
        } else {
            qWarning("There is no results setting '%s'. The settings are: %s. The game shows the results.",
                     qPrintable(name), qPrintable(nameList(ui::Lesson::ResultsNames)));
        }
    }
    ui::setUpFonts();

    // The constructor builds the menu and keys by lesson.locked and selects lesson.level, so
    // lesson must be complete by now. Declared after app, the form is destroyed before it, as
    // widgets must be.
    ui::TForm1 form(lesson);
    // --kiosk alone is enough for full screen, and a locked form has no F11 key to leave it.
    if (parser.isSet(fullScreen) || lesson.locked) {
        form.fit().showFullScreenOn(screen);
    } else {
        // Wayland lets no program choose where its window goes, only which
        // screen its full screen fills.
        if (parser.isSet(screenOption) && screen == ui::screenNumbered(parser.value(screenOption))
            && QGuiApplication::screens().size() > 1
            && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            qWarning("--screen %s: on Wayland the desktop places a window itself (KDE Plasma on the screen under "
                     "the pointer); --screen %s --fullscreen fills that screen.",
                     qPrintable(parser.value(screenOption)), qPrintable(parser.value(screenOption)));
        // FormCreate() has already centred the form on the screen under the pointer. Centring
        // again before show() puts it on the chosen screen without a visible jump.
        form.fit().centreOn(screen);
        form.show();
    }
    return QApplication::exec();
}
