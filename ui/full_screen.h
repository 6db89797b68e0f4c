#pragma once

#include <QSizeF>
#include <QWidget>

class QScreen;
class TForm1;

// The largest uniform scale at which content of the given size fits the
// screen, both in device pixels; never below 1, so a small screen shows the
// game as designed rather than shrunk.
qreal fitFactor(QSizeF screen, QSizeF content);

// Makes Qt draw everything on this screen at the scale that lets content of
// the given logical size fill it. Whatever scale the desktop or
// QT_SCALE_FACTOR set before is replaced, so the result is the same on any
// setup; QT_SCALE_FACTOR's share is taken back for every screen. Call it
// before the window is shown, while no other window exists.
void scaleScreenToFit(QScreen *screen, QSizeF content);

// The full-screen start: one borderless window over the whole screen in the
// window colour, with the game's designed window, menu bar included, in its
// middle. Qt's own high-DPI scaling enlarges it all, so text and edges are
// drawn at the screen's resolution and clicks hit what they did at scale 1.
class FullScreenWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FullScreenWindow(QScreen *screen);

    TForm1 *form() const { return m_form; }
    void showOnScreen();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TForm1 *m_form;
};
