// The window as a person meets it: clicks and touches go in through the
// window, so what the window itself does picks the receiver (Qt's
// hit-testing for a click, the touch router for a touch), and what is
// checked is mostly what the screen shows.

#include "window_driver.h"

#include "cell_label.h"
#include "geometry.h"

#include <QFontInfo>
#include <QGroupBox>
#include <qpa/qwindowsysteminterface.h>
#include <QPushButton>
#include <QSignalSpy>

using namespace testing_window;

namespace {

// A banner is at least its designed size, and grows with a longer text.
QSize bannerSizeFor(const QLabel *banner)
{
    return banner->sizeHint().expandedTo(QSize(360, 63));
}

// Counts the events of one type that reach an object.
class EventCount : public QObject
{
public:
    EventCount(QObject *watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
};

}  // namespace

Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(Level)

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void centringHalvesTheMarginsTruncatingTowardZero_data();
    void centringHalvesTheMarginsTruncatingTowardZero();
    void windowStartsCentredWithA942x588ClientArea();
    void controlsStandAtTheirPlacesWithTheirFonts_data();
    void controlsStandAtTheirPlacesWithTheirFonts();
    void everyCellShowsItsNumberAtItsPlace();
    void startScreenShowsCellsOnCellColourWithGaps();
    void numbersStandAtTheTopOfTheirCells();
    void labelsGrowAndShrinkWithTheirTexts();
    void clickOnTheNextNumberTurnsItGreen();
    void clicksThatAreNotTheNextNumberChangeNothing();
    void bannerSwallowsClicksOnTheCellPartItCovers();
    void bannersCoverTheirDesignedStripOfTheFourthRow_data();
    void bannersCoverTheirDesignedStripOfTheFourthRow();
    void winShowsBothBannersInTheirColours();
    void losersFiftyIsGreyAndDeaf();
    void veryEasyHintIsYellowOnScreen();
    void numbersAreNumberColourFirstAndBlackAfterNewGame();
    void aboutPanelCoversCellsAndOkHidesIt();
    void aboutPanelLiesAboveTheBanners();
    void levelEntriesGreyOutTheCurrentLevel_data();
    void levelEntriesGreyOutTheCurrentLevel();
    void exitEntryEndsTheEventLoop();
    void secondPressOfADoubleClickCounts();
    void f10OpensTheMenuBarsFirstMenu();
    void raceStartsAtTheTeachersLevel_data();
    void raceStartsAtTheTeachersLevel();
    void lockedBoardOffersNoWayOut();
    void teachersKeyEndsALockedBoard();
};

void MainWindowTest::centringHalvesTheMarginsTruncatingTowardZero_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("1024x768") << QSize(1024, 768) << QSize(942, 608) << QPoint(41, 80);
    QTest::newRow("odd margins truncate") << QSize(1025, 769) << QSize(942, 608) << QPoint(41, 80);
    QTest::newRow("full hd") << QSize(1920, 1080) << QSize(942, 608) << QPoint(489, 236);
    // A screen smaller than the window: truncation toward zero, not floor.
    QTest::newRow("small screen") << QSize(800, 600) << QSize(942, 609) << QPoint(-71, -4);
}

void MainWindowTest::centringHalvesTheMarginsTruncatingTowardZero()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, topLeft);
    QCOMPARE(ui::centredTopLeft(screen, window), topLeft);
}

void MainWindowTest::windowStartsCentredWithA942x588ClientArea()
{
    Window w;
    QCOMPARE(w->windowTitle(), QStringLiteral("Найди все числа от 2 до 50"));
    QCOMPARE(w.client()->size(), QSize(942, 588));
    QCOMPARE(w->width(), 942);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(screen, QSize(1024, 768));
    QCOMPARE(w->pos(), ui::centredTopLeft(screen, w->size()));
    QCOMPARE(w->x(), 41);
    QCOMPARE(w->race().level(), Level::Easy);
    QVERIFY(!w.control("Label1")->isVisible());
    QVERIFY(!w.control("Label2")->isVisible());
    QVERIFY(!w.control("GroupBox1")->isVisible());
    QVERIFY(!w.control<QAction>("MenuItem7")->isEnabled());
    QVERIFY(w.control<QAction>("MenuItem6")->isEnabled());
    QVERIFY(w.control<QAction>("MenuItem8")->isEnabled());

    // A normal window, which the taskbar lists, and resizable.
    QCOMPARE(w->windowType(), Qt::Window);
    QVERIFY(w->minimumSize() != w->maximumSize());

    // Resizing moves nothing.
    const QRect cell = w.inClient(w.control("Ll13"));
    w->resize(1200, 800);
    QCOMPARE(w.inClient(w.control("Ll13")), cell);
}

