// What a screen reader is told: whose number a cell is, whether it is found,
// the next one or out of play, and whose counter and banner it hears; and
// what it is told to say as the race goes: each number found, the results,
// the About panel's text.

#include "announcer.h"
#include "window_driver.h"

#include <QAccessible>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

// On Windows, Qt 6.8 and later tell UI Automation each message in an
// announcement event of the window; elsewhere a notification shows for it.
#if defined(Q_OS_WIN) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#define NUMBER_RACE_ANNOUNCEMENT_EVENTS 1
#include <QAccessibleAnnouncementEvent>
#endif

using namespace testing_window;

namespace {

QString told(QWidget *w, QAccessible::Text what)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(what) : QStringLiteral("<no interface>");
}

// What a screen reader speaks of its own accord: a notification that shows
// ("showing" over AT-SPI), read with its name, and the object that takes the
// focus. Orca says nothing for a label's changed name or text.
struct Spoken {
    QAccessible::Event event;
    QAccessible::Role role;
    QString name;

    friend bool operator==(const Spoken &, const Spoken &) = default;
};

QDebug operator<<(QDebug d, const Spoken &s)
{
    return d << s.event << s.role << s.name;
}

char *toString(const std::vector<Spoken> &all)
{
    QString text;
    QDebug d(&text);
    for (const Spoken &s : all)
        d << s << "\n";
    return qstrdup(qPrintable(text));
}

std::vector<Spoken> heard;
std::vector<QObject *> heardFrom;  // the object behind each of them
std::vector<qint64> heardAt;       // and when, in ms of `testTime`
// The time as the tests tell it, in ms: moved on by a CountClock alone, and
// never back, for a timer may run across a Listening's start.
qint64 testTime = 0;
// Notifications whose name changed after they had shown: a screen reader
// that reads one late would say the later text.
std::vector<QString> renamedAfterShowing;

// Every event told, of any object: (event, object name).
std::vector<std::pair<QAccessible::Event, QString>> told_;

void listen(QAccessibleEvent *event)
{
    told_.emplace_back(event->type(), event->object() ? event->object()->objectName() : QString());
#ifdef NUMBER_RACE_ANNOUNCEMENT_EVENTS
    if (event->type() == QAccessible::Announcement) {
        QAccessibleInterface *iface = event->accessibleInterface();
        heard.push_back({event->type(), iface ? iface->role() : QAccessible::NoRole,
                         static_cast<QAccessibleAnnouncementEvent *>(event)->message()});
        heardFrom.push_back(event->object());
        heardAt.push_back(testTime);
        return;
    }
#endif
    if (event->type() == QAccessible::NameChanged) {
        QObject *object = event->object();
        if (std::find(heardFrom.begin(), heardFrom.end(), object) != heardFrom.end())
            renamedAfterShowing.push_back(object->objectName());
        return;
    }
    const bool shows = event->type() == QAccessible::ObjectShow;
    if (!shows && event->type() != QAccessible::Focus)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    // The menus speak for themselves: what counts here is what the game says.
    if (!iface || (shows && iface->role() != QAccessible::Notification) || iface->role() == QAccessible::MenuItem)
        return;
    heard.push_back({event->type(), iface->role(), iface->text(QAccessible::Name)});
    heardFrom.push_back(iface->object());
    heardAt.push_back(testTime);
}

// Listens from now until the end of the scope.
class Listening
{
public:
    Listening()
    {
        heard.clear();
        heardFrom.clear();
        heardAt.clear();
        renamedAfterShowing.clear();
        told_.clear();
        QAccessible::installUpdateHandler(listen);
        // As a screen reader does on the desktop: Qt sends no events until one listens.
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
        else
            qFatal("this platform has no accessibility");
    }
    ~Listening() { QAccessible::installUpdateHandler(nullptr); }
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;

    std::vector<Spoken> take()
    {
        heardFrom.clear();
        heardAt.clear();
        return std::exchange(heard, {});
    }
};

