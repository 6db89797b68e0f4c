// The window as designed, written out here as plain numbers, texts and
// colours and checked against what the real window shows: where every cell
// and label stands, in which font, and the exact colour a person sees. The
// window is built from constants of its own; this file never reads them, so
// a change of any one of them shows here.

#include "window_driver.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace testing_window;

namespace {

// The two boards, row 0 at the top, column 0 at the left.
constexpr int Arrangement[2][7][7] = {
    {
        {13, 43, 30, 5, 41, 24, 9},
        {38, 21, 49, 19, 16, 35, 47},
        {7, 33, 27, 11, 44, 3, 32},
        {25, 17, 46, 6, 20, 37, 14},
        {34, 4, 23, 12, 50, 29, 42},
        {15, 48, 36, 40, 26, 8, 39},
        {28, 10, 22, 45, 2, 31, 18},
    },
    {
        {9, 45, 14, 25, 34, 3, 31},
        {20, 43, 30, 7, 18, 40, 12},
        {37, 24, 2, 47, 10, 27, 39},
        {6, 41, 33, 15, 49, 22, 8},
        {29, 21, 48, 36, 17, 13, 44},
        {16, 50, 11, 26, 4, 38, 28},
        {35, 32, 46, 19, 42, 23, 5},
    },
};

int boardIndex(Side side) { return side == Side::Left ? 0 : 1; }

// A cell's place: 56 x 56 px, 57 px apart, the left board from x 41, the
// right from x 504, both from y 88.
QRect designedCell(Side side, int row, int column)
{
    const int left = side == Side::Left ? 41 : 504;
    return {left + 57 * column, 88 + 57 * row, 56, 56};
}

QRect designedCellOf(Side side, int n)
{
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            if (Arrangement[boardIndex(side)][row][column] == n)
                return designedCell(side, row, column);
        }
    }
    qFatal("no cell holds %d", n);
}

// The colours, as 0xRRGGBB.
const QColor CellColor(0xDD, 0xDD, 0xBB);
const QColor HintColor(0xFF, 0xFF, 0x00);
const QColor FoundColor(0x00, 0xFF, 0x00);
const QColor LostColor(0xFF, 0x00, 0x00);
const QColor NumberColor(0x2A, 0x2A, 0x2A);
const QColor Black(0x00, 0x00, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QColor WindowColor(0x80, 0xFF, 0xFF);
const QColor AboutColor(0x80, 0x80, 0xFF);

// A touch of a number at the middle of its designed cell, as a child makes it.
void touch(const Window &w, Side side, int n)
{
    w.click(designedCellOf(side, n).center());
}

void touchUpTo(const Window &w, Side side, int last)
{
    for (int n = 2; n <= last; ++n)
        touch(w, side, n);
}

// Where each colour is seen: a moment of the game, reached through the window.
enum class Moment {
    Start,
    LeftFoundTwo,
    VeryEasy,
    VeryEasyLeftFoundTwo,
    HardLeftFoundThree,
    LeftWon,
    RightWon,
    HardLeftWon,
    NewGameAfterAFewFinds,
    VeryEasyNewGame,
    AboutOpen,
};

void reach(const Window &w, Moment moment)
{
    switch (moment) {
    case Moment::Start:
        break;
    case Moment::LeftFoundTwo:
        touch(w, Side::Left, 2);
        break;
    case Moment::VeryEasy:
        w.chooseLevel(Level::VeryEasy);
        break;
    case Moment::VeryEasyLeftFoundTwo:
        w.chooseLevel(Level::VeryEasy);
        touch(w, Side::Left, 2);
        break;
    case Moment::HardLeftFoundThree:
        w.chooseLevel(Level::Hard);
        touchUpTo(w, Side::Left, 3);
        break;
    case Moment::LeftWon:
        touchUpTo(w, Side::Left, 50);
        break;
    case Moment::RightWon:
        touchUpTo(w, Side::Right, 50);
        break;
    case Moment::HardLeftWon:
        w.chooseLevel(Level::Hard);
        touchUpTo(w, Side::Left, 50);
        break;
    case Moment::NewGameAfterAFewFinds:
        touchUpTo(w, Side::Left, 5);
        touchUpTo(w, Side::Right, 3);
        w.newGame();
        break;
    case Moment::VeryEasyNewGame:
        w.chooseLevel(Level::VeryEasy);
        touchUpTo(w, Side::Left, 4);
        w.newGame();
        break;
    case Moment::AboutOpen:
        w.about();
        break;
    }
}

// The served face of a designed one: the face itself, or where it is
// missing its metric twin, which keeps every text its designed size.
bool servedAs(const QString &served, const QString &designed)
{
    if (served == designed)
        return true;
    if (designed == QLatin1String("Arial"))
        return served == QLatin1String("Liberation Sans");
    if (designed == QLatin1String("Times New Roman"))
        return served == QLatin1String("Liberation Serif");
    return false;
}

// Checks a font as asked for and as the font system serves it.
void compareFont(const QFont &font, const QString &family, int pixelHeight, bool bold)
{
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelHeight);
    QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
    const QFontInfo served(font);
    QVERIFY2(servedAs(served.family(), family), qPrintable(served.family()));
    QCOMPARE(served.pixelSize(), pixelHeight);
    QCOMPARE(served.weight(), int(bold ? QFont::Bold : QFont::Normal));
}