void MainWindowTest::controlsStandAtTheirPlacesWithTheirFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Ll") << "Ll" << QPoint(193, 2) << "Игрок 1" << "Arial" << 29 << false;
    QTest::newRow("Lr") << "Lr" << QPoint(652, 4) << "Игрок 2" << "Arial" << 29 << false;
    QTest::newRow("L1") << "L1" << QPoint(216, 41) << "" << "Arial" << 37 << true;
    QTest::newRow("L2") << "L2" << QPoint(678, 41) << "" << "Arial" << 37 << true;
    QTest::newRow("Label1") << "Label1" << QPoint(54, 231) << "Вы выиграли" << "Arial" << 53 << true;
    QTest::newRow("Label2") << "Label2" << QPoint(520, 231) << "Вы выиграли" << "Arial" << 53 << true;
    QTest::newRow("GroupBox1") << "GroupBox1" << QPoint(104, 112) << "" << "Arial" << 27 << false;
    QTest::newRow("Button1") << "Button1" << QPoint(528, 177) << "OK" << "Arial" << 24 << true;
    QTest::newRow("Label3") << "Label3" << QPoint(16, 40)
                            << "      Программа предназначена для развития памяти и внимания с "
                               "использованием интерактивной доски."
                            << "Times New Roman" << 24 << false;
}

void MainWindowTest::controlsStandAtTheirPlacesWithTheirFonts()
{
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    Window w;
    QWidget *control = w.control(name);
    // The About panel's controls are placed in the panel, the others in the window.
    QWidget *panel = w.control("GroupBox1");
    const bool inPanel = control != panel && panel->isAncestorOf(control);
    QCOMPARE(inPanel ? control->mapTo(panel, QPoint()) : control->pos(), topLeft);
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    // What the font system really serves: the size and the weight asked for
    // (a missing face or a faked bold would show here).
    const QFontInfo served(control->font());
    QCOMPARE(served.pixelSize(), pixelSize);
    QCOMPARE(served.bold(), bold);
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
}

void MainWindowTest::everyCellShowsItsNumberAtItsPlace()
{
    Window w;
    for (Side side : race::Sides) {
        for (int row = 0; row < layout::Rows; ++row) {
            for (int column = 0; column < layout::Columns; ++column) {
                const int n = ui::arrangement(side)[row][column];
                auto *cell = w.control<QLabel>(cellName(side, n));
                QCOMPARE(cell->text(), QString::number(n));
                QCOMPARE(w.inClient(cell), ui::cellRect(side, row, column));
                QCOMPARE(cell->font().pixelSize(), 36);
                QVERIFY(cell->font().bold());
            }
        }
    }
}

void MainWindowTest::startScreenShowsCellsOnCellColourWithGaps()
{
    Window w;
    const QImage screen = w.screen();
    for (Side side : race::Sides) {
        for (int row = 0; row < layout::Rows; ++row) {
            for (int column = 0; column < layout::Columns; ++column) {
                const QRect cell = ui::cellRect(side, row, column);
                // Corners are never under a glyph.
                QCOMPARE(screen.pixelColor(cell.topLeft()), colour(layout::CellColor));
                QCOMPARE(screen.pixelColor(cell.bottomRight()), colour(layout::CellColor));
                // The 1 px gap to the right and below shows the window.
                QCOMPARE(screen.pixelColor(cell.right() + 1, cell.center().y()), colour(layout::WindowColor));
                QCOMPARE(screen.pixelColor(cell.center().x(), cell.bottom() + 1), colour(layout::WindowColor));
            }
        }
    }
    QCOMPARE(screen.pixelColor(5, 5), colour(layout::WindowColor));
    QCOMPARE(screen.pixelColor(470, 580), colour(layout::WindowColor));
}

