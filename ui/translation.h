#pragma once

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <optional>

namespace ui {

// The language the program speaks: Russian, in which every text is designed
// and written, or one that it has a translation for inside it (the .qm that
// the build makes of ui/translations/number-race_CODE.ts). The system's
// language where the program speaks it, else Russian; --language CODE
// chooses one.
// The design's language, which needs no translation.
inline const QString DesignedLanguage = QStringLiteral("ru");

// Every language the program speaks, by code: Russian first, then the
// translated ones in the order of their codes.
QStringList languages();

// The language that a code names, if the program speaks it: "de", "DE" and
// "de-AT" all name German. Nothing for any other code.
std::optional<QString> languageNamed(const QString &code);

// The language for a user who prefers these, the most preferred first, as
// QLocale::uiLanguages() lists them ("de-DE", "de"): the first that is
// Russian or one of the translated, else Russian.
QString preferredLanguage(const QStringList &preferred, const QStringList &translated);

// The option that chooses the language: --language CODE.
QCommandLineOption languageOption();

// What a command line chooses: the language its --language names, else the
// preferred one of the user's (see preferredLanguage()). Nothing when the
// option names a language the program does not speak.
std::optional<QString> languageChosen(const QStringList &arguments, const QStringList &preferred);

// What to tell the user who asked for a language the program does not speak:
// the languages it does, each named in itself, as --language takes them.
QString unknownLanguageText(const QString &code);

// The chosen language's translation, put in force for the application object.
class Translation
{
public:
    // Chooses the language for this command line, with the system's
    // languages, and puts it in force for the application object that exists
    // now. For a language the program does not speak it says so on stderr and
    // returns false.
    bool choose(const QStringList &arguments);
    // The system's language where the program speaks it, else Russian, as
    // with no --language; put in force likewise.
    void chooseSystems();

    // Puts the chosen language in force again, for an application object
    // made after the one it was chosen with.
    void install();

    QString language() const { return m_language; }

private:
    void use(const QString &language);

    QString m_language = DesignedLanguage;
    QTranslator m_translator;  // empty for the design's language
};

}  // namespace ui