// A text as Qt draws it in a font, on its own, from the top left of an area:
// what a label of the window must show, pixel for pixel.
QImage drawnAlone(const QString &text, const QFont &font, QColor ink, QColor background, QSize area,
                  QPoint at, Qt::Alignment alignment)
{
    QImage image(area, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(at, area), int(alignment), text);
    return image;
}

// The first row from the top with anything but white in it.
int firstInkedRow(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return y;
        }
    }
    return -1;
}

// How far below its top a plain label sized to its text shows it: the font
// system rounds the line up or not (a pixel as fontconfig serves Liberation
// Sans at 29 px, none from Qt 6.8's own font folder, the Windows tests').
int lineBelowTopOfALabel(const QString &text, const QFont &font)
{
    QLabel label(text);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.adjustSize();
    QImage shown(label.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    label.render(&shown);
    const QImage alone = drawnAlone(text, font, Qt::black, Qt::white, label.size(), QPoint(), Qt::AlignLeft | Qt::AlignTop);
    return firstInkedRow(shown) - firstInkedRow(alone);
}

QFont designedFont(const QString &family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QString describe(QRect r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(Moment)

class DesignTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCellStandsInItsRowAndColumn_data();
    void everyCellStandsInItsRowAndColumn();
    void windowIs942x588BelowTheMenuCentredOnTheScreen();
    void labelsAndPanelStandWhereDesignedInTheirFonts_data();
    void labelsAndPanelStandWhereDesignedInTheirFonts();
    void bannersCoverAtLeastTheirDesignedArea_data();
    void bannersCoverAtLeastTheirDesignedArea();
    void eachColourShowsWhereAPersonSeesIt_data();
    void eachColourShowsWhereAPersonSeesIt();
    void textsShowWholeInTheirFontsAndColours_data();
    void textsShowWholeInTheirFontsAndColours();
    void menuHoldsItsEntriesInOrderWithTheirTexts_data();
    void menuHoldsItsEntriesInOrderWithTheirTexts();
};

void DesignTest::everyCellStandsInItsRowAndColumn_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("row");
    for (Side side : {Side::Left, Side::Right}) {
        for (int row = 0; row < 7; ++row) {
            const QString name = QStringLiteral("%1 row %2").arg(side == Side::Left ? "left" : "right").arg(row);
            QTest::newRow(qPrintable(name)) << side << row;
        }
    }
}

void DesignTest::everyCellStandsInItsRowAndColumn()
{
    QFETCH(Side, side);
    QFETCH(int, row);
    Window w;
    const QImage screen = w.screen();
    for (int column = 0; column < 7; ++column) {
        const int n = Arrangement[boardIndex(side)][row][column];
        const QString name = QStringLiteral("L%1%2").arg(side == Side::Left ? 'l' : 'r').arg(n);
        const QRect cell = designedCell(side, row, column);
        auto *label = w.control<QLabel>(name);
        QCOMPARE(w.inClient(label), cell);
        QCOMPARE(label->text(), QString::number(n));
        compareFont(label->font(), QStringLiteral("Arial"), 36, true);

        // On screen: the cell's corners in its own colour, the window's
        // colour just outside it on every side (the 1 px gaps, and the
        // window around each board).
        QCOMPARE(screen.pixelColor(cell.topLeft()), CellColor);
        QCOMPARE(screen.pixelColor(cell.bottomRight()), CellColor);
        QCOMPARE(screen.pixelColor(cell.left() - 1, cell.center().y()), WindowColor);
        QCOMPARE(screen.pixelColor(cell.right() + 1, cell.center().y()), WindowColor);
        QCOMPARE(screen.pixelColor(cell.center().x(), cell.top() - 1), WindowColor);
        QCOMPARE(screen.pixelColor(cell.center().x(), cell.bottom() + 1), WindowColor);

        // The number in the first race's colour, centred across the cell
        // and standing at its top.
        int inkLeft = cell.right();
        int inkRight = cell.left();
        int inkTop = cell.bottom();
        int inkBottom = cell.top();
        int numberColoured = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                numberColoured += c == NumberColor;
                if (c != CellColor) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        const QString where = QStringLiteral("%1: ink %2..%3 x %4..%5, %6 px of #2A2A2A")
                                  .arg(name)
                                  .arg(inkLeft - cell.left())
                                  .arg(inkRight - cell.left())
                                  .arg(inkTop - cell.top())
                                  .arg(inkBottom - cell.top())
                                  .arg(numberColoured);
        QVERIFY2(numberColoured > 50, qPrintable(where));
        QVERIFY2(std::abs((inkLeft + inkRight) - (2 * cell.left() + 55)) <= 4, qPrintable(where));
        QVERIFY2(inkTop - cell.top() < 10 && inkBottom - cell.top() < 42, qPrintable(where));
    }
}

void DesignTest::windowIs942x588BelowTheMenuCentredOnTheScreen()
{
    Window w;
    QCOMPARE(w->windowTitle(), QStringLiteral("Найди все числа от 2 до 50"));
    QCOMPARE(w.client()->size(), QSize(942, 588));
    QCOMPARE(w.client()->mapTo(w.get(), QPoint(0, 0)), QPoint(0, w->menuBar()->height()));
    QCOMPARE(w->size(), QSize(942, 588 + w->menuBar()->height()));
    // Centred on the 1024 x 768 screen, the halves truncated.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    QCOMPARE(w->x(), 41);
    QCOMPARE(w->y(), (768 - w->height()) / 2);
    // The window's own font, which every control replaces with its own.
    compareFont(w.client()->font(), QStringLiteral("Arial"), 45, false);
    // It starts at the easy level, whose entry is greyed.
    QVERIFY(w.control<QAction>("MenuItem6")->isEnabled());
    QVERIFY(!w.control<QAction>("MenuItem7")->isEnabled());
    QVERIFY(w.control<QAction>("MenuItem8")->isEnabled());
    QCOMPARE(w.screen().pixelColor(920, 300), WindowColor);
}

void DesignTest::labelsAndPanelStandWhereDesignedInTheirFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inPanel");  // placed in the About panel's client area, else in the window's
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QSize>("size");  // none where it is sized to its text
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");

    const QString arial = QStringLiteral("Arial");
    const QString times = QStringLiteral("Times New Roman");
    QTest::newRow("Ll") << "Ll" << false << QPoint(193, 2) << QSize() << arial << 29 << false << "Игрок 1";
    QTest::newRow("Lr") << "Lr" << false << QPoint(652, 4) << QSize() << arial << 29 << false << "Игрок 2";
    QTest::newRow("L1") << "L1" << false << QPoint(216, 41) << QSize() << arial << 37 << true << "";
    QTest::newRow("L2") << "L2" << false << QPoint(678, 41) << QSize() << arial << 37 << true << "";
    QTest::newRow("Label1") << "Label1" << false << QPoint(54, 231) << QSize() << arial << 53 << true
                            << "Вы выиграли";
    QTest::newRow("Label2") << "Label2" << false << QPoint(520, 231) << QSize() << arial << 53 << true
                            << "Вы выиграли";
    QTest::newRow("GroupBox1") << "GroupBox1" << false << QPoint(104, 112) << QSize(612, 225) << arial << 27
                               << false << "О программе";
    QTest::newRow("Label3") << "Label3" << true << QPoint(14, 24) << QSize(597, 52) << times << 24 << false
                            << "      Программа предназначена для развития памяти и внимания с "
                               "использованием интерактивной доски.";
    QTest::newRow("Label4") << "Label4" << true << QPoint(13, 75) << QSize() << times << 24 << false << "";
    QTest::newRow("Label5") << "Label5" << true << QPoint(28, 130) << QSize() << times << 24 << false << "";
    QTest::newRow("Button1") << "Button1" << true << QPoint(526, 161) << QSize(59, 31) << arial << 24 << true
                             << "OK";
}