void MainWindowTest::numbersStandAtTheTopOfTheirCells()
{
    Window w;
    const QImage screen = w.screen();
    for (Side side : race::Sides) {
        for (int n : {2, 25, 50}) {
            const QRect cell = cellRectOf(side, n);
            int firstRow = -1;
            int lastRow = -1;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                if (count(screen, {cell.left(), y, cell.width(), 1}, colour(layout::CellColor)) < cell.width()) {
                    lastRow = y - cell.top();
                    if (firstRow < 0)
                        firstRow = lastRow;
                }
            }
            // Top-aligned, the digits start a few pixels down and leave the
            // lower part of the cell empty; centred, they would not.
            QVERIFY2(firstRow >= 0 && firstRow < 10, qPrintable(QString::number(firstRow)));
            QVERIFY2(lastRow < 42, qPrintable(QString::number(lastRow)));
        }
    }
}

void MainWindowTest::labelsGrowAndShrinkWithTheirTexts()
{
    Window w;
    const auto fitsItsText = [&](const char *name) {
        auto *label = w.control<QLabel>(name);
        return label->size() == (label->objectName().startsWith("Label") ? bannerSizeFor(label) : label->sizeHint());
    };
    w.play(Side::Left, 2, 9);
    const int narrow = w.control("L1")->width();
    w.play(Side::Left, 10, 50);
    QVERIFY(w.control("L1")->width() > narrow);
    for (const char *name : {"L1", "L2", "Label1", "Label2"})
        QVERIFY2(fitsItsText(name), name);

    // The other side wins the next race: each banner now shows the other text.
    w.newGame();
    w.play(Side::Right, 2, 50);
    QCOMPARE(w.control<QLabel>("Label1")->text(), QStringLiteral("Вы проиграли"));
    for (const char *name : {"L1", "L2", "Label1", "Label2"})
        QVERIFY2(fitsItsText(name), name);
    QVERIFY(w.control("Label1")->width() > w.control("Label2")->width());
}

void MainWindowTest::clickOnTheNextNumberTurnsItGreen()
{
    Window w;
    w.play(Side::Left, 2, 16);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("16"));
    const QRect cell17 = cellRectOf(Side::Left, 17);
    QCOMPARE(count(w.screen(), cell17, colour(layout::FoundColor)), 0);

    w.click(Side::Left, 17);

    QCOMPARE(w.counter(Side::Left), QStringLiteral("17"));
    QVERIFY(count(w.screen(), cell17, colour(layout::FoundColor)) > 50);
    QCOMPARE(w.counter(Side::Right), QString());
    QCOMPARE(w.screen().pixelColor(cellRectOf(Side::Left, 16).topLeft()),
             colour(layout::CellColor));
}

void MainWindowTest::clicksThatAreNotTheNextNumberChangeNothing()
{
    Window w;
    w.play(Side::Left, 2, 2);
    const race::Race before = w->race();
    const QImage shown = w.screen();

    // Wrong numbers, the one just found, the 1 px gaps on each side of the
    // next number, and the bare background.
    const QRect three = cellRectOf(Side::Left, 3);
    for (QPoint at : {centreOf(Side::Left, 9), centreOf(Side::Left, 2), centreOf(Side::Right, 3),
                      QPoint(three.left() - 1, three.center().y()), QPoint(three.right() + 1, three.center().y()),
                      QPoint(three.center().x(), three.top() - 1), QPoint(three.center().x(), three.bottom() + 1),
                      QPoint(10, 300), QPoint(470, 300), QPoint(900, 20)}) {
        w.click(at);
        QVERIFY2(w->race() == before, qPrintable(QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y())));
    }
    QCOMPARE(w.screen(), shown);
}

void MainWindowTest::bannerSwallowsClicksOnTheCellPartItCovers()
{
    Window w;
    w.play(Side::Left, 2, 50);
    auto *banner = w.control<QLabel>("Label2");
    QVERIFY(banner->isVisible());

    // The right "2" sits in row 2; the banner covers its lower part.
    const QRect two = cellRectOf(Side::Right, 2);
    const QPoint covered(two.center().x(), banner->geometry().top() + 5);
    const QPoint uncovered(two.center().x(), two.top() + 5);
    QVERIFY(banner->geometry().contains(covered));
    QVERIFY(two.contains(covered) && !banner->geometry().contains(uncovered));

    w.click(covered);
    QCOMPARE(w.counter(Side::Right), QString());
    w.click(uncovered);
    QCOMPARE(w.counter(Side::Right), QStringLiteral("2"));
}

