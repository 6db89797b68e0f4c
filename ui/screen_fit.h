#pragma once

#include "screen_scale.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <optional>

QT_FORWARD_DECLARE_CLASS(QScreen)
QT_FORWARD_DECLARE_CLASS(QWidget)

namespace ui {

// Where the game's window stands: the designed window centred on a screen,
// or the whole screen, the design enlarged by the largest factor that fits
// it and centred, the rest in the window's colour. Qt's own high-DPI scaling
// enlarges it all, so text and edges are drawn at the screen's resolution and
// a touch hits what it hit at scale 1.
class ScreenFit : public QObject
{
    Q_OBJECT

public:
    // The window's size now is its designed size, menu bar included. Only
    // the window itself may drop its native window (QWidget::destroy()),
    // which a new scale needs: it hands over how.
    ScreenFit(QWidget *window, std::function<void()> dropNativeWindow);
    // The screen is drawn at its own scale again for whatever comes after.
    ~ScreenFit() override;

    // The designed window, centred on the available area of this screen;
    // with none, where the desktop places it.
    void centreOn(QScreen *screen);
    // The whole screen; never below scale 1, so a small screen shows the
    // design as it is, with the menu bar in reach at the top left. With no
    // screen, the one the desktop puts the window on.
    void showFullScreenOn(QScreen *screen);
    // Back to the designed window, centred on this screen, at its own scale.
    void showWindowedOn(QScreen *screen);
    // F11: the one or the other, on the screen the window is on.
    void switchFullScreen();

    bool fillsScreen() const { return m_screenScale.has_value(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The screen the window fills at the scale that fits the design, or with
    // none, every screen at its own scale again.
    void scaleScreen(QScreen *filled);
    // The monitor the desktop puts the window on, filled once it is there.
    void fillWherePlaced();
    // Once shown (on Wayland once a frame has been on the screen), and on X11
    // once full screen over a whole screen.
    void fillOncePlaced();
    // A rotated panel, a new resolution, a resized browser window, the board
    // unplugged and the window moved to another screen: the design fills
    // whatever screen the window is on anew.
    void refit();

    QWidget *m_window;
    std::function<void()> m_dropNativeWindow;
    QSize m_designed;
    std::optional<ScreenScale> m_screenScale;  // the screen's own, while the window fills it
    bool m_placing = false;  // shown for the desktop to place, to fill where it did
    bool m_presented = false;  // on Wayland, while placing: the desktop has shown a frame of it
    QMetaObject::Connection m_placedOn;  // the window's news of its screen, while placing
    QPointer<QScreen> m_filled;
    QSize m_filledDevicePixels;  // the size of the screen it fills, when it last fitted
};

}  // namespace ui
