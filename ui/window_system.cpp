#include "window_system.h"

#include <QByteArrayList>

#include <algorithm>

namespace ui {

bool waylandSession(const std::function<QByteArray(const char *name)> &variable)
{
    return !variable("WAYLAND_DISPLAY").isEmpty() || variable("XDG_SESSION_TYPE") == "wayland";
}

QByteArray preferredPlatform(const std::function<QByteArray(const char *name)> &variable, int argc,
                                 const char *const argv[])
{
    if (!variable("QT_QPA_PLATFORM").isEmpty())
        return {};
    // Qt takes its own options with one dash or two, and -platform only
    // with a name after it.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-platform" || argument == "--platform")
            return {};
    }
    if (!waylandSession(variable) || variable("DISPLAY").isEmpty())
        return {};
    // "GNOME", "ubuntu:GNOME", "GNOME-Classic:GNOME", …
    const QByteArrayList desktops = variable("XDG_CURRENT_DESKTOP").toLower().split(':');
    if (std::find(desktops.begin(), desktops.end(), "gnome") == desktops.end())
        return {};
    // Qt's Wayland plugin should Xwayland fail to start.
    return "xcb;wayland";
}

}  // namespace ui
