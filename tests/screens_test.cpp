// A teacher's laptop drives the whiteboard as a second, extended screen. The
// window opens on the screen that holds the mouse pointer, centred on it at
// its real place; the full screen and F11 fill the screen the window is on.
// Runs once with the laptop as the primary screen on the left, and once with
// it as the primary screen on the right of the board (see CMakeLists.txt).
// (The offscreen platform orders its screens by name: "Laptop" comes first
// and is the primary screen.)

#include "window_driver.h"

#include "geometry.h"

#include "screen_choice.h"
#include "screen_scale.h"

#include <QCursor>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <qpa/qplatformnativeinterface.h>

using namespace testing_window;

Q_DECLARE_METATYPE(QScreen *)

namespace {

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    qFatal("no screen %s", qPrintable(name));
}

// Where the designed window stands centred on the screen's available area.
QPoint centredOn(const QScreen *screen, QSize window)
{
    const QRect area = screen->availableGeometry();
    return area.topLeft() + ui::centredTopLeft(area.size(), window);
}

// The largest scale at which the designed window fits the screen.
qreal fitOn(const QScreen *screen, QSize window)
{
    const QSizeF device = QSizeF(screen->size()) * screen->devicePixelRatio();
    return std::max(1.0, std::min(device.width() / window.width(), device.height() / window.height()));
}

// The offscreen platform's screens, which it changes while the program runs
// as a desktop does when a screen is plugged in or unplugged.
QJsonObject screenConfiguration()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto get = reinterpret_cast<QJsonObject (*)(QPlatformNativeInterface *)>(
        native->nativeResourceForIntegration("configuration"));
    return get(native);
}

void setScreenConfiguration(const QJsonObject &configuration)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto set = reinterpret_cast<void (*)(QJsonObject, QPlatformNativeInterface *)>(
        native->nativeResourceForIntegration("setConfiguration"));
    set(configuration, native);
}

}  // namespace

class ScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOpensCentredOnTheScreenOfThePointer_data();
    void windowOpensCentredOnTheScreenOfThePointer();
    void aScreenChosenByNumberIsUsed_data();
    void aScreenChosenByNumberIsUsed();
    void numbersOfNoScreenChooseNone_data();
    void numbersOfNoScreenChooseNone();
    void fullScreenFillsItsScreenAlone_data();
    void fullScreenFillsItsScreenAlone();
    void f11FillsTheScreenTheWindowIsOn_data();
    void f11FillsTheScreenTheWindowIsOn();
    void aBoardUnpluggedWhileFilledComesBackAtItsOwnScale();
    void restoresWhileABoardIsAwayLeaveOneWatcherThatGoesWithIt();
    void screensAreListedWithTheirSizes();

private:
    static void addScreens();
    QSize designed;
};

void ScreensTest::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("Laptop"));
    TForm1 form;
    designed = form.size();
}

void ScreensTest::addScreens()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("laptop") << QStringLiteral("Laptop");
    QTest::newRow("board") << QStringLiteral("Whiteboard");
}

void ScreensTest::windowOpensCentredOnTheScreenOfThePointer_data() { addScreens(); }

void ScreensTest::windowOpensCentredOnTheScreenOfThePointer()
{
    QFETCH(QString, screen);
    QScreen *target = screenNamed(screen);
    QCursor::setPos(target->geometry().topLeft() + QPoint(10, 10));
    QCOMPARE(ui::screenUnderPointer(), target);

    Window w;
    QCOMPARE(w->screen(), target);
    QCOMPARE(w->pos(), centredOn(target, w->size()));
    QVERIFY(target->geometry().contains(w->geometry()));
    // Clicks reach it there.
    w.click(Side::Right, 2);
    QCOMPARE(w.counter(Side::Right), QStringLiteral("2"));
}

void ScreensTest::aScreenChosenByNumberIsUsed_data()
{
    // The laptop is the first screen whichever side it stands on.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("screen");
    QTest::newRow("1: laptop") << QStringLiteral("1") << QStringLiteral("Laptop");
    QTest::newRow("2: board") << QStringLiteral("2") << QStringLiteral("Whiteboard");
}

