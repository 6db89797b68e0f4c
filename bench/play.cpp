#include "play.h"

#include "board_layout.h"
#include "main_window.h"
#include "picture_label.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace bench {

QRect cellInWindow(const ui::TForm1 &form, race::Side side, int n)
{
    // Found by its name, as a person finds it by its number.
    const QWidget *cell = form.findChild<const QWidget *>(ui::cellName(side, n));
    return {cell->mapTo(form.window(), QPoint(0, 0)), cell->size()};
}

void settle()
{
    // Widgets ask for their repaint with a posted event.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void clickAndSettle(ui::TForm1 &form, QPoint pos)
{
    // Through the window, so that Qt's own hit-testing finds the cell.
    QTest::mouseClick(form.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    settle();
}

QImage backingStore(const QWidget &window, QRect area)
{
    // The store itself, in device pixels: the offscreen platform's
    // grabWindow() would cut a scaled window to its logical size.
    QPaintDevice *device = window.window()->backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return {};
    const auto &image = *static_cast<const QImage *>(device);
    const qreal dpr = image.devicePixelRatio();
    const QRect deviceArea(QPointF(QPointF(area.topLeft()) * dpr).toPoint(),
                           QSizeF(QSizeF(area.size()) * dpr).toSize());
    return image.copy(deviceArea);
}

void waitForPictures()
{
    // They are drawn by posted events of their own, behind the repaints.
    QCoreApplication::sendPostedEvents();
}

bool playWholeRace(ui::TForm1 &form)
{
    for (const Touch &t : WholeRace) {
        clickAndSettle(form, cellInWindow(form, t.side, t.number).center());
        waitForPictures();
    }
    const race::Race &r = form.race();
    return r.winner() == race::Side::Left && r.progress(race::Side::Left) == race::LastNumber &&
           r.progress(race::Side::Right) == race::LastNumber - 1;
}

}  // namespace bench
