/*
 * Turns event deliveries into frame times. watch() picks the window and clears the old time;
 * QApplication then sends events through notify(), which stamps the clock after a delivery that
 * painted and hands the time to the waiting callback.
 */
#include "frame_clock.h"

#include "stats.h"

#include <QWidget>
#include <QWindow>

#include <utility>

namespace bench {

FrameClock::FrameClock(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void FrameClock::watch(const QWidget *window, std::function<void(std::int64_t)> nextFrame)
{
    m_window = window;
    m_nextFrame = std::move(nextFrame);
    m_lastFrame = 0;
}

bool FrameClock::notify(QObject *receiver, QEvent *event)
{
    const bool result = QApplication::notify(receiver, event);
    if (!m_window)
        return result;
    // Before the window is exposed, an update request paints nothing.
    const QWindow *native = m_window->windowHandle();
    if (!native || !native->isExposed())
        return result;
    const bool exposed = event->type() == QEvent::Expose && receiver == native;
    const bool updated = event->type() == QEvent::UpdateRequest &&
                         (receiver == static_cast<const QObject *>(m_window) || receiver == native);
    if (exposed || updated) {
        m_lastFrame = nowNs();
        // Emptied before it is called, so it runs for one frame only and may itself call watch()
        // to set the next.
        if (m_nextFrame)
            std::exchange(m_nextFrame, {})(m_lastFrame);
    }
    return result;
}

}  // namespace bench
