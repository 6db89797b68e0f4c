#include "screen_scale.h"

#include <QGuiApplication>

// Qt has no public way to set a screen's scale once the application runs. Its
// per-screen factor (what QT_SCREEN_SCALE_FACTORS sets at start) is the one
// that scales fonts, widgets and input alike, so the full screen sets that.
// A private API: the .deb depends on the exact Qt it was built against.
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace ui {

ScreenScale ScreenScale::fit(QScreen *screen, QSizeF content)
{
    // The factor Qt scales by is its global one (QT_SCALE_FACTOR) times the
    // screen's own; the global one stays, the screen's makes up the rest.
    const qreal global = QHighDpiScaling::factor(static_cast<const QScreen *>(nullptr));
    const qreal before = QHighDpiScaling::factor(screen) / global;
    // What the platform scales by itself (Wayland, macOS) stays under Qt's factor.
    const qreal native = screen->devicePixelRatio() / QHighDpiScaling::factor(screen);
    const QSizeF device = QSizeF(screen->geometry().size()) * screen->devicePixelRatio();
    // A whole number of 65536ths, as Qt up to 6.7 passed every scale to its
    // painters: a scale with more bits makes the rasterizer round a shape's
    // edges differently by where on the device it lies, and a picture drawn
    // elsewhere would no longer be what the label draws (PictureLabel).
    const qreal fit = std::max(qreal(1), std::floor(std::min(device.width() / content.width(),
                                                             device.height() / content.height()) * 65536) / 65536);
    QHighDpiScaling::setScreenFactor(screen, fit / native / global);
    return ScreenScale(screen, before);
}

ScreenScale::ScreenScale(QScreen *screen, qreal before)
    : m_screen(screen)
    , m_name(screen->name())
    , m_before(before)
{
}

void ScreenScale::restore() const
{
    QScreen *screen = m_screen;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (!screen && !m_name.isEmpty()) {
        const auto named = std::find_if(screens.begin(), screens.end(),
                                        [this](const QScreen *s) { return s->name() == m_name; });
        screen = named != screens.end() ? *named : nullptr;
    }
    if (screen) {
        QHighDpiScaling::setScreenFactor(screen, m_before);
        return;
    }
    // An unnamed screen's factor went with it; a named one waits for the
    // screen under its name.
    if (m_name.isEmpty())
        return;
    // One watcher a screen: each fill and restore while the board is away
    // would add another. The latest restore is the one that counts, as it
    // would be with the screen there.
    const QString watcherName = QStringLiteral("ScreenScaleFor:") + m_name;
    delete qApp->findChild<QObject *>(watcherName, Qt::FindDirectChildrenOnly);
    auto *pending = new QObject(qApp);
    pending->setObjectName(watcherName);
    QObject::connect(qApp, &QGuiApplication::screenAdded, pending,
                     [pending, name = m_name, before = m_before](QScreen *added) {
                         if (added->name() != name)
                             return;
                         QHighDpiScaling::setScreenFactor(added, before);
                         pending->deleteLater();
                     });
}

}  // namespace ui
