// The full-screen start on the screens of real classroom boards: the designed
// window, menu bar and all, scaled uniformly to fill the screen, drawn at the
// screen's resolution, and hit exactly where it is drawn. The same test runs
// once per screen (see CMakeLists.txt).

#include "board_layout.h"
#include "full_screen.h"
#include "main_window.h"
#include "palette.h"
#include "window_driver.h"

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>

using race::Side;

namespace {

QColor colour(race::Rgb rgb) { return ui::colour(rgb); }

// The screens the test runs on: their size in device pixels, and whether the
// designed window fits it only at scale 1 or less.
struct Expected {
    QSize device;
    bool smallerThanTheWindow;

    // The largest scale that fits the window into the screen; on a board's
    // wide screen the height decides.
    qreal factor(QSize window) const
    {
        return smallerThanTheWindow ? 1.0 : qreal(device.height()) / window.height();
    }
};
const Expected expectations[] = {
    {{1920, 1080}, false},
    {{3840, 2160}, false},
    {{800, 600}, true},
};

struct FullScreen {
    FullScreen()
        : window(std::make_unique<FullScreenWindow>(QGuiApplication::primaryScreen()))
    {
        window->showOnScreen();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the full-screen window was never shown");
    }

    TForm1 *form() const { return window->form(); }
    QWidget *client() const { return form()->centralWidget(); }

    QPoint inWindow(QPoint clientPos) const { return client()->mapTo(window.get(), clientPos); }

    void click(QPoint clientPos) const
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(clientPos));
    }

    QString counter(Side side) const
    {
        return form()->findChild<QLabel *>(side == Side::Left ? "L1" : "L2")->text();
    }

    // The window as drawn, in device pixels.
    QImage shown() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // What the window keeps to show, after every repaint so far. (The
    // offscreen platform's grabWindow() cuts a scaled window to its logical
    // size.)
    QImage backingStore() const
    {
        QCoreApplication::sendPostedEvents();
        QPaintDevice *device = window->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image)
            qFatal("the backing store is no image");
        return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
    }

    // The device pixel in the middle of a logical pixel of the client area.
    QColor pixel(const QImage &image, QPointF clientPos) const
    {
        const QPointF logical = QPointF(inWindow(QPoint(0, 0))) + clientPos + QPointF(0.5, 0.5);
        const QPointF device = logical * window->devicePixelRatio();
        return image.pixelColor(int(device.x()), int(device.y()));
    }

    std::unique_ptr<FullScreenWindow> window;
};

}  // namespace

class FullScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsTheScreenWithTheDesignScaledUniformly();
    void scaledCellsAreHitWhereTheyAreDrawn();
    void repaintsLeaveNoStalePixelsAtFractionalScales();
    void bannerStillCoversItsRows();
    void scaledMenuIsHitAndExitEndsTheProgram();

private:
    Expected expected{};
};

void FullScreenTest::initTestCase()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize device = screen->size() * screen->devicePixelRatio();
    for (const Expected &e : expectations) {
        if (e.device == device)
            expected = e;
    }
    QVERIFY2(!expected.device.isEmpty(),
             qPrintable(QStringLiteral("no expectation for a screen of %1 x %2 device pixels")
                            .arg(device.width())
                            .arg(device.height())));
}

void FullScreenTest::fillsTheScreenWithTheDesignScaledUniformly()
{
    FullScreen f;
    const QScreen *screen = f.window->screen();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Найди все числа от 2 до 50"));
    QVERIFY(f.window->isFullScreen());
    QCOMPARE(f.window->geometry(), screen->geometry());
    // The desktop's own scale, if any, is replaced: the device pixels decide.
    QCOMPARE(f.client()->size(), QSize(942, 588));
    const qreal factor = expected.factor(f.form()->size());
    // Qt keeps the factor to a few digits.
    QVERIFY2(qAbs(f.window->devicePixelRatio() - factor) < 1e-3,
             qPrintable(QString::number(f.window->devicePixelRatio())));
    QVERIFY(expected.smallerThanTheWindow || f.form()->width() * factor <= expected.device.width());

    const QPoint centred = centredTopLeft(f.window->size(), f.form()->size());
    QCOMPARE(f.form()->pos(), QPoint(std::max(centred.x(), 0), std::max(centred.y(), 0)));

    // The window colour all around the game, out to the screen's edges.
    const QImage image = f.shown();
    QCOMPARE(image.size(), expected.device);
    for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(image.pixelColor(corner), colour(race::WindowColor));
}

