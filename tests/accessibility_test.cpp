// What a screen reader is told: whose number a cell is, whether it is found,
// the next one or out of play, and whose counter and banner it hears; and
// what it is told to say as the race goes: each number found, the results,
// the About panel's text.

#include "window_driver.h"

#include <QAccessible>
#include <QPushButton>

#include <functional>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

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

void listen(QAccessibleEvent *event)
{
    const bool shows = event->type() == QAccessible::ObjectShow;
    if (!shows && event->type() != QAccessible::Focus)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    // The menus speak for themselves: what counts here is what the game says.
    if (!iface || (shows && iface->role() != QAccessible::Notification) || iface->role() == QAccessible::MenuItem)
        return;
    heard.push_back({event->type(), iface->role(), iface->text(QAccessible::Name)});
}

// Listens from now until the end of the scope.
class Listening
{
public:
    Listening()
    {
        heard.clear();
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

    std::vector<Spoken> take() { return std::exchange(heard, {}); }
};

Spoken notification(const char *name)
{
    return {QAccessible::ObjectShow, QAccessible::Notification, QString::fromUtf8(name)};
}

}  // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void cellsSayWhoseNumberAndItsState();
    void countersAndBannersSayWhose();
    void aboutPanelTakesTheFocusToItsButton();
    void aboutPanelClosesByKey_data();
    void aboutPanelClosesByKey();
    void notificationsAreWhatTheRaceAnnounces();
    void everyCountedTouchIsAnnouncedWithWhoseAndWhich();
    void winAnnouncesBothResultsAfterTheLastNumber_data();
    void winAnnouncesBothResultsAfterTheLastNumber();
    void aboutPanelIsReadWhenItOpens();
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
    // With the panel closed the key does nothing more.
    QTest::keyClick(w->windowHandle(), Qt::Key(key));
    QVERIFY(!w.control("GroupBox1")->isVisible());
    QCOMPARE(w.counter(Side::Left), QStringLiteral("5"));
}

void AccessibilityTest::notificationsAreWhatTheRaceAnnounces()
{
    Window w;
    for (const char *name : {"Label1", "Label2", "Announcer"}) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.control(name));
        QVERIFY2(iface && iface->role() == QAccessible::Notification, name);
    }
    // Found in the tree like every other control, and never in a touch's way.
    QAccessibleInterface *client = QAccessible::queryAccessibleInterface(w.client());
    QVERIFY(client->indexOfChild(QAccessible::queryAccessibleInterface(w.control("Announcer"))) >= 0);
    QVERIFY(w.control("Announcer")->size().isEmpty());
    QCOMPARE(told(w.control("GroupBox1"), QAccessible::Name), QStringLiteral("О программе"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.control("Ll17"))->role(), QAccessible::StaticText);
}

void AccessibilityTest::everyCountedTouchIsAnnouncedWithWhoseAndWhich()
{
    Window w;
    Listening listening;
    w.play(Side::Left, 2, 3);
    w.click(centreOf(Side::Left, 3));   // found already
    w.click(centreOf(Side::Right, 5));  // not the next one
    w.click(Side::Right, 2);
    w.click(QPoint(10, 300));           // the bare window
    const std::vector<Spoken> expected{notification("Игрок 1: 2"), notification("Игрок 1: 3"),
                                       notification("Игрок 2: 2")};
    QCOMPARE(listening.take(), expected);

    // A new game and a level say nothing: only touches and results are news.
    w.newGame();
    w.chooseLevel(Level::Hard);
    QCOMPARE(listening.take(), std::vector<Spoken>{});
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
    w.play(winner, 2, 49);
    Listening listening;
    w.click(winner, 50);
    const bool left = winner == Side::Left;
    const std::vector<Spoken> expected{
        notification(left ? "Игрок 1: 50" : "Игрок 2: 50"),
        notification(left ? "Игрок 1: Вы выиграли" : "Игрок 1: Вы проиграли"),
        notification(left ? "Игрок 2: Вы проиграли" : "Игрок 2: Вы выиграли"),
    };
    QCOMPARE(listening.take(), expected);

    // The loser plays on and is still heard; the results are not repeated.
    const Side loser = race::otherSide(winner);
    w.click(loser, 2);
    QCOMPARE(listening.take(),
             std::vector<Spoken>{notification(left ? "Игрок 2: 2" : "Игрок 1: 2")});
}

void AccessibilityTest::aboutPanelIsReadWhenItOpens()
{
    Window w;
    Listening listening;
    // Orca speaks the focused button with the panel around it: its name and
    // every text inside it that labels nothing (Orca skips labels that do).
    const std::vector<Spoken> expected{{QAccessible::Focus, QAccessible::Button, QStringLiteral("OK")}};
    // Every time: the second opening once left the focus where it was, unannounced.
    for (int opening = 1; opening <= 2; ++opening) {
        w.about();
        QTRY_COMPARE(QApplication::focusWidget(), w.control("Button1"));
        QCOMPARE(listening.take(), expected);
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        QVERIFY(!w.control("GroupBox1")->isVisible());
        QCOMPARE(listening.take(), std::vector<Spoken>{});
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

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