// The announcer's spacing of counts on a clock of the test's own, so that
// what is said does not hang on how fast the machine runs the test: its
// timers never run out by themselves, and advance() moves the time on,
// running each out as its interval ends, in the order they end.
class CountClock
{
public:
    explicit CountClock(Announcer *announcer)
        : m_timers(announcer->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
    {
        if (m_timers.size() != Announcer::Counts)
            qFatal("the announcer has %d timers, not one a count", int(m_timers.size()));
        // A day: no test runs that long. The notifications stay as long, so
        // that a test may still ask one what it said however slowly it ran
        // (the objects were gone after ten seconds of the machine's time).
        announcer->setCountInterval(std::chrono::hours(24));
        announcer->setLifetime(std::chrono::hours(24));
        m_startedAt.fill(Stopped);
        for (qsizetype i = 0; i < m_timers.size(); ++i) {
            QTimer *timer = m_timers[i];
            if (timer->isActive())
                qFatal("a count's interval runs already: the clock must come first");
            // Every start, a restart too, runs from the test's time of it.
            m_notifiers.push_back(timer->bindableActive().addNotifier(
                [this, i, timer] { m_startedAt[std::size_t(i)] = timer->isActive() ? testTime : Stopped; }));
        }
    }

    void advance(std::chrono::milliseconds by)
    {
        const qint64 until = testTime + by.count();
        for (;;) {
            std::size_t due = m_startedAt.size();
            for (std::size_t i = 0; i < m_startedAt.size(); ++i) {
                if (m_startedAt[i] != Stopped && m_startedAt[i] + Interval <= until
                    && (due == m_startedAt.size() || m_startedAt[i] < m_startedAt[due]))
                    due = i;
            }
            if (due == m_startedAt.size())
                break;
            testTime = m_startedAt[due] + Interval;
            // What the event loop hands a timer that ran out.
            QTimerEvent event(m_timers[qsizetype(due)]->timerId());
            QCoreApplication::sendEvent(m_timers[qsizetype(due)], &event);
        }
        testTime = until;
        // Whatever that posted, as a turn of the event loop would.
        QCoreApplication::processEvents();
    }

private:
    static constexpr qint64 Stopped = -1;
    static constexpr qint64 Interval = Announcer::CountInterval.count();
    const QList<QTimer *> m_timers;
    std::array<qint64, Announcer::Counts> m_startedAt{};
    std::vector<QPropertyNotifier> m_notifiers;
};

Spoken notification(const QString &name)
{
#ifdef NUMBER_RACE_ANNOUNCEMENT_EVENTS
    return {QAccessible::Announcement, QAccessible::Window, name};
#else
    return {QAccessible::ObjectShow, QAccessible::Notification, name};
#endif
}

Spoken notification(const char *name)
{
    return notification(QString::fromUtf8(name));
}

}  // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void cellsSayWhoseNumberAndItsState();
    void eachBoardIsAGroupOfItsCells_data();
    void eachBoardIsAGroupOfItsCells();
    void aPointIsFoundThroughItsBoard_data();
    void aPointIsFoundThroughItsBoard();
    void countersAndBannersSayWhose();
    void aboutPanelTakesTheFocusToItsButton();
    void aboutPanelClosesByKey_data();
    void aboutPanelClosesByKey();
    void notificationsAreWhatTheRaceAnnounces();
    void everyCountedTouchIsAnnouncedWithWhoseAndWhich();
    void winAnnouncesBothResultsAfterTheLastNumber_data();
    void winAnnouncesBothResultsAfterTheLastNumber();
    void aboutPanelIsReadWhenItOpens();
    void aTouchTellsOnlyWhatAScreenReaderNeeds();
    void aFastRaceIsHeardAsEachPlayersNewestCountAndBothResults();
    void levelMenuSaysTheLevelInForce_data();
    void levelMenuSaysTheLevelInForce();
};