void DesignTest::labelsAndPanelStandWhereDesignedInTheirFonts()
{
    QFETCH(QString, name);
    QFETCH(bool, inPanel);
    QFETCH(QPoint, at);
    QFETCH(QSize, size);
    QFETCH(QString, family);
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    QFETCH(QString, text);

    Window w;
    // The panel's texts are measured as it opens.
    w.about();
    auto *panel = w.control<QGroupBox>("GroupBox1");
    // Its client area: a 2 px frame, and the caption's band at the top.
    QCOMPARE(panel->contentsRect(), QRect(2, 16, 608, 207));
    QWidget *control = w.control(name);
    if (inPanel) {
        QVERIFY(panel->isAncestorOf(control));
        QCOMPARE(control->mapTo(panel, QPoint(0, 0)), QPoint(2, 16) + at);
    } else {
        QCOMPARE(control->parentWidget(), w.client());
        QCOMPARE(control->pos(), at);
    }
    if (size.isValid())
        QCOMPARE(control->size(), size);
    compareFont(control->font(), family, pixelHeight, bold);
    // The credits' wording is the program's own; they are there, on one
    // line and two.
    if (auto *label = qobject_cast<QLabel *>(control); label && name != "Label4" && name != "Label5")
        QCOMPARE(label->text(), text);
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
    if (auto *box = qobject_cast<QGroupBox *>(control))
        QCOMPARE(box->title(), text);
    if (name == "Label4") {
        QCOMPARE(control->width(), 582);
        QVERIFY(qobject_cast<QLabel *>(control)->wordWrap());
    }
}

