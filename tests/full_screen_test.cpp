// The full-screen start on the screens of real classroom boards: the designed
// window, menu bar and all, scaled uniformly to fill the screen, drawn at the
// screen's resolution, and hit exactly where it is drawn. The same test runs
// once per screen (see CMakeLists.txt).

#include "window_driver.h"

#include "geometry.h"

#include <qpa/qwindowsysteminterface.h>

#include <cmath>

using namespace testing_window;

Q_DECLARE_METATYPE(Opening)

namespace {

// The designed window, menu bar included, at scale 1: as the window opens.
QSize designedSize()
{
    static const QSize size = [] {
        TForm1 form;
        return form.size();
    }();
    return size;
}

// A window filling the primary screen, as the full-screen start opens it.
struct FullScreen : Window {
    FullScreen() : Window(Opening::FullScreen) {}
};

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

}  // namespace

class FullScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsTheScreenWithTheDesignScaledUniformly();
    void scaledCellsAreHitWhereTheyAreDrawn();
    void aCellsLastDevicePixelsTakeClicksAndTouches();
    void repaintsLeaveNoStalePixelsAtFractionalScales();
    void bannerStillCoversItsRows();
    void scaledMenuIsHitAndExitEndsTheProgram();
    void f11SwitchesBetweenWindowAndFullScreen_data();
    void f11SwitchesBetweenWindowAndFullScreen();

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
    const QScreen *screen = f->screen();
    QCOMPARE(f->windowTitle(), QStringLiteral("Найди все числа от 2 до 50"));
    QVERIFY(f->isFullScreen());
    QCOMPARE(f->geometry(), screen->geometry());
    // The desktop's own scale, if any, is replaced: the device pixels decide.
    // A screen smaller than the design cuts off its right and bottom.
    QCOMPARE(f.client()->size(), expected.smallerThanTheWindow
                                     ? QSize(f->width(), f->height() - f->menuBar()->height())
                                     : QSize(942, 588));
    const qreal factor = expected.factor(designedSize());
    // Qt keeps the factor to a few digits.
    QVERIFY2(qAbs(f->devicePixelRatio() - factor) < 1e-3,
             qPrintable(QString::number(f->devicePixelRatio())));
    QVERIFY(expected.smallerThanTheWindow || designedSize().width() * factor <= expected.device.width());

    // The designed window, menu bar first, in the middle of the screen.
    const QPoint centred = ui::centredTopLeft(f->size(), designedSize());
    QCOMPARE(f->menuBar()->pos(), QPoint(std::max(centred.x(), 0), std::max(centred.y(), 0)));
    QCOMPARE(f.client()->mapTo(f.get(), QPoint()), f->menuBar()->geometry().bottomLeft() + QPoint(0, 1));

    // The window colour all around the game, out to the screen's edges; on a
    // smaller screen the menu bar takes the top left corner.
    const QImage image = f.shown();
    QCOMPARE(image.size(), expected.device);
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), colour(layout::WindowColor));
    if (!expected.smallerThanTheWindow) {
        QCOMPARE(image.pixelColor(0, 0), colour(layout::WindowColor));
        // Left of the menu bar, and right of it.
        const QRect bar = f->menuBar()->geometry();
        QCOMPARE(f.pixel(image, f.client()->mapFrom(f.get(), bar.topLeft() - QPoint(1, 0))),
                 colour(layout::WindowColor));
        QCOMPARE(f.pixel(image, f.client()->mapFrom(f.get(), bar.topRight() + QPoint(1, 0))),
                 colour(layout::WindowColor));
    }
}

