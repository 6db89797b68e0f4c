// Two children touch the board at once. Every touch point must count on its
// own, where it lands, once, on touch screens and on boards that report
// themselves as touch pads alike, in a window or filling the screen, and
// still when Qt makes the window's native window anew.

#include "cell_label.h"
#include "touch_router.h"
#include "window_driver.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace testing_window;

// Plays simulated touches into a real window and checks what they count, by reading a side's
// counter or spying on a control's signal. A function ending in _data declares columns and rows;
// QtTest then runs the test of the same name once per row, where QFETCH finds a value by its
// column's name. Tests build their own window, so counts start afresh, while the two touch devices
// are shared by the whole run. The macro lets an Opening travel through such a column.
Q_DECLARE_METATYPE(Opening)

class TouchTest : public QObject
{
    Q_OBJECT

private slots:
    void twoFingersAtOnceBothCount_data();
    void twoFingersAtOnceBothCount();
    void aSecondFingerWhileTheFirstStaysDownCounts_data();
    void aSecondFingerWhileTheFirstStaysDownCounts();
    void coveredPartsAndGapsSwallowTouches_data();
    void coveredPartsAndGapsSwallowTouches();
    void aTouchReachesWhatAMouseClickReaches_data();
    void aTouchReachesWhatAMouseClickReaches();
    void aTouchCountsOnceNotAgainAsAMouseClick_data();
    void aTouchCountsOnceNotAgainAsAMouseClick();
    void aLongPressCountsOnce();
    void mousePressesMadeUpFromTouchAreIgnored_data();
    void mousePressesMadeUpFromTouchAreIgnored();
    void okButtonAndMenuWorkByTouch();
    void aTouchWhileAMenuIsOpenCountsNothing_data();
    void aTouchWhileAMenuIsOpenCountsNothing();
    void touchesStillCountInANewNativeWindow_data();
    void touchesStillCountInANewNativeWindow();

private:
    static void addDevices();
};

// The column's name must match the variable in QFETCH, so tests that use these rows fetch a
// pointer called device. They run twice, once per kind of device.
void TouchTest::addDevices()
{
    QTest::addColumn<QPointingDevice *>("device");
    QTest::newRow("touch screen") << touchScreen();
    QTest::newRow("touch pad") << touchPad();
}

void TouchTest::twoFingersAtOnceBothCount_data() { addDevices(); }

void TouchTest::twoFingersAtOnceBothCount()
{
    QFETCH(QPointingDevice *, device);
    Window w;
    for (int n = 2; n <= 4; ++n) {
        const QPoint left = w.inWindow(centreOf(Side::Left, n));
        const QPoint right = w.inWindow(centreOf(Side::Right, n));
        // A touch sequence is sent when the temporary dies at the end of the statement, so both
        // presses travel in one touch event and both releases in the next. In two statements the
        // fingers would no longer land together.
        w.touch(device).press(0, left).press(1, right);
        w.touch(device).release(0, left).release(1, right);
        QCOMPARE(w.counter(Side::Left), QString::number(n));
        QCOMPARE(w.counter(Side::Right), QString::number(n));
    }
}

void TouchTest::aSecondFingerWhileTheFirstStaysDownCounts_data() { addDevices(); }

void TouchTest::aSecondFingerWhileTheFirstStaysDownCounts()
{
    QFETCH(QPointingDevice *, device);
    Window w;
    // Player 1 rests a finger on the board; player 2 keeps tapping. (QTest's
    // stationary() loses the point's position, so the resting finger "moves"
    // on the spot.)
    const QPoint resting = w.inWindow(centreOf(Side::Left, 2));
    w.touch(device).press(0, resting);
    // Four rounds tap 2, 3, 4 and 5 on the right while point 0 is named in each event as still
    // down. The left counter must then read 2: neither the eight moves nor the late release may
    // count again.
    for (int n = 2; n <= 5; ++n) {
        const QPoint right = w.inWindow(centreOf(Side::Right, n));
        w.touch(device).move(0, resting).press(1, right);
        w.touch(device).move(0, resting).release(1, right);
    }
    w.touch(device).release(0, resting);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));
    QCOMPARE(w.counter(Side::Right), QStringLiteral("5"));
}

void TouchTest::coveredPartsAndGapsSwallowTouches_data() { addDevices(); }