void DesignTest::bannersCoverAtLeastTheirDesignedArea_data()
{
    QTest::addColumn<Side>("winner");
    QTest::newRow("left wins") << Side::Left;
    QTest::newRow("right wins") << Side::Right;
}

void DesignTest::bannersCoverAtLeastTheirDesignedArea()
{
    QFETCH(Side, winner);
    Window w;
    touchUpTo(w, winner, 50);
    const QImage screen = w.screen();
    for (Side side : {Side::Left, Side::Right}) {
        auto *banner = w.control<QLabel>(side == Side::Left ? "Label1" : "Label2");
        const QRect designed(side == Side::Left ? 54 : 520, 231, 360, 63);
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), side == winner ? QStringLiteral("Вы выиграли") : QStringLiteral("Вы проиграли"));
        // The winner's 360 x 63 as designed; the loser's longer text makes
        // its banner wider, never higher. The text stands at the top left.
        if (side == winner)
            QCOMPARE(banner->geometry(), designed);
        QCOMPARE(banner->pos(), designed.topLeft());
        QCOMPARE(banner->height(), 63);
        QVERIFY2(banner->width() > 360 || side == winner, qPrintable(describe(banner->geometry())));
        const QColor colour = side == winner ? FoundColor : LostColor;
        QCOMPARE(count(screen, {designed.left(), 231, designed.width(), 2}, colour), 2 * 360);
        QCOMPARE(count(screen, {designed.left(), 292, designed.width(), 2}, colour), 2 * 360);
        QCOMPARE(count(screen, {designed.left(), 231, 2, 63}, colour), 2 * 63);
        // Above and below it, the board as it was.
        QVERIFY(screen.pixelColor(designed.left() + 180, 230) != colour);
        QVERIFY(screen.pixelColor(designed.left() + 180, 294) != colour);
    }
}

