#pragma once

#include <QSizeF>
#include <QWidget>

class QScreen;
class TForm1;

// Makes Qt draw everything on this screen at the largest scale at which
// content of the given logical size fits it, and never below 1: a small
// screen shows the game as designed rather than shrunk. Whatever scale the
// desktop or QT_SCALE_FACTOR set before is replaced, so the result is the
// same on any setup; QT_SCALE_FACTOR's share is taken back for every screen.
// Call it before the window is shown, while no other window exists.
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
    void fit();

    TForm1 *m_form;
    QSize m_fittedTo;  // the screen's size in device pixels at the last fit
};