void MainWindowTest::bannersCoverTheirDesignedStripOfTheFourthRow_data()
{
    QTest::addColumn<Side>("winner");
    QTest::newRow("left wins") << Side::Left;
    QTest::newRow("right wins") << Side::Right;
}

void MainWindowTest::bannersCoverTheirDesignedStripOfTheFourthRow()
{
    QFETCH(Side, winner);
    Window w;
    w.play(winner, 2, 50);
    const QImage screen = w.screen();

    // The designed banners end at y 293, 3 px into the fourth row (y 259..314):
    // every cell there under a banner is deaf in y 291..293 and hears below.
    for (Side side : race::Sides) {
        auto *banner = w.control<QLabel>(side == Side::Left ? "Label1" : "Label2");
        const QRect designed(side == Side::Left ? 54 : 520, 231, 360, 63);
        QVERIFY(banner->geometry().contains(designed));
        QCOMPARE(banner->geometry().bottom(), 293);
        const QColor shown = colour(side == winner ? layout::FoundColor : layout::LostColor);
        for (int column = 0; column < layout::Columns; ++column) {
            const QRect cell = ui::cellRect(side, 3, column);
            const int x = std::clamp(cell.center().x(), designed.left(), designed.right());
            QVERIFY(cell.left() <= x && x <= cell.right());
            auto *label = w.control<CellLabel>(cellName(side, ui::arrangement(side)[3][column]));
            QSignalSpy presses(label, &CellLabel::activated);
            for (int y = 291; y <= 293; ++y) {
                QCOMPARE(screen.pixelColor(x, y), shown);
                w.click(QPoint(x, y));
            }
            QCOMPARE(presses.count(), 0);
            w.click(QPoint(x, 294));
            QCOMPARE(presses.count(), 1);
        }
    }

    // On the loser's board the race goes on: a click in the strip does not
    // count, one just below it does. Its first cell in that row is the next number.
    const Side loser = race::otherSide(winner);
    const int first = ui::arrangement(loser)[3][0];
    w.newGame();
    w.play(winner, 2, 50);
    w.play(loser, 2, first - 1);
    const QRect cell = ui::cellRect(loser, 3, 0);
    const int x = std::max(cell.center().x(), w.control(loser == Side::Left ? "Label1" : "Label2")->x() + 2);
    w.click(QPoint(x, 293));
    QCOMPARE(w->race().progress(loser), first - 1);
    w.click(QPoint(x, 294));
    QCOMPARE(w->race().progress(loser), first);
}

void MainWindowTest::winShowsBothBannersInTheirColours()
{
    for (Side winner : race::Sides) {
        Window w;
        w.play(winner, 2, 50);
        const QImage screen = w.screen();
        const auto shownIn = [&](const char *name, const QString &text, layout::Rgb background) {
            auto *banner = w.control<QLabel>(name);
            QVERIFY(banner->isVisible());
            QCOMPARE(banner->text(), text);
            QCOMPARE(banner->size(), bannerSizeFor(banner));  // at least as designed, grows with its text
            QVERIFY(banner->width() >= 360 && banner->height() == 63);
            QCOMPARE(screen.pixelColor(banner->geometry().topLeft() + QPoint(1, 1)), colour(background));
            QCOMPARE(screen.pixelColor(banner->geometry().bottomRight()), colour(background));
        };
        const bool left = winner == Side::Left;
        shownIn(left ? "Label1" : "Label2", QStringLiteral("Вы выиграли"), layout::FoundColor);
        shownIn(left ? "Label2" : "Label1", QStringLiteral("Вы проиграли"), layout::LostColor);
        QVERIFY(!w.control(cellName(race::otherSide(winner), 50))->isEnabled());
        QVERIFY(w.control(cellName(winner, 50))->isEnabled());
    }
}

