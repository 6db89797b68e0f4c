#pragma once

#include <QApplication>

#include <cstdint>
#include <functional>

namespace bench {

// The application of every bench process, which notes when a watched
// window's frame is complete. Qt paints the dirty part of a window into its
// backing store and flushes it while delivering an expose event or an
// update request to it: the instant that delivery returns is the frame. A
// paint event would be too early, one widget's among many.
class FrameClock : public QApplication
{
public:
    FrameClock(int &argc, char **argv);

    // The top-level window whose frames count, and what to call at the next one.
    void watch(const QWidget *window, std::function<void(std::int64_t)> nextFrame = {});
    // When the watched window's last frame was complete, steady clock ns; 0 before any.
    std::int64_t lastFrameNs() const { return m_lastFrame; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    const QWidget *m_window = nullptr;
    std::function<void(std::int64_t)> m_nextFrame;
    std::int64_t m_lastFrame = 0;
};

}  // namespace bench