void DesignTest::eachColourShowsWhereAPersonSeesIt_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QRect>("area");  // in the client area
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("atLeast");  // pixels of exactly that colour in the area
    QTest::addColumn<int>("atMost");

    const auto all = [](QRect r) { return r.width() * r.height(); };
    // A strip of two columns down the left edge of a cell: never under a digit.
    const auto edge = [](Side side, int n) {
        const QRect cell = designedCellOf(side, n);
        return QRect(cell.left(), cell.top(), 2, 56);
    };
    const auto cell = [](Side side, int n) { return designedCellOf(side, n); };
    const QRect left13 = cell(Side::Left, 13);
    const QRect left2 = cell(Side::Left, 2);
    const QRect left3 = cell(Side::Left, 3);
    const QRect counter1(216, 41, 40, 45);
    const QRect aboutClient(106, 128, 608, 207);

    // #DDDDBB, CellColor: behind every number.
    QTest::newRow("CellColor behind the left 13") << Moment::Start << edge(Side::Left, 13) << CellColor << 112 << 112;
    QTest::newRow("CellColor behind the right 9") << Moment::Start << edge(Side::Right, 9) << CellColor << 112 << 112;
    QTest::newRow("CellColor behind the left 2, once found at very easy")
        << Moment::VeryEasyLeftFoundTwo << edge(Side::Left, 2) << CellColor << 112 << 112;
    QTest::newRow("CellColor behind the left 3 after a new game at very easy")
        << Moment::VeryEasyNewGame << edge(Side::Left, 3) << CellColor << 112 << 112;

    // #FFFF00, HintColor: the number to find next, at very easy.
    QTest::newRow("HintColor behind the left 2 at very easy") << Moment::VeryEasy << edge(Side::Left, 2) << HintColor << 112 << 112;
    QTest::newRow("HintColor behind the right 2 at very easy") << Moment::VeryEasy << edge(Side::Right, 2) << HintColor << 112 << 112;
    QTest::newRow("HintColor moves on to the left 3") << Moment::VeryEasyLeftFoundTwo << edge(Side::Left, 3) << HintColor << 112 << 112;
    QTest::newRow("HintColor not at the left 4 yet") << Moment::VeryEasyLeftFoundTwo << edge(Side::Left, 4) << HintColor << 0 << 0;
    QTest::newRow("HintColor behind the left 2 after a new game at very easy")
        << Moment::VeryEasyNewGame << edge(Side::Left, 2) << HintColor << 112 << 112;
    QTest::newRow("HintColor behind the right 2 after a new game at very easy")
        << Moment::VeryEasyNewGame << edge(Side::Right, 2) << HintColor << 112 << 112;
    QTest::newRow("HintColor nowhere at easy") << Moment::Start << edge(Side::Left, 2) << HintColor << 0 << 0;

    // #00FF00, FoundColor: a number found, the winner's banner.
    QTest::newRow("FoundColor in the left 2's digit") << Moment::LeftFoundTwo << left2 << FoundColor << 50 << all(left2);
    QTest::newRow("FoundColor not in the left 3's") << Moment::LeftFoundTwo << left3 << FoundColor << 0 << 0;
    QTest::newRow("FoundColor in the left 3's digit at hard") << Moment::HardLeftFoundThree << left3 << FoundColor << 50 << all(left3);
    QTest::newRow("FoundColor left the 2 at hard") << Moment::HardLeftFoundThree << left2 << FoundColor << 0 << 0;
    QTest::newRow("FoundColor in the winner's 50") << Moment::HardLeftWon << cell(Side::Left, 50) << FoundColor << 50 << all(left2);
    QTest::newRow("FoundColor stays on the left 2 at easy") << Moment::LeftWon << left2 << FoundColor << 50 << all(left2);
    QTest::newRow("FoundColor behind the left winner's text")
        << Moment::LeftWon << QRect(54, 292, 360, 2) << FoundColor << 720 << 720;
    QTest::newRow("FoundColor behind the right winner's text")
        << Moment::RightWon << QRect(520, 292, 360, 2) << FoundColor << 720 << 720;

    // #FF0000, LostColor: the loser's banner.
    QTest::newRow("LostColor behind the right loser's text")
        << Moment::LeftWon << QRect(520, 292, 360, 2) << LostColor << 720 << 720;
    QTest::newRow("LostColor behind the left loser's text")
        << Moment::RightWon << QRect(54, 292, 360, 2) << LostColor << 720 << 720;

    // #2A2A2A, NumberColor: the numbers of the first race, and of no later one.
    QTest::newRow("NumberColor in the left 13's digits") << Moment::Start << left13 << NumberColor << 50 << all(left13);
    QTest::newRow("NumberColor in the right 50's digits") << Moment::Start << cell(Side::Right, 50) << NumberColor << 50 << all(left13);
    QTest::newRow("NumberColor gone after a new game") << Moment::NewGameAfterAFewFinds << left13 << NumberColor << 0 << 0;

    // #000000, clBlack: the numbers after a new game, the earlier finds at
    // hard, the titles, the banners' and the panel's texts.
    QTest::newRow("black in no number of the first race") << Moment::Start << left13 << Black << 0 << 0;
    QTest::newRow("black in the left 13 after a new game") << Moment::NewGameAfterAFewFinds << left13 << Black << 50 << all(left13);
    QTest::newRow("black in the left 2 after a new game") << Moment::NewGameAfterAFewFinds << left2 << Black << 50 << all(left2);
    QTest::newRow("black in the right 2 after a new game") << Moment::NewGameAfterAFewFinds << cell(Side::Right, 2) << Black << 50 << all(left2);
    QTest::newRow("black in the left 2 once the 3 is found at hard") << Moment::HardLeftFoundThree << left2 << Black << 50 << all(left2);
    QTest::newRow("black in the winner's 49 at hard") << Moment::HardLeftWon << cell(Side::Left, 49) << Black << 50 << all(left2);
    QTest::newRow("black in no found number at easy") << Moment::LeftWon << cell(Side::Left, 49) << Black << 0 << 0;
    QTest::newRow("black in Ll's text") << Moment::Start << QRect(193, 2, 102, 34) << Black << 20 << 3000;
    QTest::newRow("black in Lr's text") << Moment::Start << QRect(652, 4, 102, 34) << Black << 20 << 3000;
    QTest::newRow("black in the winner's banner text") << Moment::LeftWon << QRect(54, 231, 360, 63) << Black << 100 << 10000;
    QTest::newRow("black in the loser's banner text") << Moment::LeftWon << QRect(520, 231, 360, 63) << Black << 100 << 10000;
    QTest::newRow("black in the panel's caption") << Moment::AboutOpen << QRect(112, 112, 160, 30) << Black << 20 << 3000;
    QTest::newRow("black in the panel's purpose") << Moment::AboutOpen << QRect(120, 152, 597, 52) << Black << 100 << 10000;
    // Its words wrap: the fixed frame holds two lines.
    QTest::newRow("black in the purpose's second line") << Moment::AboutOpen << QRect(120, 182, 597, 22) << Black << 100 << 10000;

    // #000080, clNavy: the counters' text.
    QTest::newRow("clNavy in the left counter's 2") << Moment::LeftFoundTwo << counter1 << Navy << 30 << all(counter1);
    QTest::newRow("clNavy in the right counter's 50")
        << Moment::RightWon << QRect(678, 41, 60, 45) << Navy << 60 << 2700;
    // Sized to its text: "50" in two digits of about 21 px each, the 0 whole.
    QTest::newRow("clNavy in the 0 of the right counter's 50")
        << Moment::RightWon << QRect(702, 41, 24, 45) << Navy << 30 << 1080;
    QTest::newRow("clNavy in no counter at the start") << Moment::Start << counter1 << Navy << 0 << 0;

    // #80FFFF, WindowColor: the window, the gaps, the counters' background.
    QTest::newRow("WindowColor along the top") << Moment::Start << QRect(0, 0, 942, 1) << WindowColor << 942 << 942;
    QTest::newRow("WindowColor left of the left board") << Moment::Start << QRect(0, 88, 41, 398) << WindowColor << all({0, 88, 41, 398}) << all({0, 88, 41, 398});
    QTest::newRow("WindowColor between the boards") << Moment::Start << QRect(439, 88, 65, 398) << WindowColor << all({439, 88, 65, 398}) << all({439, 88, 65, 398});
    QTest::newRow("WindowColor right of the right board") << Moment::Start << QRect(902, 88, 40, 398) << WindowColor << all({902, 88, 40, 398}) << all({902, 88, 40, 398});
    QTest::newRow("WindowColor below the boards") << Moment::Start << QRect(0, 486, 942, 102) << WindowColor << all({0, 486, 942, 102}) << all({0, 486, 942, 102});
    QTest::newRow("WindowColor in a gap between columns") << Moment::Start << QRect(97, 88, 1, 398) << WindowColor << 398 << 398;
    QTest::newRow("WindowColor in a gap between rows") << Moment::Start << QRect(504, 144, 398, 1) << WindowColor << 398 << 398;
    QTest::newRow("WindowColor behind the left counter's 2")
        << Moment::LeftFoundTwo << QRect(216, 41, 16, 4) << WindowColor << 64 << 64;

    // #8080FF, AboutColor: the About panel.
    QTest::newRow("AboutColor left of the panel's texts") << Moment::AboutOpen << QRect(106, 144, 13, 191) << AboutColor << all({106, 144, 13, 191}) << all({106, 144, 13, 191});
    QTest::newRow("AboutColor below the panel's texts") << Moment::AboutOpen << QRect(106, 321, 608, 14) << AboutColor << all({106, 321, 608, 14}) << all({106, 321, 608, 14});
    QTest::newRow("AboutColor right of the caption") << Moment::AboutOpen << QRect(400, 112, 300, 2) << AboutColor << 600 << 600;
    QTest::newRow("AboutColor in most of the panel") << Moment::AboutOpen << aboutClient << AboutColor << all(aboutClient) * 3 / 4 << all(aboutClient);
}

