/*
 * Copies the command line in one pass, joining long options to their values, then exposes that
 * copy, or the untouched argv if nothing was joined.
 */
#include "arguments.h"

namespace ui {

GuiArguments::GuiArguments(int argc, char *argv[], const QList<QCommandLineOption> &options)
{
    QByteArrayList valued;
    for (const QCommandLineOption &option : options) {
        if (option.valueName().isEmpty())
            continue;
        for (const QString &name : option.names()) {
            if (name.size() > 1)
                valued << "--" + name.toLatin1();
        }
    }
    bool joined = false;
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (i > 0 && !optionsEnded && valued.contains(argument) && i + 1 < argc) {
            // Steps over the value too, so in "--level --" the "--" does not end the options.
            m_arguments << argument + '=' + argv[++i];
            joined = true;
        } else {
            m_arguments << argument;
            optionsEnded = optionsEnded || (i > 0 && argument == "--");
        }
    }
    if (!joined) {
        m_count = argc;
        m_values = argv;
        return;
    }
    // These point into the bytes of m_arguments, which must not change from here on.
    for (QByteArray &argument : m_arguments)
        m_pointers.push_back(argument.data());
    // Ends the array as main()'s argv ends, with a null that m_count leaves out.
    m_pointers.push_back(nullptr);
    m_count = int(m_arguments.size());
    m_values = m_pointers.data();
}

}  // namespace ui