void AccessibilityTest::cellsSayWhoseNumberAndItsState()
{
    Window w;
    w.play(Side::Left, 2, 16);
    struct Case {
        Side side;
        int n;
        const char *name;
        const char *description;
    };
    for (const Case &c : {Case{Side::Left, 16, "Игрок 1: 16", "найдено"},
                          Case{Side::Left, 17, "Игрок 1: 17", "следующее"},
                          Case{Side::Left, 18, "Игрок 1: 18", ""},
                          Case{Side::Right, 2, "Игрок 2: 2", "следующее"}}) {
        QWidget *cell = w.control(cellName(c.side, c.n));
        QCOMPARE(told(cell, QAccessible::Name), QString::fromUtf8(c.name));
        QCOMPARE(told(cell, QAccessible::Description), QString::fromUtf8(c.description));
    }

    w.play(Side::Left, 17, 50);
    QWidget *lost = w.control(cellName(Side::Right, 50));
    QCOMPARE(told(lost, QAccessible::Description), QStringLiteral("недоступно"));
    QVERIFY(QAccessible::queryAccessibleInterface(lost)->state().disabled);
    QCOMPARE(told(w.control(cellName(Side::Left, 50)), QAccessible::Description), QStringLiteral("найдено"));
}

void AccessibilityTest::eachBoardIsAGroupOfItsCells_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("player");
    QTest::newRow("left") << Side::Left << QStringLiteral("Поле игрока 1") << QStringLiteral("Игрок 1");
    QTest::newRow("right") << Side::Right << QStringLiteral("Поле игрока 2") << QStringLiteral("Игрок 2");
}

void AccessibilityTest::eachBoardIsAGroupOfItsCells()
{
    QFETCH(Side, side);
    QFETCH(QString, name);
    QFETCH(QString, player);
    Window w;
    QAccessibleInterface *client = QAccessible::queryAccessibleInterface(w.client());
    QAccessibleInterface *board = nullptr;
    for (int i = 0; i < client->childCount(); ++i) {
        if (client->child(i)->text(QAccessible::Name) == name) {
            QVERIFY2(!board, "two boards of the same name");
            board = client->child(i);
        }
    }
    QVERIFY(board);
    QCOMPARE(board->role(), QAccessible::Grouping);
    // Its player's 49 cells and nothing else, each of them once.
    QCOMPARE(board->childCount(), race::NumberCount);
    QSet<QString> names;
    for (int i = 0; i < board->childCount(); ++i) {
        QAccessibleInterface *cell = board->child(i);
        QCOMPARE(cell->role(), QAccessible::StaticText);
        QCOMPARE(cell->parent()->object(), board->object());
        names.insert(cell->text(QAccessible::Name));
    }
    for (int n = race::FirstNumber; n <= race::LastNumber; ++n)
        QVERIFY(names.contains(QStringLiteral("%1: %2").arg(player).arg(n)));
    // Where the cells are drawn, the board is.
    const QRect cells = ui::boardRect(side).translated(w.client()->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(board->rect(), cells);
    QVERIFY(client->indexOfChild(QAccessible::queryAccessibleInterface(w.control(cellName(side, 2)))) < 0);
}

void AccessibilityTest::aPointIsFoundThroughItsBoard_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("found");
    const QRect three = cellRectOf(Side::Left, 3);
    QTest::newRow("left 17") << centreOf(Side::Left, 17) << "Board1" << "Ll17";
    QTest::newRow("left 3, last pixel") << three.bottomRight() << "Board1" << "Ll3";
    QTest::newRow("right 50") << centreOf(Side::Right, 50) << "Board2" << "Lr50";
    QTest::newRow("right 2, first pixel") << cellRectOf(Side::Right, 2).topLeft() << "Board2"
                                          << "Lr2";
    // The 1 px gap between cells is the board's own.
    QTest::newRow("gap") << QPoint(three.left() - 1, three.center().y()) << "Board1" << "Board1";
    QTest::newRow("between the boards") << QPoint(470, 300) << "" << "Client";
}

void AccessibilityTest::aPointIsFoundThroughItsBoard()
{
    QFETCH(QPoint, at);
    QFETCH(QString, board);
    QFETCH(QString, found);
    Window w;
    // As a screen reader asks from the window down, one level at a time.
    const QPoint global = w.client()->mapToGlobal(at);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.get());
    QStringList path;
    while (QAccessibleInterface *child = iface->childAt(global.x(), global.y())) {
        iface = child;
        path << iface->object()->objectName();
    }
    QCOMPARE(path.constLast(), found);
    if (!board.isEmpty())
        QCOMPARE(path.at(path.size() - (found == board ? 1 : 2)), board);
    else
        QVERIFY(!path.contains("Board1") && !path.contains("Board2"));
}