void DesignTest::eachColourShowsWhereAPersonSeesIt()
{
    QFETCH(Moment, moment);
    QFETCH(QRect, area);
    QFETCH(QColor, colour);
    QFETCH(int, atLeast);
    QFETCH(int, atMost);
    Window w;
    reach(w, moment);
    const int seen = count(w.screen(), area, colour);
    QVERIFY2(atLeast <= seen && seen <= atMost,
             qPrintable(QStringLiteral("%1 px of %2 in %3, expected %4 to %5")
                            .arg(seen)
                            .arg(colour.name())
                            .arg(describe(area))
                            .arg(atLeast)
                            .arg(atMost)));
}

void DesignTest::textsShowWholeInTheirFontsAndColours_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QRect>("area");  // in the client area: the control, and where its text must end
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("down");  // px from the top where the text's line starts

    const QFont numbers = designedFont(QStringLiteral("Arial"), 36, true);
    const QFont titles = designedFont(QStringLiteral("Arial"), 29, false);
    const QFont counters = designedFont(QStringLiteral("Arial"), 37, true);
    const QFont banners = designedFont(QStringLiteral("Arial"), 53, true);
    const int numberAlignment = Qt::AlignHCenter | Qt::AlignTop;
    const int topLeft = Qt::AlignLeft | Qt::AlignTop;

    // A number centred across its cell, at its top.
    QTest::newRow("left 13") << Moment::Start << QRect(41, 88, 56, 56) << "13" << numbers << NumberColor << CellColor
                             << numberAlignment << 0;
    QTest::newRow("right 9") << Moment::Start << QRect(504, 88, 56, 56) << "9" << numbers << NumberColor << CellColor
                             << numberAlignment << 0;
    QTest::newRow("right 50") << Moment::Start << QRect(561, 373, 56, 56) << "50" << numbers << NumberColor
                              << CellColor << numberAlignment << 0;
    QTest::newRow("left 2 found") << Moment::LeftFoundTwo << QRect(269, 430, 56, 56) << "2" << numbers << FoundColor
                                  << CellColor << numberAlignment << 0;
    QTest::newRow("left 2 next at very easy") << Moment::VeryEasy << QRect(269, 430, 56, 56) << "2" << numbers
                                              << NumberColor << HintColor << numberAlignment << 0;
    QTest::newRow("left 13 after a new game") << Moment::NewGameAfterAFewFinds << QRect(41, 88, 56, 56) << "13"
                                              << numbers << Black << CellColor << numberAlignment << 0;
    // The titles, whole, with room around them, as a label sized to its
    // text shows it.
    QTest::newRow("Ll") << Moment::Start << QRect(193, 2, 120, 38) << "Игрок 1" << titles << Black << WindowColor
                        << topLeft << lineBelowTopOfALabel(QStringLiteral("Игрок 1"), titles);
    QTest::newRow("Lr") << Moment::Start << QRect(652, 4, 120, 36) << "Игрок 2" << titles << Black << WindowColor
                        << topLeft << lineBelowTopOfALabel(QStringLiteral("Игрок 2"), titles);
    // The counters, as large as their text.
    QTest::newRow("L1 at 2") << Moment::LeftFoundTwo << QRect(216, 41, 60, 45) << "2" << counters << Navy
                             << WindowColor << topLeft << 0;
    QTest::newRow("L2 at 50") << Moment::RightWon << QRect(678, 41, 60, 45) << "50" << counters << Navy
                              << WindowColor << topLeft << 0;
    // The banners: the winner's as designed; the loser's is as wide as its
    // text, which the font system decides (a pixel more or less on Windows),
    // so its designed part.
    QTest::newRow("Label1 won") << Moment::LeftWon << QRect(54, 231, 360, 63) << "Вы выиграли" << banners << Black
                                << FoundColor << topLeft << 0;
    QTest::newRow("Label2 lost") << Moment::LeftWon << QRect(520, 231, 360, 63) << "Вы проиграли" << banners
                                 << Black << LostColor << topLeft << 0;
    QTest::newRow("Label2 won") << Moment::RightWon << QRect(520, 231, 360, 63) << "Вы выиграли" << banners
                                << Black << FoundColor << topLeft << 0;
}

