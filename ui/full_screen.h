#pragma once

#include "main_window.h"

class QScreen;

// The full-screen start: the game's window over the whole of the given
// screen, the design enlarged to fit it (see TForm1::showFullScreenOn()).
// Qt's own high-DPI scaling enlarges it all, so text and edges are drawn at
// the screen's resolution and clicks hit what they did at scale 1. F11 turns
// it into the designed window and back, like any game window.
class FullScreenWindow : public TForm1
{
    Q_OBJECT

public:
    explicit FullScreenWindow(QScreen *screen);

    TForm1 *form() { return this; }
    void showOnScreen();

private:
    QScreen *m_screen;
};