void TouchTest::coveredPartsAndGapsSwallowTouches()
{
    QFETCH(QPointingDevice *, device);
    Window w;
    for (int n = 2; n <= 50; ++n)
        w->NumberClick(Side::Left, n);
    auto *banner = w.control<QLabel>("Label2");
    QVERIFY(banner->isVisible());

    const QRect two = cellRectOf(Side::Right, 2);
    // Five pixels below the banner's top edge, in the middle column of cell 2. The check below
    // makes sure this lies in the cell, as otherwise the tap could count nothing for another
    // reason.
    const QPoint covered(two.center().x(), banner->geometry().top() + 5);
    // QRect::right() is the last column inside, so one more is the first outside: a cell at x 10
    // and 20 wide has right() 29, and the gap is tapped at 30.
    const QPoint gap(two.right() + 1, two.top() + 5);
    QVERIFY(two.contains(covered));
    for (QPoint at : {covered, gap}) {
        w.tap(device, at);
        QCOMPARE(w.counter(Side::Right), QString());
    }
    // The same cell takes a touch on the part the banner leaves free, which shows that the misses
    // above came from the place and not from a dead cell.
    w.tap(device, {two.center().x(), two.top() + 5});
    QCOMPARE(w.counter(Side::Right), QStringLiteral("2"));

    // The loser's disabled 50 does not count a touch either.
    for (int n = 3; n <= 49; ++n)
        w->NumberClick(Side::Right, n);
    QSignalSpy presses(w.control<CellLabel>(cellName(Side::Right, 50)), &CellLabel::activated);
    w.tap(device, centreOf(Side::Right, 50));
    QCOMPARE(presses.count(), 0);
    QCOMPARE(w.counter(Side::Right), QStringLiteral("49"));
}

void TouchTest::aTouchReachesWhatAMouseClickReaches_data()
{
    // A button lying over another: which of them a press on both takes.
    QTest::addColumn<bool>("aboveShown");
    QTest::addColumn<bool>("aboveEnabled");
    QTest::addColumn<int>("aboveClicks");
    QTest::addColumn<int>("beneathClicks");
    // Hidden lets the press through to the button beneath; disabled still holds its place and
    // swallows it, so neither button clicks.
    QTest::newRow("shown and enabled") << true << true << 1 << 0;
    QTest::newRow("hidden") << false << true << 0 << 1;
    QTest::newRow("disabled") << true << false << 0 << 0;
}

void TouchTest::aTouchReachesWhatAMouseClickReaches()
{
    QFETCH(bool, aboveShown);
    QFETCH(bool, aboveEnabled);
    QFETCH(int, aboveClicks);
    QFETCH(int, beneathClicks);
    QWidget board;
    board.resize(300, 200);
    new ui::TouchRouter(&board);
    auto *beneath = new QPushButton(QStringLiteral("beneath"), &board);
    beneath->setGeometry(0, 0, 300, 200);
    auto *above = new QPushButton(QStringLiteral("above"), &board);
    // Covers x 100 to 199 and y 50 to 149, so the point (150, 100) lies on both buttons; made
    // after the other, this one is stacked on top.
    above->setGeometry(100, 50, 100, 100);
    above->setVisible(aboveShown);
    above->setEnabled(aboveEnabled);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QPoint at(150, 100);

    QSignalSpy aboveSpy(above, &QPushButton::clicked);
    QSignalSpy beneathSpy(beneath, &QPushButton::clicked);
    QTest::mouseClick(board.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(aboveSpy.count(), aboveClicks);
    QCOMPARE(beneathSpy.count(), beneathClicks);

    for (QPointingDevice *device : {touchScreen(), touchPad()}) {
        // A spy keeps adding up, so it is emptied for each device; otherwise the mouse click would
        // be counted in.
        aboveSpy.clear();
        beneathSpy.clear();
        QTest::touchEvent(board.windowHandle(), device).press(0, at);
        QTest::touchEvent(board.windowHandle(), device).release(0, at);
        QCOMPARE(aboveSpy.count(), aboveClicks);
        QCOMPARE(beneathSpy.count(), beneathClicks);
    }
}

void TouchTest::aTouchCountsOnceNotAgainAsAMouseClick_data() { addDevices(); }

void TouchTest::aTouchCountsOnceNotAgainAsAMouseClick()
{
    QFETCH(QPointingDevice *, device);
    Window w;
    QSignalSpy presses(w.control<CellLabel>(cellName(Side::Left, 2)), &CellLabel::activated);
    w.tap(device, Side::Left, 2);
    // Lets a mouse event that may have been queued for the touch arrive before the count is taken;
    // without this a second press could come too late to be seen.
    QCoreApplication::processEvents();
    QCOMPARE(presses.count(), 1);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));
}

void TouchTest::aLongPressCountsOnce()
{
    Window w;
    QSignalSpy presses(w.control<CellLabel>(cellName(Side::Left, 2)), &CellLabel::activated);
    const QPoint at = w.inWindow(centreOf(Side::Left, 2));
    w.touch(touchScreen()).press(0, at);
    // The finger stays down for at least 150 ms, five waits of 30, and trembles between (0, 1) and
    // (1, 1) from its first point; none of these moves may count anew.
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(30);
        w.touch(touchScreen()).move(0, at + QPoint(i % 2, 1));
    }
    w.touch(touchScreen()).release(0, at);
    QCOMPARE(presses.count(), 1);
}

