/*
 * Looks a screen up in Qt's list as it stands at each call.
 */
#include "screen_option.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace ui {

QScreen *screenNumbered(const QString &number)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    bool isNumber = false;
    const int n = number.toInt(&isNumber);
    // With two screens, 2 gives index 1 and 3 gives null.
    if (!isNumber || n < 1 || n > screens.size())
        return nullptr;
    return screens[n - 1];
}

}  // namespace ui