void AccessibilityTest::countersAndBannersSayWhose()
{
    Window w;
    QCOMPARE(told(w.control("L1"), QAccessible::Name), QStringLiteral("Игрок 1: ещё ничего не найдено"));
    w.play(Side::Right, 2, 50);
    QCOMPARE(told(w.control("L2"), QAccessible::Name), QStringLiteral("Игрок 2: найдено до 50"));
    QCOMPARE(told(w.control("Label2"), QAccessible::Name), QStringLiteral("Игрок 2: Вы выиграли"));
    QCOMPARE(told(w.control("Label1"), QAccessible::Name), QStringLiteral("Игрок 1: Вы проиграли"));
    w.newGame();
    QCOMPARE(told(w.control("L2"), QAccessible::Name), QStringLiteral("Игрок 2: ещё ничего не найдено"));
}

void AccessibilityTest::aboutPanelTakesTheFocusToItsButton()
{
    Window w;
    w.about();
    auto *ok = w.control<QPushButton>("Button1");
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    QCOMPARE(told(ok, QAccessible::Name), QStringLiteral("OK"));
    QTest::keyClick(ok, Qt::Key_Space);
    QVERIFY(!w.control("GroupBox1")->isVisible());
}

void AccessibilityTest::aboutPanelClosesByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void AccessibilityTest::aboutPanelClosesByKey()
{
    QFETCH(int, key);
    Window w;
    w.play(Side::Left, 2, 5);
    w.about();
    QTRY_COMPARE(QApplication::focusWidget(), w.control("Button1"));
    // Through the window, to whatever has the focus.
    QTest::keyClick(w->windowHandle(), Qt::Key(key));
    QVERIFY(!w.control("GroupBox1")->isVisible());
    QCOMPARE(w.counter(Side::Left), QStringLiteral("5"));
    // No hidden button keeps the focus.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    // With the panel closed the key does nothing more.
    QTest::keyClick(w->windowHandle(), Qt::Key(key));
    QVERIFY(!w.control("GroupBox1")->isVisible());
    QCOMPARE(w.counter(Side::Left), QStringLiteral("5"));
}

void AccessibilityTest::notificationsAreWhatTheRaceAnnounces()
{
    Window w;
#ifdef NUMBER_RACE_ANNOUNCEMENT_EVENTS
    // The window announces each message, and no notification shows for it.
    Listening listening;
    w.click(Side::Left, 2);
    w.click(Side::Right, 2);
    QCOMPARE(listening.take(), (std::vector<Spoken>{notification("Игрок 1: 2"), notification("Игрок 2: 2")}));
    QCOMPARE(w.control("Voices")->children().size(), 0);
    return;
#endif
    w.click(Side::Left, 2);
    w.click(Side::Right, 2);
    // The announcer's notifications speak, each its own message; the banners
    // are read like any label.
    QWidget *voices = w.control("Voices");
    QAccessibleInterface *client = QAccessible::queryAccessibleInterface(w.client());
    // Found in the tree like every other control, and never in a touch's way.
    QVERIFY(client->indexOfChild(QAccessible::queryAccessibleInterface(voices)) >= 0);
    QStringList names;
    for (QWidget *voice : std::initializer_list<QWidget *>{voices, w.control("Announcement1"), w.control("Announcement2")}) {
        QVERIFY(voice->isVisible());
        QVERIFY(voice->size().isEmpty());
        QVERIFY(voice->testAttribute(Qt::WA_TransparentForMouseEvents));
        if (voice == voices)
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(voice);
        QVERIFY(iface && iface->role() == QAccessible::Notification);
        QCOMPARE(iface->parent()->object(), voices);
        names << iface->text(QAccessible::Name);
    }
    QCOMPARE(names, QStringList({QStringLiteral("Игрок 1: 2"), QStringLiteral("Игрок 2: 2")}));
    QCOMPARE(voices->children().size(), 2);
    for (const char *name : {"Label1", "Label2"})
        QCOMPARE(QAccessible::queryAccessibleInterface(w.control(name))->role(), QAccessible::StaticText);
    QCOMPARE(told(w.control("GroupBox1"), QAccessible::Name), QStringLiteral("О программе"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.control("Ll17"))->role(), QAccessible::StaticText);
}