void MainWindowTest::losersFiftyIsGreyAndDeaf()
{
    Window w;
    w.play(Side::Left, 2, 50);
    w.play(Side::Right, 2, 49);
    QCOMPARE(w.counter(Side::Right), QStringLiteral("49"));
    // Deaf in the window itself, not only by the rules.
    QSignalSpy presses(w.control<CellLabel>(cellName(Side::Right, 50)), &CellLabel::activated);

    const QRect fifty = cellRectOf(Side::Right, 50);
    const QRect found = cellRectOf(Side::Right, 48);
    QImage screen = w.screen();
    const QColor text = screen.pixelColor(fifty.topLeft());
    QCOMPARE(text, colour(layout::CellColor));
    // Its number is drawn, but neither black nor green: greyed out.
    int grey = 0;
    for (int y = fifty.top(); y <= fifty.bottom(); ++y) {
        for (int x = fifty.left(); x <= fifty.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            QVERIFY(c.value() > 0x60);  // nothing dark
            grey += c.saturation() < 20 && c.value() < 0xA0;
        }
    }
    QVERIFY2(grey > 50, "the disabled 50 shows no grey number");
    QVERIFY(count(screen, found, colour(layout::FoundColor)) > 50);

    w.click(Side::Right, 50);
    QCOMPARE(presses.count(), 0);
    QCOMPARE(w.counter(Side::Right), QStringLiteral("49"));
    QVERIFY(w.control<QLabel>("Label2")->isVisible());
    QCOMPARE(w.control<QLabel>("Label2")->text(), QStringLiteral("Вы проиграли"));
}

void MainWindowTest::veryEasyHintIsYellowOnScreen()
{
    Window w;
    w.chooseLevel(Level::VeryEasy);
    QCOMPARE(w->race().level(), Level::VeryEasy);
    QImage screen = w.screen();
    for (Side side : race::Sides)
        QCOMPARE(screen.pixelColor(cellRectOf(side, 2).topLeft()), colour(layout::HintColor));

    w.play(Side::Left, 2, 10);
    screen = w.screen();
    QCOMPARE(screen.pixelColor(cellRectOf(Side::Left, 10).topLeft()), colour(layout::CellColor));
    QCOMPARE(screen.pixelColor(cellRectOf(Side::Left, 11).topLeft()), colour(layout::HintColor));
    QCOMPARE(screen.pixelColor(cellRectOf(Side::Right, 2).topLeft()), colour(layout::HintColor));

    // Leaving the level keeps the marks until a new game.
    w.chooseLevel(Level::Hard);
    QCOMPARE(w.screen().pixelColor(cellRectOf(Side::Left, 11).topLeft()), colour(layout::HintColor));
    w.newGame();
    QCOMPARE(w.screen().pixelColor(cellRectOf(Side::Left, 11).topLeft()), colour(layout::CellColor));
}

void MainWindowTest::numbersAreNumberColourFirstAndBlackAfterNewGame()
{
    Window w;
    const QRect cell = cellRectOf(Side::Right, 25);
    QVERIFY(count(w.screen(), cell, colour(layout::NumberColor)) > 50);
    QCOMPARE(count(w.screen(), cell, colour(layout::clBlack)), 0);

    w.play(Side::Right, 2, 30);
    w.newGame();
    QCOMPARE(w.counter(Side::Right), QString());
    const QImage screen = w.screen();
    QVERIFY(count(screen, cell, colour(layout::clBlack)) > 50);
    QCOMPARE(count(screen, cell, colour(layout::NumberColor)), 0);
    QCOMPARE(count(screen, cell, colour(layout::FoundColor)), 0);
}

void MainWindowTest::aboutPanelLiesAboveTheBanners()
{
    Window w;
    w.play(Side::Left, 2, 50);
    w.about();
    // Where the panel and the winner's banner overlap, left of every text.
    const QPoint overlap(110, 285);
    QVERIFY(w.control("Label1")->geometry().contains(overlap));
    QCOMPARE(w.screen().pixelColor(overlap), colour(layout::AboutColor));
}

