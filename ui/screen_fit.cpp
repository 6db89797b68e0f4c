#include "screen_fit.h"

#include "geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

// What the fit decides and what the window system answers, for the day a
// desktop places or sizes the window otherwise than expected:
// QT_LOGGING_RULES="number-race.fit.debug=true".
Q_LOGGING_CATEGORY(lcFit, "number-race.fit", QtWarningMsg)

namespace {

QSize devicePixels(const QScreen *screen)
{
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

}  // namespace

ScreenFit::ScreenFit(QWidget *window, std::function<void()> dropNativeWindow)
    : QObject(window)
    , m_window(window)
    , m_dropNativeWindow(std::move(dropNativeWindow))
    , m_designed(window->size())
{
    setObjectName(QStringLiteral("ScreenFit"));
    m_window->installEventFilter(this);
}

ScreenFit::~ScreenFit()
{
    if (m_screenScale)
        m_screenScale->restore();
}

void ScreenFit::centreOn(QScreen *screen)
{
    if (!screen)
        return;
    m_window->setScreen(screen);
    const QRect area = screen->availableGeometry();
    m_window->move(area.topLeft() + centredTopLeft(area.size(), m_window->size()));
}

void ScreenFit::scaleScreen(QScreen *filled)
{
    // Qt takes a window's scale from its screen when it makes the native
    // window: the old one goes before the scale changes, a new one comes with
    // the next show.
    if (m_window->windowHandle()) {
        m_window->hide();
        m_dropNativeWindow();
    }
    if (m_screenScale)
        m_screenScale->restore();
    m_screenScale.reset();
    m_placing = false;  // F11 may come first
    m_filled = filled;
    if (filled)
        m_screenScale = ScreenScale::fit(filled, m_designed);
}

void ScreenFit::showFullScreenOn(QScreen *screen)
{
    if (!screen) {
        fillWherePlaced();
        return;
    }
    qCDebug(lcFit) << "filling" << screen->name() << screen->geometry() << "from" << m_window->geometry();
    scaleScreen(screen);
    m_window->setScreen(screen);
    m_window->setGeometry(screen->geometry());
    m_window->showFullScreen();
    // A widget that was full screen before keeps that state through a new
    // native window without passing it on: the new one would come up framed,
    // at the screen's size.
    QWindow *handle = m_window->windowHandle();
    handle->setWindowStates(handle->windowStates() | Qt::WindowFullScreen);
    m_filledDevicePixels = devicePixels(screen);
    // Queued: the window is made anew, which must not happen inside Qt's own
    // handling of the screen's change. The native window is new with every
    // fill, and so is the screen, maybe.
    constexpr auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(screen, &QScreen::geometryChanged, this, &ScreenFit::refit, queued);
    // Other device pixels under the same geometry: a browser's zoom, or its
    // window moved to another monitor.
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &ScreenFit::refit, queued);
    connect(handle, &QWindow::screenChanged, this, &ScreenFit::refit, queued);
}

void ScreenFit::fillWherePlaced()
{
    // The desktop puts a new window on the pointer's monitor, but a full
    // screen where the program asks, which knows no pointer: the window
    // comes first, and fills the monitor it was put on once it is there.
    m_placing = true;
    m_presented = false;
    m_window->show();
    QWindow *handle = m_window->windowHandle();
    handle->installEventFilter(this);
    m_placedOn = connect(handle, &QWindow::screenChanged, this, [this] {
        m_presented = true;
        fillOncePlaced();
    });
}

void ScreenFit::fillOncePlaced()
{
    QWindow *handle = m_window->windowHandle();
    if (!m_placing || !handle || !handle->isExposed() || !handle->screen())
        return;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // An X11 desktop may say where it put the window only after the
        // window has shown (GNOME 48 frames it afterwards), so the first
        // exposure tells nothing. Asked for full screen, the desktop makes
        // the window cover the monitor it is on, which is an answer.
        if (!m_window->isFullScreen()) {
            m_window->showFullScreen();
            return;
        }
        if (handle->geometry() != handle->screen()->geometry())
            return;
    } else if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && !m_presented) {
        // A Wayland desktop says which monitor it put the window on once the
        // window shows there (KWin after the first frame, the primary screen
        // until then), so the first exposure tells nothing. The next frame
        // comes once the desktop has shown the first, having said where.
        handle->requestUpdate();
        return;
    }
    m_placing = false;
    handle->removeEventFilter(this);
    disconnect(m_placedOn);
    // After Qt's own handling of the event, which paints the window.
    QMetaObject::invokeMethod(
        this, [this] { showFullScreenOn(m_window->screen()); }, Qt::QueuedConnection);
}

void ScreenFit::refit()
{
    // A new scale changes the screen's logical size too, which calls this
    // again: only another screen or other device pixels ask for a new fit.
    QScreen *on = m_window->screen();
    qCDebug(lcFit) << "screen changed:" << (on ? on->name() : QString()) << (on ? on->geometry() : QRect());
    if (fillsScreen() && on && (on != m_filled || devicePixels(on) != m_filledDevicePixels))
        showFullScreenOn(on);
}

void ScreenFit::showWindowedOn(QScreen *screen)
{
    if (!screen)
        return;
    scaleScreen(nullptr);
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(m_designed);
    centreOn(screen);
    m_window->show();
}

void ScreenFit::switchFullScreen()
{
    QScreen *on = m_window->screen();
    if (fillsScreen())
        showWindowedOn(on);
    else
        showFullScreenOn(on);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *handle = m_window->windowHandle();
    if (watched == handle) {
        const QEvent::Type type = event->type();
        if (type == QEvent::UpdateRequest && m_placing && !m_presented) {
            m_presented = true;
            // After the events that came with the frame, the monitor's among them.
            QMetaObject::invokeMethod(this, &ScreenFit::fillOncePlaced, Qt::QueuedConnection);
        }
        if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)
            fillOncePlaced();
        return false;
    }
    if (watched == m_window && lcFit().isDebugEnabled()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
            || event->type() == QEvent::Hide || event->type() == QEvent::WindowStateChange))
        qCDebug(lcFit) << event->type() << m_window->geometry() << m_window->windowState() << "on"
                       << (m_window->screen() ? m_window->screen()->name() : QString());
    if (watched != m_window || event->type() != QEvent::Resize)
        return false;
    // Before the window's own handling of the resize. Filling a screen, the
    // designed window stands in its middle; on a screen smaller than the
    // design, the menu bar stays in reach at the top left.
    QMargins margins;
    if (fillsScreen() || m_placing) {
        const QSize size = m_window->size();
        const QPoint at = centredTopLeft(size, m_designed);
        margins = {std::max(at.x(), 0), std::max(at.y(), 0), 0, 0};
        margins.setRight(std::max(size.width() - margins.left() - m_designed.width(), 0));
        margins.setBottom(std::max(size.height() - margins.top() - m_designed.height(), 0));
    }
    if (m_window->contentsMargins() != margins) {
        m_window->setContentsMargins(margins);
        // The layout has had this resize already: it must follow at once.
        m_window->layout()->activate();
    }
    return false;
}

}  // namespace ui
