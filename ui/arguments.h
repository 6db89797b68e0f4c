#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QCommandLineOption>

#include <vector>

namespace ui {

// The command line as Qt's application object is given it. Qt takes its own
// options (-platform NAME, -reverse, -style NAME, …, with one dash or two)
// from anywhere in it before the game reads its own, so a value of ours that
// stands alone may be taken for one of them: "--level -reverse" loses its
// value to Qt, and "--level -platform --language en" asks Qt for a platform
// named "--language", which ends the program at once. Joined to its option,
// "--level=-platform" is ours alone, and the game reads it as it read the
// pair: the word after the option is its value, whatever it starts with.
class GuiArguments
{
public:
    // The arguments of main(), with every long option among these that takes
    // a value and is given as "--name VALUE" turned into "--name=VALUE". A
    // "--" that is no option's value ends the options, as it does for the
    // game's own parser.
    GuiArguments(int argc, char *argv[], const QList<QCommandLineOption> &options);
    GuiArguments(const GuiArguments &) = delete;
    GuiArguments &operator=(const GuiArguments &) = delete;

    // For QApplication, which keeps them both for its whole life. Where
    // nothing was joined, main()'s own argv: Qt for Windows reads the
    // Unicode command line only when it is given that one.
    int &count() { return m_count; }
    char **values() { return m_values; }

private:
    QByteArrayList m_arguments;
    std::vector<char *> m_pointers;
    int m_count = 0;
    char **m_values = nullptr;
};

}  // namespace ui