void FullScreenTest::scaledCellsAreHitWhereTheyAreDrawn()
{
    if (expected.smallerThanTheWindow)
        QSKIP("part of the board lies beyond this screen's edge");
    FullScreen f;
    const QRect two = cellRectOf(Side::Left, 2);
    const QRect three = cellRectOf(Side::Left, 3);
    // Left 3 stands in the last column: the gap before it is the one left of it.
    const QPoint gap(three.left() - 1, three.center().y());
    // It lies on the board, which holds the cells, and on no cell.
    QCOMPARE(f.client()->childAt(gap), f.client()->findChild<QWidget *>(ui::boardName(Side::Left)));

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
            const QRect cell = cellRectOf(side, n);
            QCOMPARE(f.pixel(image, cell.topLeft()), colour(layout::CellColor));
            QCOMPARE(f.pixel(image, cell.bottomRight()), colour(layout::CellColor));
            QCOMPARE(f.pixel(image, cell.topLeft() - QPoint(1, 0)), colour(layout::WindowColor));
        }
    }
    // The found numbers are drawn green at the screen's resolution: their
    // glyphs hold about factor² times the pixels they hold at scale 1.
    int green = 0;
    const qreal factor = f->devicePixelRatio();
    const QRect device(QPointF(QPointF(f.inWindow(two.topLeft())) * factor).toPoint(),
                       QSizeF(QSizeF(two.size()) * factor).toSize());
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            green += image.pixelColor(x, y) == colour(layout::FoundColor);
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
        f.click(cellRectOf(Side::Left, n).center());
        f.click(cellRectOf(Side::Right, n).center());
    }
    QCOMPARE(f.counter(Side::Right), QStringLiteral("20"));
    const QImage kept = f.backingStore();
    f->repaint();
    QCOMPARE(kept, f.backingStore());
}

void FullScreenTest::bannerStillCoversItsRows()
{
    if (expected.smallerThanTheWindow)
        QSKIP("part of the board lies beyond this screen's edge");
    FullScreen f;
    for (int n = 2; n <= 50; ++n)
        f.click(cellRectOf(Side::Left, n).center());
    auto *banner = f->findChild<QLabel *>("Label2");
    QVERIFY(banner->isVisible());

    // The right "2" sits in row 2; the banner covers its lower part.
    const QRect two = cellRectOf(Side::Right, 2);
    const QPoint covered(two.center().x(), banner->geometry().top() + 1);
    f.click(covered);
    QCOMPARE(f.counter(Side::Right), QString());
    f.click({two.center().x(), banner->geometry().top() - 1});
    QCOMPARE(f.counter(Side::Right), QStringLiteral("2"));
    QCOMPARE(f.pixel(f.shown(), banner->geometry().topLeft() + QPoint(1, 1)), colour(layout::LostColor));
}

void FullScreenTest::scaledMenuIsHitAndExitEndsTheProgram()
{
    FullScreen f;
    QMenuBar *bar = f->menuBar();
    auto *file = f->findChild<QMenu *>("MenuItem1");
    const QRect entry = bar->actionGeometry(file->menuAction());

    const bool ended = testing_window::eventLoopEndsAfter([&] {
        QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(f.get(), entry.center()));
        if (!QTest::qWaitFor([file] { return file->windowHandle() && file->windowHandle()->isExposed(); })) {
            qWarning("waited 5 s for the File menu to open; saw: %s", testing_window::shownState(file).constData());
            return;
        }
        auto *exit = f->findChild<QAction *>("MenuItem3");
        QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {}, file->actionGeometry(exit).center());
    });
    QVERIFY2(ended, "\"Выход\" did not end the program");
    QVERIFY(!f->isVisible());
}

void FullScreenTest::f11SwitchesBetweenWindowAndFullScreen_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::newRow("window") << Opening::Windowed;
    QTest::newRow("full-screen start") << Opening::FullScreen;
}

