#include "full_screen.h"

#include "main_window.h"
#include "palette.h"

#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>

namespace {

// Both sizes in device pixels.
qreal fitFactor(QSizeF screen, QSizeF content)
{
    return std::max(qreal(1), std::min(screen.width() / content.width(), screen.height() / content.height()));
}

}  // namespace

void scaleScreenToFit(QScreen *screen, QSizeF content)
{
    // Qt has no public way to set a scale once the application runs; its
    // per-screen factor (what QT_SCREEN_SCALE_FACTORS sets at start) is the
    // one that scales fonts, widgets and input alike.
    const QSizeF device = QSizeF(screen->geometry().size()) * screen->devicePixelRatio();
    QHighDpiScaling::setGlobalFactor(1);
    // What the platform scales by itself (Wayland, macOS) stays under Qt's factor.
    const qreal native = screen->devicePixelRatio() / QHighDpiScaling::factor(screen);
    QHighDpiScaling::setScreenFactor(screen, fitFactor(device, content) / native);
}

FullScreenWindow::FullScreenWindow(QScreen *screen)
    : m_form(new TForm1(this))
{
    setObjectName(QStringLiteral("FullScreen"));
    setScreen(screen);
    setWindowTitle(m_form->windowTitle());
    setAutoFillBackground(true);
    setPalette(ui::labelPalette(palette(), race::clBlack, race::WindowColor));
    // The designed window, menu bar and all, becomes a part of this one.
    m_form->setWindowFlags(Qt::Widget);
}

void FullScreenWindow::showOnScreen()
{
    fit();
    showFullScreen();
    // A rotated panel, a new resolution, a resized browser window: the game
    // fits the screen anew.
    connect(screen(), &QScreen::geometryChanged, this, &FullScreenWindow::fit, Qt::UniqueConnection);
}

void FullScreenWindow::fit()
{
    // A new scale changes the screen's logical size, which calls this again:
    // only a change in device pixels makes a new scale.
    const QSize device = (QSizeF(screen()->geometry().size()) * screen()->devicePixelRatio()).toSize();
    if (device != m_fittedTo) {
        m_fittedTo = device;
        scaleScreenToFit(screen(), m_form->size());
    }
    setGeometry(screen()->geometry());
}

void FullScreenWindow::resizeEvent(QResizeEvent *event)
{
    // On a screen smaller than the design the menu bar stays in reach at the top left.
    const QPoint centred = centredTopLeft(size(), m_form->size());
    m_form->move(std::max(centred.x(), 0), std::max(centred.y(), 0));
    QWidget::resizeEvent(event);
}