void MainWindowTest::aboutPanelCoversCellsAndOkHidesIt()
{
    Window w;
    w.play(Side::Left, 2, 2);
    w.about();
    auto *panel = w.control<QGroupBox>("GroupBox1");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), QRect(104, 112, 612, 225));
    QCOMPARE(panel->title(), QStringLiteral("О программе"));
    QCOMPARE(w.screen().pixelColor(panel->geometry().bottomLeft() + QPoint(8, -8)), colour(layout::AboutColor));
    // Its texts are all there: the first in its fixed frame, the others as large as they need.
    QCOMPARE(w.control("Label3")->size(), QSize(597, 52));
    for (const char *name : {"Label3", "Label4", "Label5"}) {
        auto *text = w.control<QLabel>(name);
        QVERIFY2(!text->text().isEmpty() && text->isVisible(), name);
    }
    for (const char *name : {"Label4", "Label5"}) {
        auto *text = w.control<QLabel>(name);
        const int needed = text->wordWrap() ? text->heightForWidth(text->width()) : text->sizeHint().height();
        QVERIFY2(text->height() >= needed && text->width() > 0, name);
    }
    QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));  // the race goes on under it

    // The left "3" lies under the panel: the panel takes the click.
    QVERIFY(panel->geometry().contains(centreOf(Side::Left, 3)));
    w.click(centreOf(Side::Left, 3));
    QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));

    // The menu still works while it is shown, and does not hide it.
    w.newGame();
    QCOMPARE(w.counter(Side::Left), QString());
    QVERIFY(panel->isVisible());

    auto *ok = w.control<QPushButton>("Button1");
    w.click(ok->mapTo(w.client(), ok->rect().center()));
    QVERIFY(!panel->isVisible());
    w.play(Side::Left, 2, 3);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("3"));
}

void MainWindowTest::levelEntriesGreyOutTheCurrentLevel_data()
{
    QTest::addColumn<Level>("level");
    QTest::newRow("very easy") << Level::VeryEasy;
    QTest::newRow("easy") << Level::Easy;
    QTest::newRow("hard") << Level::Hard;
}

void MainWindowTest::levelEntriesGreyOutTheCurrentLevel()
{
    QFETCH(Level, level);
    Window w;
    const QString entries[] = {"MenuItem6", "MenuItem7", "MenuItem8"};
    // From every other level to this one, and then this one again (greyed: nothing happens).
    for (Level from : race::Levels) {
        if (from == level)
            continue;
        w.chooseLevel(from);
        QCOMPARE(w->race().level(), from);
        w.chooseLevel(level);
        QCOMPARE(w->race().level(), level);
        for (Level entry : race::Levels)
            QCOMPARE(w.control<QAction>(entries[static_cast<int>(entry)])->isEnabled(), entry != level);
    }
    w.chooseLevel(level);
    QCOMPARE(w->race().level(), level);
}

void MainWindowTest::exitEntryEndsTheEventLoop()
{
    Window w;
    QVERIFY2(eventLoopEndsAfter([&] { w.chooseMenu({"MenuItem1", "MenuItem3"}); }),
             "closing the window did not end the event loop");
    QVERIFY(!w->isVisible());
}

void MainWindowTest::secondPressOfADoubleClickCounts()
{
    Window w;
    QWindow *window = w->windowHandle();
    const EventCount doubleClicks(w.control("Ll3"), QEvent::MouseButtonDblClick);
    // A press and release on the left 3 at a time of our own: QTest's clicks
    // are always half a second apart, which never makes a double-click.
    const QPoint at = w.inWindow(centreOf(Side::Left, 3));
    const auto clickAt = [&](int time) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            qt_handleMouseEvent(window, at, window->mapToGlobal(at),
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                                type, {}, time);
        QCoreApplication::processEvents();
    };
    const int start = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;

    // Too early, a wrong number; a finger then finds the 2; the 3 again at
    // once is the second press of a double-click, and the right number now.
    clickAt(start);
    QCOMPARE(w.counter(Side::Left), QString());
    // Qt keeps every device till the end: one for the whole run.
    static QPointingDevice *const finger = QTest::createTouchDevice();
    w.tap(finger, Side::Left, 2);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));
    clickAt(start + 50);
    QCOMPARE(doubleClicks.count, 1);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("3"));
    QTest::lastMouseTimestamp = start + 50 + QTest::mouseDoubleClickInterval;
}

