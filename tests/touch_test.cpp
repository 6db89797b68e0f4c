// Two children touch the board at once. Every touch point must count on its
// own, where it lands, once, on touch screens and on boards that report
// themselves as touch pads alike.

#include "cell_label.h"
#include "window_driver.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace testing_window;

class TouchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoFingersAtOnceBothCount_data();
    void twoFingersAtOnceBothCount();
    void aSecondFingerWhileTheFirstStaysDownCounts_data();
    void aSecondFingerWhileTheFirstStaysDownCounts();
    void coveredPartsAndGapsSwallowTouches_data();
    void coveredPartsAndGapsSwallowTouches();
    void aTouchCountsOnceNotAgainAsAMouseClick_data();
    void aTouchCountsOnceNotAgainAsAMouseClick();
    void aLongPressCountsOnce();
    void mousePressesMadeUpFromTouchAreIgnored_data();
    void mousePressesMadeUpFromTouchAreIgnored();
    void okButtonAndMenuWorkByTouch();
    void aTouchWhileAMenuIsOpenCountsNothing_data();
    void aTouchWhileAMenuIsOpenCountsNothing();

private:
    void addDevices();
    QPoint inWindow(QPoint client) const { return m_form->centralWidget()->mapTo(m_form.get(), client); }
    QPoint cellPoint(Side side, int n) const { return inWindow(BoardLayout::cellRectOf(side, n).center()); }
    QString counter(Side side) const
    {
        return m_form->findChild<QLabel *>(side == Side::Left ? "L1" : "L2")->text();
    }
    void tap(QPointingDevice *device, QPoint windowPos)
    {
        QTest::touchEvent(m_form->windowHandle(), device).press(0, windowPos);
        QTest::touchEvent(m_form->windowHandle(), device).release(0, windowPos);
    }

    std::unique_ptr<TForm1> m_form;
};

void TouchTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TouchTest::cleanup()
{
    m_form.reset();
}

void TouchTest::addDevices()
{
    QTest::addColumn<QPointingDevice *>("device");
    // Devices are registered with Qt for the rest of the run; one of each kind is enough.
    static QPointingDevice *const screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    static QPointingDevice *const pad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    QTest::newRow("touch screen") << screen;
    QTest::newRow("touch pad") << pad;
}

void TouchTest::twoFingersAtOnceBothCount_data() { addDevices(); }

void TouchTest::twoFingersAtOnceBothCount()
{
    QFETCH(QPointingDevice *, device);
    for (int n = 2; n <= 4; ++n) {
        QTest::touchEvent(m_form->windowHandle(), device)
            .press(0, cellPoint(Side::Left, n))
            .press(1, cellPoint(Side::Right, n));
        QTest::touchEvent(m_form->windowHandle(), device)
            .release(0, cellPoint(Side::Left, n))
            .release(1, cellPoint(Side::Right, n));
        QCOMPARE(counter(Side::Left), QString::number(n));
        QCOMPARE(counter(Side::Right), QString::number(n));
    }
}

void TouchTest::aSecondFingerWhileTheFirstStaysDownCounts_data() { addDevices(); }

void TouchTest::aSecondFingerWhileTheFirstStaysDownCounts()
{
    QFETCH(QPointingDevice *, device);
    // Player 1 rests a finger on the board; player 2 keeps tapping. (QTest's
    // stationary() loses the point's position, so the resting finger "moves"
    // on the spot.)
    const QPoint resting = cellPoint(Side::Left, 2);
    QTest::touchEvent(m_form->windowHandle(), device).press(0, resting);
    for (int n = 2; n <= 5; ++n) {
        QTest::touchEvent(m_form->windowHandle(), device).move(0, resting).press(1, cellPoint(Side::Right, n));
        QTest::touchEvent(m_form->windowHandle(), device).move(0, resting).release(1, cellPoint(Side::Right, n));
    }
    QTest::touchEvent(m_form->windowHandle(), device).release(0, resting);
    QCOMPARE(counter(Side::Left), QStringLiteral("2"));
    QCOMPARE(counter(Side::Right), QStringLiteral("5"));
}

void TouchTest::coveredPartsAndGapsSwallowTouches_data() { addDevices(); }