void ScreensTest::aScreenChosenByNumberIsUsed()
{
    QFETCH(QString, number);
    QFETCH(QString, screen);
    QScreen *target = screenNamed(screen);
    // The pointer on the other screen: --screen N wins over it.
    for (QScreen *other : QGuiApplication::screens()) {
        if (other != target)
            QCursor::setPos(other->geometry().center());
    }
    QVERIFY(ui::screenUnderPointer() != target);
    // As the program opens with --screen N.
    QScreen *chosen = ui::screenNumbered(number);
    QVERIFY(chosen);
    TForm1 form;
    form.fit().centreOn(chosen);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.screen(), target);
    QCOMPARE(form.pos(), centredOn(target, form.size()));
}

void ScreensTest::numbersOfNoScreenChooseNone_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("0") << QStringLiteral("0");
    QTest::newRow("past the last") << QStringLiteral("3");
    QTest::newRow("a word") << QStringLiteral("two");
    QTest::newRow("empty") << QString();
}

void ScreensTest::numbersOfNoScreenChooseNone()
{
    QFETCH(QString, number);
    QCOMPARE(ui::screenNumbered(number), nullptr);
}

void ScreensTest::fullScreenFillsItsScreenAlone_data() { addScreens(); }

void ScreensTest::fullScreenFillsItsScreenAlone()
{
    QFETCH(QString, screen);
    QScreen *target = screenNamed(screen);
    QScreen *other = QGuiApplication::screens().at(QGuiApplication::screens().indexOf(target) == 0 ? 1 : 0);
    {
        Window w(Opening::FullScreen, target);
        QCOMPARE(w->screen(), target);
        QCOMPARE(w->geometry(), target->geometry());
        QVERIFY2(qAbs(w->devicePixelRatio() - fitOn(target, designed)) < 1e-3,
                 qPrintable(QString::number(w->devicePixelRatio())));
        // The other screen keeps its own scale.
        QCOMPARE(other->devicePixelRatio(), 1.0);
        w.click(Side::Left, 2);
        QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));
        QCOMPARE(w.pixel(w.shown(), cellRectOf(Side::Left, 2).topLeft()), colour(layout::CellColor));
    }
    // Closed, the screen is back at its own scale for whatever comes after.
    QCOMPARE(target->devicePixelRatio(), 1.0);
}

void ScreensTest::f11FillsTheScreenTheWindowIsOn_data() { addScreens(); }

void ScreensTest::f11FillsTheScreenTheWindowIsOn()
{
    QFETCH(QString, screen);
    QScreen *target = screenNamed(screen);
    QCursor::setPos(target->geometry().center());
    Window w;
    QCOMPARE(w->screen(), target);
    w.key(Qt::Key_F11);
    QTRY_VERIFY(w->fit().fillsScreen());
    w.waitUntilShown();
    QCOMPARE(w->screen(), target);
    QCOMPARE(w->geometry(), target->geometry());
    QVERIFY(qAbs(w->devicePixelRatio() - fitOn(target, designed)) < 1e-3);

    w.key(Qt::Key_F11);
    QTRY_VERIFY(!w->fit().fillsScreen());
    w.waitUntilShown();
    QCOMPARE(w->screen(), target);
    QCOMPARE(w->size(), designed);
    QCOMPARE(w->pos(), centredOn(target, designed));
    QCOMPARE(w->devicePixelRatio(), 1.0);
}