void AccessibilityTest::everyCountedTouchIsAnnouncedWithWhoseAndWhich()
{
    Window w;
    Listening listening;
    CountClock clock(w->findChild<Announcer *>("Announcer"));
    constexpr auto interval = Announcer::CountInterval;
    w.play(Side::Left, 2, 3);
    w.click(centreOf(Side::Left, 3));   // found already
    w.click(centreOf(Side::Right, 5));  // not the next one
    w.click(Side::Right, 2);
    w.click(QPoint(10, 300));           // the bare window
    // Each player's first count at once, the newer one once the first had its time.
    QCOMPARE(listening.take(), (std::vector<Spoken>{notification("Игрок 1: 2"), notification("Игрок 2: 2")}));
    clock.advance(3 * interval);
    QCOMPARE(listening.take(), std::vector<Spoken>{notification("Игрок 1: 3")});

    // A new game and a level say nothing: only touches and results are news.
    // The count still waiting from the old game is never said.
    w.play(Side::Left, 4, 5);
    w.newGame();
    w.chooseLevel(Level::Hard);
    clock.advance(3 * interval);
    QCOMPARE(listening.take(), std::vector<Spoken>{notification("Игрок 1: 4")});
    // And the new game's first count is said at once.
    w.click(Side::Left, 2);
    QCOMPARE(listening.take(), std::vector<Spoken>{notification("Игрок 1: 2")});
}

void AccessibilityTest::winAnnouncesBothResultsAfterTheLastNumber_data()
{
    QTest::addColumn<Side>("winner");
    QTest::newRow("left wins") << Side::Left;
    QTest::newRow("right wins") << Side::Right;
}

