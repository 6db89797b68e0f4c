// Which language the program speaks, for a user's languages and a command
// line, with the translations that the build put inside it.

#include "translation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

// Checks the choice of language without a window: from a list of preferred languages, from a
// command line, and by a single code. Two tables hold the cases; GoogleTest makes one test of each
// row, named by nameOf() and shown by the row's PrintTo. The PrintTo for QString stands in Qt's
// namespace because GoogleTest finds it through the argument's type.
QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Named after the case, in the letters a test's name may have.
template <typename Case>
std::string nameOf(const testing::TestParamInfo<Case> &info)
{
    // Turns "a German one" into a_German_one. Names must stay different after this, since
    // GoogleTest refuses two tests of one name in a suite.
    std::string name;
    // std::isalnum is undefined for most negative values, which a plain char may hold, hence the
    // cast.
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

struct Preference {
    const char *name;
    QStringList preferred;  // as QLocale::uiLanguages() lists them
    QStringList translated;
    const char *language;
};

void PrintTo(const Preference &p, std::ostream *os) { *os << p.name; }

// Must stand above the table: objects in one file are initialised in order, and the rows copy this
// list. Russian is left out because it is the design's own language and is chosen without a
// translation.
const QStringList translated{"de", "en", "fr", "uk"};

// The first acceptable entry wins: pt-BR and pt have no translation, so fr-CA gives fr before
// en-US is reached. Russian is acceptable without being in the translated list, and is also the
// answer when nothing matches.
const Preference preferences[] = {
    {"an English desktop", {"en-US", "en-Latn-US", "en"}, translated, "en"},
    {"a German one", {"de-DE", "de-Latn-DE", "de"}, translated, "de"},
    {"a Russian one, the design", {"ru-RU", "ru-Cyrl-RU", "ru"}, translated, "ru"},
    {"a language with no translation", {"zh-TW", "zh-Hant-TW"}, translated, "ru"},
    {"the first translated of several", {"pt-BR", "pt", "fr-CA", "en-US"}, translated, "fr"},
    {"Russian before a translation", {"ru-RU", "en-US"}, translated, "ru"},
    {"Russian after one", {"uk-UA", "ru-RU"}, translated, "uk"},
    {"Russian after an untranslated one", {"be-BY", "ru-RU", "en-US"}, translated, "ru"},
    {"the C locale", {"C"}, translated, "ru"},
    {"nothing known", {}, translated, "ru"},
    {"tags in any case", {"EN-gb"}, translated, "en"},
    {"no translation inside", {"en-US"}, {}, "ru"},
};

class PreferredLanguage : public testing::TestWithParam<Preference>
{
};

TEST_P(PreferredLanguage, IsTheFirstThatIsRussianOrTranslated)
{
    const Preference &p = GetParam();
    EXPECT_EQ(ui::preferredLanguage(p.preferred, p.translated), QString::fromUtf8(p.language));
}

INSTANTIATE_TEST_SUITE_P(Users, PreferredLanguage, testing::ValuesIn(preferences), nameOf<Preference>);

struct CommandLine {
    const char *name;
    QStringList arguments;  // after the program's name
    QStringList preferred;
    const char *language;  // nullptr: a language the program does not speak
};

void PrintTo(const CommandLine &c, std::ostream *os) { *os << c.name; }

// A code that cannot be used gives no language at all, not the system's: xx on an en-US system
// must yield nothing. Without the option, or with it after --, the preferred languages decide.
const CommandLine commandLines[] = {
    {"none: the system's", {}, {"de-DE", "de"}, "de"},
    {"none on a system with no translation: Russian", {}, {"C"}, "ru"},
    {"an option", {"--language", "en"}, {"de-DE"}, "en"},
    {"its value after an equals sign", {"--language=fr"}, {"de-DE"}, "fr"},
    {"Russian on an English system", {"--language", "ru"}, {"en-US"}, "ru"},
    {"a code in capitals", {"--language", "UK"}, {}, "uk"},
    {"a code with a region", {"--language", "en-GB"}, {}, "en"},
    {"among the other options", {"--fullscreen", "-platform", "xcb", "--language", "de", "--screen", "2"}, {}, "de"},
    {"a code with no translation", {"--language", "xx"}, {"en-US"}, nullptr},
    {"the C locale's name", {"--language", "C"}, {"en-US"}, nullptr},
    {"a language's name", {"--language", "english"}, {}, nullptr},
    {"a code and more", {"--language", "de!"}, {}, nullptr},
    {"a code and a dash", {"--language", "de-"}, {}, nullptr},
    {"an empty code", {"--language="}, {"en-US"}, nullptr},
    {"no code", {"--language"}, {"fr-FR"}, nullptr},
    {"after the end of the options", {"--", "--language", "de"}, {"en-US"}, "en"},
};

class LanguageChosen : public testing::TestWithParam<CommandLine>
{
};

TEST_P(LanguageChosen, ByTheOptionElseByTheSystem)
{
    const CommandLine &c = GetParam();
    const std::optional<QString> chosen =
        ui::languageChosen(QStringList{"number-race"} + c.arguments, c.preferred);
    // The null case must be told apart first: QString::fromUtf8(nullptr) is a null string, and an
    // optional holding that is not equal to nullopt.
    if (!c.language)
        EXPECT_EQ(chosen, std::nullopt);
    else
        EXPECT_EQ(chosen, std::optional(QString::fromUtf8(c.language)));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, LanguageChosen, testing::ValuesIn(commandLines), nameOf<CommandLine>);

TEST(Languages, AreRussianThenTheTranslatedOnesInside)
{
    EXPECT_EQ(ui::languages(), QStringList({"ru", "de", "en", "fr", "uk"}));
}

TEST(Languages, KnownAreThoseTheProgramSpeaks)
{
    // Capitals, a region after a dash and one after an underscore are all accepted, while a bare
    // dash at the end or a leading one is not.
    for (const char *code : {"ru", "en", "de", "fr", "uk", "EN", "de-AT", "uk_UA"})
        EXPECT_TRUE(ui::languageNamed(QString::fromUtf8(code)).has_value()) << code;
    for (const char *code : {"", "xx", "pt-BR", "english", "en-", "e", "-en"})
        EXPECT_FALSE(ui::languageNamed(QString::fromUtf8(code)).has_value()) << code;
}

TEST(Languages, AnUnknownOneIsAnsweredWithTheListEachInItsOwnWords)
{
    // The lines follow the order of ui::languages(), and the last one ends without a line break.
    EXPECT_EQ(ui::unknownLanguageText("xx"), QString::fromUtf8("There is no language 'xx'. The languages are:\n"
                                                               "ru: русский\n"
                                                               "de: Deutsch\n"
                                                               "en: English\n"
                                                               "fr: français\n"
                                                               "uk: українська"));
}

}  // namespace