void TouchTest::coveredPartsAndGapsSwallowTouches()
{
    QFETCH(QPointingDevice *, device);
    for (int n = 2; n <= 50; ++n)
        m_form->NumberClick(Side::Left, n);
    auto *banner = m_form->findChild<QLabel *>("Label2");
    QVERIFY(banner->isVisible());

    const QRect two = BoardLayout::cellRectOf(Side::Right, 2);
    const QPoint covered(two.center().x(), banner->geometry().top() + 5);
    const QPoint gap(two.right() + 1, two.top() + 5);
    QVERIFY(two.contains(covered));
    for (QPoint at : {covered, gap}) {
        tap(device, inWindow(at));
        QCOMPARE(counter(Side::Right), QString());
    }
    tap(device, inWindow({two.center().x(), two.top() + 5}));
    QCOMPARE(counter(Side::Right), QStringLiteral("2"));

    // The loser's disabled 50 does not count a touch either.
    for (int n = 3; n <= 49; ++n)
        m_form->NumberClick(Side::Right, n);
    QSignalSpy presses(m_form->findChild<CellLabel *>(cellName(Side::Right, 50)), &CellLabel::activated);
    tap(device, cellPoint(Side::Right, 50));
    QCOMPARE(presses.count(), 0);
    QCOMPARE(counter(Side::Right), QStringLiteral("49"));
}

void TouchTest::aTouchCountsOnceNotAgainAsAMouseClick_data() { addDevices(); }

void TouchTest::aTouchCountsOnceNotAgainAsAMouseClick()
{
    QFETCH(QPointingDevice *, device);
    auto *two = m_form->findChild<CellLabel *>(cellName(Side::Left, 2));
    QSignalSpy presses(two, &CellLabel::activated);
    tap(device, cellPoint(Side::Left, 2));
    QCoreApplication::processEvents();
    QCOMPARE(presses.count(), 1);
    QCOMPARE(counter(Side::Left), QStringLiteral("2"));
}

void TouchTest::aLongPressCountsOnce()
{
    static QPointingDevice *const screen = QTest::createTouchDevice();
    auto *two = m_form->findChild<CellLabel *>(cellName(Side::Left, 2));
    QSignalSpy presses(two, &CellLabel::activated);
    const QPoint at = cellPoint(Side::Left, 2);
    QTest::touchEvent(m_form->windowHandle(), screen).press(0, at);
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(30);
        QTest::touchEvent(m_form->windowHandle(), screen).move(0, at + QPoint(i % 2, 1));
    }
    QTest::touchEvent(m_form->windowHandle(), screen).release(0, at);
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
    auto *two = m_form->findChild<CellLabel *>(cellName(Side::Left, 2));
    const QPointF at(28, 28);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        QMouseEvent press(type, at, at, two->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {}, source);
        QSignalSpy presses(two, &CellLabel::activated);
        QApplication::sendEvent(two, &press);
        QCOMPARE(presses.count(), counts ? 1 : 0);
    }
}

void TouchTest::okButtonAndMenuWorkByTouch()
{
    static QPointingDevice *const screen = QTest::createTouchDevice();
    m_form->ShowAbout();
    auto *panel = m_form->findChild<QGroupBox *>("GroupBox1");
    auto *ok = m_form->findChild<QPushButton *>("Button1");
    QVERIFY(panel->isVisible());
    tap(screen, ok->mapTo(m_form.get(), ok->rect().center()));
    QTRY_VERIFY(!panel->isVisible());

    // "Файл" → "Новая игра", both by touch.
    m_form->NumberClick(Side::Left, 2);
    QMenuBar *bar = m_form->menuBar();
    auto *file = m_form->findChild<QMenu *>("MenuItem1");
    tap(screen, bar->mapTo(m_form.get(), bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY(file->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(file));
    auto *newGame = m_form->findChild<QAction *>("MenuItem2");
    const QPoint entry = file->actionGeometry(newGame).center();
    QTest::touchEvent(file->windowHandle(), screen).press(0, entry);
    QTest::touchEvent(file->windowHandle(), screen).release(0, entry);
    QTRY_COMPARE(counter(Side::Left), QString());
}

void TouchTest::aTouchWhileAMenuIsOpenCountsNothing_data() { addDevices(); }

void TouchTest::aTouchWhileAMenuIsOpenCountsNothing()
{
    QFETCH(QPointingDevice *, device);
    // As with a mouse click: the tap outside the open menu closes it, nothing more.
    QMenuBar *bar = m_form->menuBar();
    auto *file = m_form->findChild<QMenu *>("MenuItem1");
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(m_form.get(), bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY(file->isVisible());
    tap(device, cellPoint(Side::Left, 2));
    QCOMPARE(counter(Side::Left), QString());
    if (file->isVisible())
        file->close();
    tap(device, cellPoint(Side::Left, 2));
    QCOMPARE(counter(Side::Left), QStringLiteral("2"));
}

QTEST_MAIN(TouchTest)
#include "touch_test.moc"