void FullScreenTest::scaledCellsAreHitWhereTheyAreDrawn()
{
    if (expected.smallerThanTheWindow)
        QSKIP("part of the board lies beyond this screen's edge");
    FullScreen f;
    const QRect two = BoardLayout::cellRectOf(Side::Left, 2);
    const QRect three = BoardLayout::cellRectOf(Side::Left, 3);
    // Left 3 stands in the last column: the gap before it is the one left of it.
    const QPoint gap(three.left() - 1, three.center().y());
    QCOMPARE(f.client()->childAt(gap), nullptr);

    f.click(gap);
    QCOMPARE(f.counter(Side::Left), QString());
    f.click(two.center());
    QCOMPARE(f.counter(Side::Left), QStringLiteral("2"));
    // A cell's last logical pixel still counts.
    f.click(three.bottomRight());
    QCOMPARE(f.counter(Side::Left), QStringLiteral("3"));

    const QImage image = f.shown();
    for (Side side : race::Sides) {
        for (int n : {13, 29, 50}) {
            const QRect cell = BoardLayout::cellRectOf(side, n);
            QCOMPARE(f.pixel(image, cell.topLeft()), colour(race::CellColor));
            QCOMPARE(f.pixel(image, cell.bottomRight()), colour(race::CellColor));
            QCOMPARE(f.pixel(image, cell.topLeft() - QPoint(1, 0)), colour(race::WindowColor));
        }
    }
    // The found numbers are drawn green at the screen's resolution: their
    // glyphs hold about factor² times the pixels they hold at scale 1.
    int green = 0;
    const qreal factor = f.window->devicePixelRatio();
    const QRect device(QPointF(QPointF(f.inWindow(two.topLeft())) * factor).toPoint(),
                       QSizeF(QSizeF(two.size()) * factor).toSize());
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            green += image.pixelColor(x, y) == colour(race::FoundColor);
    }
    QVERIFY2(green > 150 * factor * factor, qPrintable(QString::number(green)));
}

void FullScreenTest::repaintsLeaveNoStalePixelsAtFractionalScales()
{
    if (expected.smallerThanTheWindow)
        QSKIP("part of the board lies beyond this screen's edge");
    FullScreen f;
    // Cells that change alone repaint alone; what the screen keeps must be
    // what a full repaint draws, to the last device pixel.
    for (int n = 2; n <= 20; ++n) {
        f.click(BoardLayout::cellRectOf(Side::Left, n).center());
        f.click(BoardLayout::cellRectOf(Side::Right, n).center());
    }
    QCOMPARE(f.counter(Side::Right), QStringLiteral("20"));
    const QImage kept = f.backingStore();
    f.window->repaint();
    QCOMPARE(kept, f.backingStore());
}

void FullScreenTest::bannerStillCoversItsRows()
{
    if (expected.smallerThanTheWindow)
        QSKIP("part of the board lies beyond this screen's edge");
    FullScreen f;
    for (int n = 2; n <= 50; ++n)
        f.click(BoardLayout::cellRectOf(Side::Left, n).center());
    auto *banner = f.form()->findChild<QLabel *>("Label2");
    QVERIFY(banner->isVisible());

    // The right "2" sits in row 2; the banner covers its lower part.
    const QRect two = BoardLayout::cellRectOf(Side::Right, 2);
    const QPoint covered(two.center().x(), banner->geometry().top() + 1);
    f.click(covered);
    QCOMPARE(f.counter(Side::Right), QString());
    f.click({two.center().x(), banner->geometry().top() - 1});
    QCOMPARE(f.counter(Side::Right), QStringLiteral("2"));
    QCOMPARE(f.pixel(f.shown(), banner->geometry().topLeft() + QPoint(1, 1)), colour(race::LostColor));
}

void FullScreenTest::scaledMenuIsHitAndExitEndsTheProgram()
{
    FullScreen f;
    QMenuBar *bar = f.form()->menuBar();
    auto *file = f.form()->findChild<QMenu *>("MenuItem1");
    const QRect entry = bar->actionGeometry(file->menuAction());

    const bool ended = testing_window::eventLoopEndsAfter([&] {
        QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(f.window.get(), entry.center()));
        if (!QTest::qWaitFor([file] { return file->windowHandle() && file->windowHandle()->isExposed(); }))
            return;
        auto *exit = f.form()->findChild<QAction *>("MenuItem3");
        QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {}, file->actionGeometry(exit).center());
    });
    QVERIFY2(ended, "\"Выход\" did not end the program");
    QVERIFY(!f.window->isVisible());
}

QTEST_MAIN(FullScreenTest)
#include "full_screen_test.moc"
