/*
 * Writes the desktop file's name onto X11 windows through an event filter on the application
 * object, which sees the events of every window in the main thread. The name goes out over Qt's
 * own xcb connection as soon as a window's native surface exists. The application object must
 * exist before the filter is installed, and windows created earlier stay unnamed.
 */
#include "x11_desktop_file.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 makes the server create the atom if it does not exist yet.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Names the desktop file on each new X11 window of the game, before it maps:
// F11 makes a new one every time.
class DesktopFileNamer : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::PlatformSurface
            || static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                != QPlatformSurfaceEvent::SurfaceCreated)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // Windows with a transient parent are left unnamed.
        if (!window || !x11 || window->transientParent())
            return false;
        xcb_connection_t *connection = x11->connection();
        // Looked up once and kept; after a failed lookup the next window tries again.
        if (!m_property)
            m_property = atom(connection, "_KDE_NET_WM_DESKTOP_FILE");
        const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
        // Format 8 counts the length in bytes, hence the size of the UTF-8 form.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), m_property,
                            atom(connection, "UTF8_STRING"), 8, std::uint32_t(name.size()), name.constData());
        xcb_flush(connection);
        return false;
    }

private:
    xcb_atom_t m_property = XCB_ATOM_NONE;
};

}  // namespace

void nameDesktopFileOnX11()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qApp->installEventFilter(new DesktopFileNamer(qApp));
}

}  // namespace ui
