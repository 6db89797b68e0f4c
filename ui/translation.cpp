#include "translation.h"

#include <QCommandLineParser>
#include <QDir>
#include <QLocale>

#include <cstdio>

namespace ui {

namespace {

// Where the build puts each translation: number-race_CODE.qm.
const QString Folder = QStringLiteral(":/i18n");
const QString Prefix = QStringLiteral("number-race_");
const QString Suffix = QStringLiteral(".qm");

QString fileOf(const QString &language)
{
    return Folder + u'/' + Prefix + language + Suffix;
}

// The languages translated inside the program. Read from the resources with
// no name filter: a filter starts the regular expression engine, which costs
// the browser's start a tenth of a second.
QStringList translatedLanguages()
{
    QStringList found;
    const QStringList files = QDir(Folder).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (file.startsWith(Prefix) && file.endsWith(Suffix))
            found << file.mid(Prefix.size(), file.size() - Prefix.size() - Suffix.size());
    }
    return found;
}

// The language of a language tag ("de" of "de-AT", "de_AT.UTF-8"), in lower case.
QString languageOf(const QString &tag)
{
    qsizetype end = 0;
    while (end < tag.size() && tag[end].isLetter())
        ++end;
    return tag.left(end).toLower();
}

// The code that a command line's --language gives, if any. Only the
// language is looked for here: every other argument is main()'s to judge,
// once the texts that judge it speak the language chosen.
std::optional<QString> languageAsked(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption option = languageOption();
    parser.addOption(option);
    parser.parse(arguments);
    // Without a value too: the list of languages answers that before the GUI
    // starts, a display or none.
    if (!parser.isSet(option))
        return std::nullopt;
    return parser.value(option);
}

//: The name of this translation's language, in that language, as the list
//: of languages shows it: "English", "Deutsch", "français".
const char *const LanguageName = QT_TRANSLATE_NOOP("Translation", "русский");

}  // namespace

QStringList languages()
{
    return QStringList{DesignedLanguage} + translatedLanguages();
}

std::optional<QString> languageNamed(const QString &code)
{
    const QString language = languageOf(code);
    // A tag and nothing else: "de" or "de-AT", not "de!" or "de-".
    const QStringView rest = QStringView(code).mid(language.size());
    const bool tag = rest.isEmpty() || (rest.size() > 1 && (rest[0] == u'-' || rest[0] == u'_'));
    if (language.isEmpty() || !tag || !languages().contains(language))
        return std::nullopt;
    return language;
}

QString preferredLanguage(const QStringList &preferred, const QStringList &translated)
{
    for (const QString &tag : preferred) {
        const QString language = languageOf(tag);
        if (language == DesignedLanguage || (!language.isEmpty() && translated.contains(language)))
            return language;
    }
    return DesignedLanguage;
}

QCommandLineOption languageOption()
{
    return {QStringLiteral("language"),
            QCoreApplication::translate("Translation", "Язык игры: %1. Без этого параметра — язык системы, "
                                                       "если он среди них, иначе русский.")
                .arg(languages().join(QStringLiteral(", "))),
            QCoreApplication::translate("Translation", "код")};
}

std::optional<QString> languageChosen(const QStringList &arguments, const QStringList &preferred)
{
    if (const std::optional<QString> asked = languageAsked(arguments))
        return languageNamed(*asked);
    return preferredLanguage(preferred, translatedLanguages());
}

QString unknownLanguageText(const QString &code)
{
    QStringList lines{QStringLiteral("There is no language '%1'. The languages are:").arg(code)};
    for (const QString &language : languages()) {
        // Each translation names its own language.
        QString name = QString::fromUtf8(LanguageName);
        QTranslator translation;
        if (language != DesignedLanguage && translation.load(fileOf(language)))
            name = translation.translate("Translation", LanguageName);
        lines << QStringLiteral("%1: %2").arg(language, name);
    }
    return lines.join(u'\n');
}

bool Translation::choose(const QStringList &arguments)
{
    const std::optional<QString> chosen = languageChosen(arguments, QLocale::system().uiLanguages());
    if (!chosen) {
        std::fprintf(stderr, "%s\n", qPrintable(unknownLanguageText(languageAsked(arguments).value_or(QString()))));
        return false;
    }
    use(*chosen);
    return true;
}

void Translation::chooseSystems()
{
    use(preferredLanguage(QLocale::system().uiLanguages(), translatedLanguages()));
}

void Translation::use(const QString &language)
{
    m_language = language;
    if (m_language != DesignedLanguage && !m_translator.load(fileOf(m_language)))
        qFatal("the translation %s is missing from the program", qPrintable(fileOf(m_language)));
    install();
}

void Translation::install()
{
    if (!m_translator.isEmpty())
        QCoreApplication::installTranslator(&m_translator);
}

}  // namespace ui