void TouchTest::mousePressesMadeUpFromTouchAreIgnored_data()
{
    QTest::addColumn<Qt::MouseEventSource>("source");
    QTest::addColumn<bool>("counts");
    QTest::newRow("real mouse") << Qt::MouseEventNotSynthesized << true;
    QTest::newRow("made up by the system") << Qt::MouseEventSynthesizedBySystem << false;
    QTest::newRow("made up by Qt") << Qt::MouseEventSynthesizedByQt << false;
}

void TouchTest::mousePressesMadeUpFromTouchAreIgnored()
{
    QFETCH(Qt::MouseEventSource, source);
    QFETCH(bool, counts);
    Window w;
    auto *two = w.control<CellLabel>(cellName(Side::Left, 2));
    const QPointF at(28, 28);
    // Qt reports the second of two quick presses as a double click in place of a press, so both
    // types must obey the same rule. No release is sent, since a cell activates on the press
    // alone.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        QMouseEvent press(type, at, at, two->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {}, source);
        QSignalSpy presses(two, &CellLabel::activated);
        QApplication::sendEvent(two, &press);
        QCOMPARE(presses.count(), counts ? 1 : 0);
    }
}

void TouchTest::okButtonAndMenuWorkByTouch()
{
    Window w;
    w->ShowAbout();
    auto *panel = w.control<QGroupBox>("GroupBox1");
    auto *ok = w.control<QPushButton>("Button1");
    QVERIFY(panel->isVisible());
    w.tap(touchScreen(), ok->mapTo(w.client(), ok->rect().center()));
    QTRY_VERIFY(!panel->isVisible());

    // "Файл" → "Новая игра", both by touch.
    w->NumberClick(Side::Left, 2);
    QMenuBar *bar = w->menuBar();
    auto *file = w.control<QMenu>("MenuItem1");
    const QPoint fileEntry = bar->mapTo(w.get(), bar->actionGeometry(file->menuAction()).center());
    // The entry lies in the menu bar, outside the client area, so its point is turned into client
    // coordinates, where it may be negative, and tap() turns it back into the window's.
    w.tap(touchScreen(), w.client()->mapFrom(w.get(), fileEntry));
    QTRY_VERIFY(file->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(file));
    const QPoint entry = file->actionGeometry(w.control<QAction>("MenuItem2")).center();
    // An open menu is a native window of its own, so the touch goes to its handle and the point
    // stays in the menu's coordinates.
    QTest::touchEvent(file->windowHandle(), touchScreen()).press(0, entry);
    QTest::touchEvent(file->windowHandle(), touchScreen()).release(0, entry);
    QTRY_COMPARE(w.counter(Side::Left), QString());
}

void TouchTest::aTouchWhileAMenuIsOpenCountsNothing_data() { addDevices(); }

void TouchTest::aTouchWhileAMenuIsOpenCountsNothing()
{
    QFETCH(QPointingDevice *, device);
    Window w;
    // As with a mouse click: the tap outside the open menu closes it, nothing more.
    QMenuBar *bar = w->menuBar();
    auto *file = w.control<QMenu>("MenuItem1");
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(w.get(), bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY(file->isVisible());
    w.tap(device, Side::Left, 2);
    QCOMPARE(w.counter(Side::Left), QString());
    // Whether or not the tap closed the menu, it must be gone before the second tap, which then
    // counts and shows that the open menu held back the first.
    if (file->isVisible())
        file->close();
    w.tap(device, Side::Left, 2);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));
}

void TouchTest::touchesStillCountInANewNativeWindow_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<bool>("switchWithF11");
    // Qt makes a new native window when it must (another screen, another
    // kind of window); F11 makes one on purpose, for the new scale.
    QTest::newRow("window, made anew") << Opening::Windowed << false;
    QTest::newRow("full-screen start, made anew") << Opening::FullScreen << false;
    QTest::newRow("window, F11 twice") << Opening::Windowed << true;
    QTest::newRow("full-screen start, F11 twice") << Opening::FullScreen << true;
}

// Three rounds in one window, each with a new native window before the tap, so touch handling has
// to survive repeated renewal while the count goes on from 2 to 4. With F11, a window that starts
// windowed is filled, windowed and filled again.
void TouchTest::touchesStillCountInANewNativeWindow()
{
    QFETCH(Opening, opening);
    QFETCH(bool, switchWithF11);
    Window w(opening);
    for (int n = 2; n <= 4; ++n) {
        const WId before = w->winId();
        if (switchWithF11) {
            const bool filled = w->fit().fillsScreen();
            w.key(Qt::Key_F11);
            QTRY_VERIFY(w->fit().fillsScreen() != filled);
            w.waitUntilShown();
        } else {
            w.renewNativeWindow();
        }
        // Without a changed id the tap would prove nothing about a new native window.
        QVERIFY(w->winId() != before);
        w.tap(touchScreen(), Side::Left, n);
        QCOMPARE(w.counter(Side::Left), QString::number(n));
    }
}

QTEST_MAIN(TouchTest)
#include "touch_test.moc"