void AccessibilityTest::winAnnouncesBothResultsAfterTheLastNumber()
{
    QFETCH(Side, winner);
    Window w;
    CountClock clock(w->findChild<Announcer *>("Announcer"));
    const Side loser = race::otherSide(winner);
    // The loser's 2 to 7 from 1 s, a number every 2 s, and one wrong touch;
    // the winner's 2 to 50 from 4 s, one every 1.5 s: 50 at 76 s, 75 s after
    // the race began.
    w.playAt(loser, 2, 7, std::chrono::milliseconds(1'000), std::chrono::milliseconds(2'000));
    w.clickAt(loser, 9, std::chrono::milliseconds(3'000));
    w.playAt(winner, 2, 49, std::chrono::milliseconds(4'000), std::chrono::milliseconds(1'500));
    // Every count said that was still waiting: the win comes a while later.
    clock.advance(3 * Announcer::CountInterval);
    Listening listening;
    w.clickAt(winner, 50, std::chrono::milliseconds(76'000));
    const bool left = winner == Side::Left;
    const std::vector<Spoken> expected{
        notification(left ? "Игрок 1: 50" : "Игрок 2: 50"),
        notification(left ? "Игрок 1: Вы выиграли" : "Игрок 1: Вы проиграли"),
        notification(left ? "Игрок 2: Вы проиграли" : "Игрок 2: Вы выиграли"),
        // Then what the race came to, as the strip below the boards shows it.
        notification(left ? "Время забега: 1:15. Игрок 1: найдено до 50, неверных касаний: 0. "
                            "Игрок 2: найдено до 7, неверных касаний: 1. Счёт урока: 1 : 0."
                          : "Время забега: 1:15. Игрок 1: найдено до 7, неверных касаний: 1. "
                            "Игрок 2: найдено до 50, неверных касаний: 0. Счёт урока: 0 : 1."),
    };
    QCOMPARE(listening.take(), expected);

    // The loser plays on and is still heard; the results are not repeated.
    w.clickAt(loser, 8, std::chrono::milliseconds(80'000));
    QCOMPARE(listening.take(),
             std::vector<Spoken>{notification(left ? "Игрок 2: 8" : "Игрок 1: 8")});
}

void AccessibilityTest::aTouchTellsOnlyWhatAScreenReaderNeeds()
{
    Window w;
    CountClock clock(w->findChild<Announcer *>("Announcer"));
    w.play(Side::Left, 2, 16);
    clock.advance(std::chrono::milliseconds(2100));  // 2 said, 16 a second later, and the next one due at once
    Listening listening;
    w.click(Side::Left, 17);
    // The count, said, and the counter's new name; the cells that changed
    // say so when read, without telling every listener at every touch.
    using Told = std::vector<std::pair<QAccessible::Event, QString>>;
#ifdef NUMBER_RACE_ANNOUNCEMENT_EVENTS
    const auto said = std::pair{QAccessible::Announcement, QStringLiteral("Form1")};
#else
    const auto said = std::pair{QAccessible::ObjectShow, QStringLiteral("Announcement3")};
#endif
    QCOMPARE(told_, (Told{said, {QAccessible::NameChanged, QStringLiteral("L1")}}));
    QCOMPARE(told(w.control("Ll17"), QAccessible::Description), QStringLiteral("найдено"));
    QCOMPARE(told(w.control("Ll18"), QAccessible::Description), QStringLiteral("следующее"));
    QCOMPARE(told(w.control("Ll19"), QAccessible::Description), QString());
    told_.clear();
    // A wrong number tells nothing at all.
    w.click(Side::Left, 30);
    QCOMPARE(told_, Told{});
}

void AccessibilityTest::aboutPanelIsReadWhenItOpens()
{
    Window w;
    Listening listening;
    // Orca speaks the focused button with the panel around it: its name and
    // every text inside it that labels nothing (Orca skips labels that do).
    const std::vector<Spoken> expected{{QAccessible::Focus, QAccessible::Button, QStringLiteral("OK")}};
    // Closed, the focus goes back to the window: a hidden button would
    // still be "where the screen reader is". Told as the window takes the
    // focus and as it lets it go again; a screen reader says it once.
    const Spoken window{QAccessible::Focus, QAccessible::Window, w->windowTitle()};
    const std::vector<Spoken> closed{window, window};
    // Every time: the second opening once left the focus where it was, unannounced.
    for (int opening = 1; opening <= 2; ++opening) {
        w.about();
        QTRY_COMPARE(QApplication::focusWidget(), w.control("Button1"));
        QCOMPARE(listening.take(), expected);
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        QVERIFY(!w.control("GroupBox1")->isVisible());
        // No hidden button keeps the focus.
    QCOMPARE(QApplication::focusWidget(), nullptr);
        QCOMPARE(listening.take(), closed);
    }

    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(w.control("Button1"))->parent();
    QCOMPARE(panel->object(), w.control("GroupBox1"));
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("О программе"));
    QStringList texts;
    std::function<void(QAccessibleInterface *)> collect = [&](QAccessibleInterface *parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface *child = parent->child(i);
            if (child->role() == QAccessible::StaticText && child->relations().isEmpty())
                texts << child->text(QAccessible::Name);
            collect(child);
        }
    };
    collect(panel);
    QCOMPARE(texts.size(), 3);
    QVERIFY(texts.first().contains(QStringLiteral("Программа предназначена для развития памяти")));
}

void AccessibilityTest::aFastRaceIsHeardAsEachPlayersNewestCountAndBothResults()
{
    Window w;
    Listening listening;
    CountClock clock(w->findChild<Announcer *>("Announcer"));
    // Both children at five touches a second for three seconds, the left one
    // far ahead and winning with the last touch. The presses carry the
    // test's time: the race takes 3 s from the left child's 2.
    const auto now = [] { return std::chrono::milliseconds(testTime); };
    w.playAt(Side::Left, 2, 35, now(), std::chrono::milliseconds(0));
    constexpr int Ticks = 15;
    qint64 winAt = 0;
    for (int tick = 0; tick < Ticks; ++tick) {
        clock.advance(std::chrono::milliseconds(200));
        w.clickAt(Side::Right, 2 + tick, now());
        if (tick == Ticks - 1)
            winAt = testTime;
        w.clickAt(Side::Left, 36 + tick, now());
    }
    // The results at once, after the newest counts, and last.
    const Spoken results = notification("Время забега: 0:03. Игрок 1: найдено до 50, неверных касаний: 0. "
                                        "Игрок 2: найдено до 16, неверных касаний: 0. Счёт урока: 1 : 0.");
    QVERIFY(heard.size() >= 3);
    QCOMPARE((std::vector<Spoken>(heard.end() - 3, heard.end())),
             (std::vector<Spoken>{notification("Игрок 1: Вы выиграли"), notification("Игрок 2: Вы проиграли"),
                                  results}));
    // Nothing more comes, late or twice.
    clock.advance(std::chrono::milliseconds(1500));
    const std::vector<QObject *> sources = heardFrom;
    const std::vector<qint64> times = heardAt;
    const std::vector<Spoken> all = listening.take();
    QCOMPARE(all.size(), times.size());
    QCOMPARE(std::count(all.begin(), all.end(), notification("Игрок 1: Вы выиграли")), 1);
    QCOMPARE(std::count(all.begin(), all.end(), notification("Игрок 2: Вы проиграли")), 1);
    QCOMPARE(std::count(all.begin(), all.end(), results), 1);
    QVERIFY(times[times.size() - 3] >= winAt);

    const std::size_t counts = all.size() - 3;
    for (std::size_t player = 0; player < 2; ++player) {
        const QString prefix = QStringLiteral("Игрок %1: ").arg(player + 1);
        std::vector<std::pair<qint64, int>> said;  // when, which number
        for (std::size_t i = 0; i < counts; ++i) {
            QVERIFY2(all[i].name.startsWith(QStringLiteral("Игрок ")), qPrintable(all[i].name));
            if (all[i].name.startsWith(prefix))
                said.emplace_back(times[i], all[i].name.mid(prefix.size()).toInt());
        }
        QVERIFY(said.size() >= 2);
        // The newest count last: the left one's 50, the right one's 16.
        QCOMPARE(said.back().second, player == 0 ? 50 : 2 + Ticks - 1);
        for (std::size_t i = 1; i < said.size(); ++i) {
            // Forward only, never one said before.
            QVERIFY(said[i].second > said[i - 1].second);
            // A second apart at least, but for the one said just before the results.
            if (said[i].first < winAt)
                QVERIFY2(said[i].first - said[i - 1].first >= Announcer::CountInterval.count() - 1,
                         qPrintable(QStringLiteral("%1 after %2 ms").arg(said[i].second)
                                        .arg(said[i].first - said[i - 1].first)));
        }
        // About one a second over the three and a half seconds, not fifteen.
        QVERIFY2(said.size() <= 6, qPrintable(QString::number(said.size())));
    }

    // Each message its own object, which still says what it said (an
    // announcement event carries its message, from the window).
#ifndef NUMBER_RACE_ANNOUNCEMENT_EVENTS
    for (std::size_t i = 0; i < sources.size(); ++i) {
        QCOMPARE(std::count(sources.begin(), sources.end(), sources[i]), 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(sources[i])->text(QAccessible::Name), all[i].name);
    }
#endif
    QCOMPARE(renamedAfterShowing, std::vector<QString>{});
}

void AccessibilityTest::levelMenuSaysTheLevelInForce_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("heard");
    QTest::newRow("very easy") << Level::VeryEasy << QStringLiteral("Уровень: Очень простой");
    QTest::newRow("easy") << Level::Easy << QStringLiteral("Уровень: Простой");
    QTest::newRow("hard") << Level::Hard << QStringLiteral("Уровень: Сложный");
}

void AccessibilityTest::levelMenuSaysTheLevelInForce()
{
    QFETCH(Level, level);
    QFETCH(QString, heard);
    Window w;
    // Its greyed entry is passed over by the arrow keys: the menu's name says it.
    if (level != Level::Easy)
        w.chooseLevel(level);
    // The entry as the screen reader meets it, among the entries of "Параметры".
    QAccessibleInterface *settings = QAccessible::queryAccessibleInterface(w.control<QMenu>("MenuItem4"));
    QAccessibleInterface *entry = settings->child(0);
    QVERIFY(entry);
    QCOMPARE(entry->role(), QAccessible::MenuItem);
    QCOMPARE(entry->text(QAccessible::Name), heard);
    QCOMPARE(entry->parent()->object(), settings->object());
    // Still the way into the levels.
    auto *levels = w.control<QMenu>("MenuItem5");
    QCOMPARE(entry->childCount(), 1);
    QCOMPARE(entry->child(0)->object(), levels);
    QCOMPARE(entry->child(0)->childCount(), 3);
    // What is drawn stays as designed.
    QCOMPARE(levels->menuAction()->text(), QStringLiteral("Уровень"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
