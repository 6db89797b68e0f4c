/*
 * Remembers a screen, without owning it, for showOnScreen() to use later.
 */
#include "full_screen.h"

FullScreenWindow::FullScreenWindow(QScreen *screen)
    : m_screen(screen)
{
}

void FullScreenWindow::showOnScreen()
{
    showFullScreenOn(m_screen);
}
