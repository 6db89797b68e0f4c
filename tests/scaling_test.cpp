// On a screen with two device pixels to every logical one (a large board set
// to 200 %), the window must still hit the cell that is touched and draw it
// where it is, twice as large and sharp.

#include "window_driver.h"

using namespace testing_window;

class ScalingTest : public QObject
{
    Q_OBJECT

private slots:
    void clicksAndPixelsFollowTheDevicePixelRatio();
};

void ScalingTest::clicksAndPixelsFollowTheDevicePixelRatio()
{
    Window w;
    QCOMPARE(w->devicePixelRatio(), 2.0);

    // Logical coordinates in, as from any pointer.
    const QRect two = cellRectOf(Side::Left, 2);
    w.click(two.center());
    QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));

    const QImage screen = w.screen();
    QCOMPARE(screen.size(), QSize(942, 588) * 2);
    const auto at = [&](QPoint logical, QPoint devicePixelOffset = {}) {
        return screen.pixelColor(logical * 2 + devicePixelOffset);
    };
    for (Side side : race::Sides) {
        for (int n : {2, 13, 50}) {
            const QRect cell = cellRectOf(side, n);
            QCOMPARE(at(cell.topLeft()), colour(layout::CellColor));
            // The last device pixel of the cell, and the two of the gap after it.
            QCOMPARE(at(cell.topLeft() + QPoint(cell.width(), 0), {-1, 0}), colour(layout::CellColor));
            QCOMPARE(at(cell.topLeft() + QPoint(cell.width(), 0)), colour(layout::WindowColor));
            QCOMPARE(at(cell.topLeft() + QPoint(cell.width(), 0), {1, 0}), colour(layout::WindowColor));
        }
    }
    // The found number is drawn green at full resolution.
    int green = 0;
    for (int y = two.top() * 2; y < (two.bottom() + 1) * 2; ++y) {
        for (int x = two.left() * 2; x < (two.right() + 1) * 2; ++x)
            green += screen.pixelColor(x, y) == colour(layout::FoundColor);
    }
    QVERIFY2(green > 4 * 50, qPrintable(QString::number(green)));
}

QTEST_MAIN(ScalingTest)
#include "scaling_test.moc"
