/*
 * Picks a screen by pointer or by number and lists them all, asking Qt for its screens at each
 * call, so a number holds only while that list stays the same.
 */
#include "screen_choice.h"

#include "window_system.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace ui {

namespace {

bool pointerKnown()
{
    const QString platform = QGuiApplication::platformName();
    // Matched by prefix, since Qt's Wayland plugins also go by names such as "wayland-egl".
    if (platform.startsWith(QLatin1String("wayland")))
        return false;
    return !(platform == QLatin1String("xcb") && waylandSession(qgetenv));
}

}  // namespace

QScreen *screenUnderPointer()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() == 1)
        return screens.constFirst();
    if (!pointerKnown())
        return nullptr;
    // Null when the position lies on no screen, as in a gap beside monitors of unequal height.
    if (QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

QScreen *screenNumbered(const QString &number)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    bool isNumber = false;
    const int n = number.toInt(&isNumber);
    // Guards the index below: with two screens, "2" gives screens[1] and "3" gives null.
    if (!isNumber || n < 1 || n > screens.size())
        return nullptr;
    return screens[n - 1];
}

QString describeScreens()
{
    QStringList lines;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect g = screens[i]->geometry();
        // The name goes in last, so that a "%1" inside it is not filled by a later arg().
        lines << QStringLiteral("%1: %2 x %3 at %4, %5 (%6)")
                     .arg(i + 1)
                     .arg(g.width())
                     .arg(g.height())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(screens[i]->name());
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace ui
