// What a screen reader is told: whose number a cell is, whether it is found,
// the next one or out of play, and whose counter and banner it hears.

#include "window_driver.h"

#include <QAccessible>
#include <QPushButton>

using namespace testing_window;

namespace {

QString told(QWidget *w, QAccessible::Text what)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(what) : QStringLiteral("<no interface>");
}

}  // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void cellsSayWhoseNumberAndItsState();
    void countersAndBannersSayWhose();
    void aboutPanelTakesTheFocusToItsButton();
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

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