void DesignTest::textsShowWholeInTheirFontsAndColours()
{
    QFETCH(Moment, moment);
    QFETCH(QRect, area);
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(QColor, ink);
    QFETCH(QColor, background);
    QFETCH(int, alignment);
    QFETCH(int, down);
    Window w;
    reach(w, moment);
    const QImage shown = w.screen().copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage alone = drawnAlone(text, font, ink, background, area.size(), QPoint(0, down), Qt::Alignment(alignment));
    int differing = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            differing += shown.pixel(x, y) != alone.pixel(x, y);
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 of %2 px differ in %3")
                                            .arg(differing)
                                            .arg(area.width() * area.height())
                                            .arg(describe(area))));
}

void DesignTest::menuHoldsItsEntriesInOrderWithTheirTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");  // none for the menu bar
    QTest::addColumn<int>("index");       // its place among its parent's entries
    QTest::addColumn<QString>("text");

    QTest::newRow("MenuItem1") << "MenuItem1" << "" << 0 << "Файл";
    QTest::newRow("MenuItem2") << "MenuItem2" << "MenuItem1" << 0 << "Новая игра";
    QTest::newRow("MenuItem3") << "MenuItem3" << "MenuItem1" << 1 << "Выход";
    QTest::newRow("MenuItem4") << "MenuItem4" << "" << 1 << "Параметры";
    QTest::newRow("MenuItem5") << "MenuItem5" << "MenuItem4" << 0 << "Уровень";
    QTest::newRow("MenuItem6") << "MenuItem6" << "MenuItem5" << 0 << "Очень простой";
    QTest::newRow("MenuItem7") << "MenuItem7" << "MenuItem5" << 1 << "Простой";
    QTest::newRow("MenuItem8") << "MenuItem8" << "MenuItem5" << 2 << "Сложный";
    QTest::newRow("MenuItem9") << "MenuItem9" << "" << 2 << "Справка";
    QTest::newRow("MenuItem10") << "MenuItem10" << "MenuItem9" << 0 << "О программе";
}

void DesignTest::menuHoldsItsEntriesInOrderWithTheirTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(int, index);
    QFETCH(QString, text);
    Window w;
    const QList<QAction *> siblings =
        parent.isEmpty() ? w->menuBar()->actions() : w.control<QMenu>(parent)->actions();
    QVERIFY2(index < siblings.size(), qPrintable(QString::number(siblings.size())));
    QCOMPARE(siblings[index]->objectName(), name);
    QCOMPARE(siblings[index]->text(), text);
}

QTEST_MAIN(DesignTest)
#include "design_test.moc"