void FullScreenTest::aCellsLastDevicePixelsTakeClicksAndTouches()
{
    if (expected.smallerThanTheWindow)
        QSKIP("part of the board lies beyond this screen's edge");
    FullScreen f;
    const qreal factor = f->devicePixelRatio();
    QVERIFY(factor > 1);
    // Device pixels at a cell's bottom right corner: the last one whose
    // middle lies in the cell, in its last logical pixel but past that
    // pixel's top left corner (0.6 logical pixels into it at a scale of
    // 1.78, 0.86 at 3.56), and the first one past it, in the gap.
    const auto corner = [&f, factor](int n, int past) {
        const QPoint end = f.inWindow(cellRectOf(Side::Left, n).bottomRight() + QPoint(1, 1));
        return QPointF(std::floor(end.x() * factor - 0.5) + 0.5 + past, std::floor(end.y() * factor - 0.5) + 0.5 + past);
    };
    // Where the window system puts them: in device pixels, which this full
    // screen's native pixels are.
    QWindow *window = f->windowHandle();
    const QPointF origin = QPointF(window->mapToGlobal(QPoint())) * factor;
    ulong time = 1000;
    const auto click = [&](QPointF at) {
        for (const auto &[buttons, type] : {std::pair(Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress),
                                            std::pair(Qt::MouseButtons(Qt::NoButton), QEvent::MouseButtonRelease)}) {
            // Times of our own, 20 ms apart: two clicks at one place make a double-click.
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, time += 20, at, origin + at, buttons, Qt::LeftButton, type);
        }
    };
    static QPointingDevice *const finger = QTest::createTouchDevice();
    const auto tap = [&](QPointF at) {
        QWindowSystemInterface::TouchPoint point;
        point.id = 1;
        point.area = QRectF(QPointF(), QSizeF(1, 1));
        point.area.moveCenter(origin + at);
        for (const QEventPoint::State state : {QEventPoint::Pressed, QEventPoint::Released}) {
            point.state = state;
            QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(window, finger,
                                                                                                 {point});
        }
    };

    // Past the corner is the gap: neither counts there.
    tap(corner(2, 1));
    click(corner(2, 1));
    QCOMPARE(f.counter(Side::Left), QString());
    // 40 ms after that click and a device pixel beside it: Qt makes this
    // press the second of a double-click, which counts as any press.
    click(corner(2, 0));
    QCOMPARE(f.counter(Side::Left), QStringLiteral("2"));
    tap(corner(3, 0));
    QCOMPARE(f.counter(Side::Left), QStringLiteral("3"));
}

void FullScreenTest::f11SwitchesBetweenWindowAndFullScreen()
{
    QFETCH(Opening, opening);
    // The scale the screen has of itself (the desktop's, QT_SCALE_FACTOR's).
    const qreal ownScale = QGuiApplication::primaryScreen()->devicePixelRatio();
    Window w(opening);
    w.play(Side::Left, 2, 5);
    w.chooseLevel(Level::Hard);

    const auto switchOver = [&w] {
        const bool filled = w->fit().fillsScreen();
        w.key(Qt::Key_F11);
        QTRY_VERIFY(w->fit().fillsScreen() != filled);
        w.waitUntilShown();
    };
    for (int round = 0; round < 2; ++round) {
        if (w->fit().fillsScreen()) {
            // Children touch the keyboard too: Escape does not leave.
            w.key(Qt::Key_Escape);
            QVERIFY(w->fit().fillsScreen());
            switchOver();
        }
        // The designed window at the screen's own scale, centred on it.
        const QScreen *screen = w->screen();
        QVERIFY(!w->isFullScreen());
        QCOMPARE(w->size(), designedSize());
        QCOMPARE(w->devicePixelRatio(), ownScale);
        const QRect area = screen->availableGeometry();
        QCOMPARE(w->pos(), area.topLeft() + ui::centredTopLeft(area.size(), w->size()));

        switchOver();
        QVERIFY(w->isFullScreen());
        QCOMPARE(w->geometry(), screen->geometry());
        QVERIFY2(qAbs(w->devicePixelRatio() - expected.factor(designedSize())) < 1e-3,
                 qPrintable(QString::number(w->devicePixelRatio())));
        const QImage image = w.shown();
        QCOMPARE(image.size(), expected.device);
        if (!expected.smallerThanTheWindow)
            QCOMPARE(image.pixelColor(0, 0), colour(layout::WindowColor));
    }
    // The race went on through it all, and every control still answers.
    QCOMPARE(w.counter(Side::Left), QStringLiteral("5"));
    QCOMPARE(w->race().level(), Level::Hard);
    if (!expected.smallerThanTheWindow) {
        w.click(Side::Left, 6);
        QCOMPARE(w.counter(Side::Left), QStringLiteral("6"));
        QCOMPARE(w.pixel(w.shown(), cellRectOf(Side::Left, 6).topLeft()), colour(layout::CellColor));
    }
    w.chooseLevel(Level::VeryEasy);
    QCOMPARE(w->race().level(), Level::VeryEasy);
}

QTEST_MAIN(FullScreenTest)
#include "full_screen_test.moc"