void MainWindowTest::f10OpensTheMenuBarsFirstMenu()
{
    Window w;
    auto *file = w.control<QMenu>("MenuItem1");
    QVERIFY(!file->isVisible());
    // Twice: F10 works again once the menu it opened has closed.
    for (int round = 0; round < 2; ++round) {
        w.play(Side::Left, 2, 3);
        QCOMPARE(w.counter(Side::Left), QStringLiteral("3"));
        w.key(Qt::Key_F10);
        Window::waitUntilOpen(file);
        QCOMPARE(w->menuBar()->activeAction(), file->menuAction());
        // From there on the keyboard works the menu as usual: "Новая игра".
        QTest::keyClick(file, Qt::Key_Down);
        QTest::keyClick(file, Qt::Key_Return);
        QTRY_VERIFY(!file->isVisible());
        QTRY_COMPARE(w.counter(Side::Left), QString());
    }
}

void MainWindowTest::raceStartsAtTheTeachersLevel_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QColor>("twos");
    QTest::newRow("very easy") << Level::VeryEasy << QColor(0xFF, 0xFF, 0x00);
    QTest::newRow("easy") << Level::Easy << QColor(0xDD, 0xDD, 0xBB);
    QTest::newRow("hard") << Level::Hard << QColor(0xDD, 0xDD, 0xBB);
}

void MainWindowTest::raceStartsAtTheTeachersLevel()
{
    QFETCH(Level, level);
    QFETCH(QColor, twos);
    Window w(Opening::Windowed, QGuiApplication::primaryScreen(), Lesson{level, false});
    QCOMPARE(w->race().level(), level);
    const QString entries[] = {"MenuItem6", "MenuItem7", "MenuItem8"};
    for (Level entry : race::Levels)
        QCOMPARE(w.control<QAction>(entries[static_cast<int>(entry)])->isEnabled(), entry != level);
    // The first race as designed otherwise: numbers in their first colour.
    const QImage screen = w.screen();
    for (Side side : race::Sides) {
        QCOMPARE(screen.pixelColor(cellRectOf(side, 2).topLeft()), twos);
        QVERIFY(count(screen, cellRectOf(side, 25), QColor(0x2A, 0x2A, 0x2A)) > 50);
    }
    // The menu works as designed from there: another level, and back.
    const Level other = level == Level::Hard ? Level::Easy : Level::Hard;
    w.chooseLevel(other);
    QCOMPARE(w->race().level(), other);
    w.chooseLevel(level);
    QCOMPARE(w->race().level(), level);
}

void MainWindowTest::lockedBoardOffersNoWayOut()
{
    Window w(Opening::FullScreen, QGuiApplication::primaryScreen(), Lesson{Level::Easy, true});
    QVERIFY(w->fit().fillsScreen());
    // "Файл" holds only "Новая игра"; the levels and About stay.
    QStringList file;
    for (const QAction *entry : w.control<QMenu>("MenuItem1")->actions())
        file << entry->objectName();
    QCOMPARE(file, QStringList{"MenuItem2"});
    w.chooseLevel(Level::Hard);
    QCOMPARE(w->race().level(), Level::Hard);

    // What a child may reach: F11, the desktop's full-screen keys, Escape,
    // the window's close as the desktop asks for it.
    const QList<QKeySequence> keys = QList<QKeySequence>{QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_Escape)}
                                     + QKeySequence::keyBindings(QKeySequence::FullScreen);
    for (const QKeySequence &key : keys) {
        QTest::keySequence(w->windowHandle(), key);
        QCoreApplication::processEvents();
    }
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w->windowHandle());
    QCoreApplication::processEvents();
    QVERIFY(w->isVisible());
    QVERIFY(w->fit().fillsScreen());
    QVERIFY(w->isFullScreen());
    w.play(Side::Left, 2, 3);
    QCOMPARE(w.counter(Side::Left), QStringLiteral("3"));
}

void MainWindowTest::teachersKeyEndsALockedBoard()
{
    // The window closes; that the program then ends with status 0, the
    // end-to-end tests see of the real program on each platform.
    Window w(Opening::FullScreen, QGuiApplication::primaryScreen(), Lesson{Level::Easy, true});
    QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(w->windowHandle(), Qt::Key_Q);
    QVERIFY(w->isVisible());
    QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!w->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