void ScreensTest::aBoardUnpluggedWhileFilledComesBackAtItsOwnScale()
{
    const QJsonObject both = screenConfiguration();
    QJsonObject laptopAlone = both;
    QJsonArray screens;
    for (const QJsonValue &screen : both[QStringLiteral("screens")].toArray()) {
        if (screen[QStringLiteral("name")] == QStringLiteral("Laptop"))
            screens.append(screen);
    }
    laptopAlone[QStringLiteral("screens")] = screens;
    // Every screen back for the tests after this one, whatever fails here.
    const auto plugBackIn = qScopeGuard([&both] { setScreenConfiguration(both); });
    QScreen *laptop = screenNamed(QStringLiteral("Laptop"));
    {
        Window w(Opening::FullScreen, screenNamed(QStringLiteral("Whiteboard")));
        setScreenConfiguration(laptopAlone);
        // The game goes on on the screen that is left, filling that one.
        QTRY_COMPARE(w->screen(), laptop);
        QTRY_COMPARE(w->geometry(), laptop->geometry());
        w.waitUntilShown();
        // The new native window is full screen as the widget is, not framed.
        QVERIFY(w->windowHandle()->windowStates().testFlag(Qt::WindowFullScreen));
        QVERIFY2(qAbs(w->devicePixelRatio() - fitOn(laptop, designed)) < 1e-3,
                 qPrintable(QString::number(w->devicePixelRatio())));
        w.click(Side::Left, 2);
        QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));

        // Plugged in again, the board is drawn at its own scale.
        setScreenConfiguration(both);
        QCOMPARE(screenNamed(QStringLiteral("Whiteboard"))->devicePixelRatio(), 1.0);
    }
    QCOMPARE(laptop->devicePixelRatio(), 1.0);
    QCOMPARE(screenNamed(QStringLiteral("Whiteboard"))->devicePixelRatio(), 1.0);
}

namespace {

// What waits in the application for an unplugged board to come back.
qsizetype watchers()
{
    const QObjectList children = qApp->children();
    return std::count_if(children.begin(), children.end(),
                         [](const QObject *o) { return o->metaObject() == &QObject::staticMetaObject; });
}

}  // namespace

void ScreensTest::restoresWhileABoardIsAwayLeaveOneWatcherThatGoesWithIt()
{
    const QJsonObject both = screenConfiguration();
    QJsonObject laptopAlone = both;
    QJsonArray screens;
    for (const QJsonValue &screen : both[QStringLiteral("screens")].toArray()) {
        if (screen[QStringLiteral("name")] == QStringLiteral("Laptop"))
            screens.append(screen);
    }
    laptopAlone[QStringLiteral("screens")] = screens;
    const auto plugBackIn = qScopeGuard([&both] { setScreenConfiguration(both); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype before = watchers();

    // Filled twice, then unplugged: every fill and restore while the board
    // is away is one more try, and the board comes back but once.
    const ui::ScreenScale first = ui::ScreenScale::fit(screenNamed(QStringLiteral("Whiteboard")), designed);
    const ui::ScreenScale second = ui::ScreenScale::fit(screenNamed(QStringLiteral("Whiteboard")), designed);
    setScreenConfiguration(laptopAlone);
    for (int tries = 0; tries < 3; ++tries) {
        second.restore();
        first.restore();
    }
    QCOMPARE(watchers() - before, 1);

    // Back, at the scale it had before the first fill, and nothing left waiting.
    setScreenConfiguration(both);
    QCOMPARE(screenNamed(QStringLiteral("Whiteboard"))->devicePixelRatio(), 1.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(watchers(), before);
}

void ScreensTest::screensAreListedWithTheirSizes()
{
    // What --screen answers for a screen that does not exist.
    const QString laptop = QGuiApplication::primaryScreen()->geometry().x() == 0
                               ? QStringLiteral("1: 1366 x 768 at 0, 0 (Laptop)")
                               : QStringLiteral("1: 1366 x 768 at 1920, 0 (Laptop)");
    const QString board = QGuiApplication::primaryScreen()->geometry().x() == 0
                              ? QStringLiteral("2: 1920 x 1080 at 1366, 0 (Whiteboard)")
                              : QStringLiteral("2: 1920 x 1080 at 0, 0 (Whiteboard)");
    QCOMPARE(ui::describeScreens(), laptop + QLatin1Char('\n') + board);
}

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
