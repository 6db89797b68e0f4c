// The results after a race, as the window shows them below the boards: the
// race's time, each child's wrong touches and how far each got, and the
// lesson's score. Written out here as plain texts, places and colours; the
// clicks carry moments of the test's own, as the platform stamps a press.

#include "window_driver.h"

#include <QPainter>
#include <QTranslator>

#include <chrono>

using namespace testing_window;
using std::chrono::milliseconds;

namespace {

// Below the boards, whose last row ends at y 486, to the client area's bottom.
const QRect Strip(0, 487, 942, 101);
const QColor Black(0x00, 0x00, 0x00);
const QColor WindowColor(0x80, 0xFF, 0xFF);

// Under each board, two lines centred on its width; under both, one line.
const QRect LeftResults(41, 490, 398, 60);
const QRect RightResults(504, 490, 398, 60);
const QRect LessonResults(41, 552, 861, 32);

QFont resultsFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    return font;
}

// A text as Qt draws it in the results' font, black on the window's colour,
// centred across an area from its top: what the window must show there.
QImage drawnAlone(const QString &text, QSize area)
{
    QImage image(area, QImage::Format_RGB32);
    image.fill(WindowColor);
    QPainter painter(&image);
    painter.setFont(resultsFont());
    painter.setPen(Black);
    painter.drawText(QRect(QPoint(0, 0), area), Qt::AlignHCenter | Qt::AlignTop, text);
    return image;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

QString describe(QRect r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The strip below the boards shows nothing but the window's colour.
bool stripIsBare(const Window &w)
{
    return count(w.screen(), Strip, WindowColor) == Strip.width() * Strip.height();
}

// One race to the left player's win, each press later than the one before:
// the right child 2 to 30 from 3 s, a number a second; the left child 2 to
// 20 from 32 s; two wrong touches on the left and three on the right; the
// left child 21 to 50 from 56 s, 50 at 85 s. The race's time runs from the
// right child's 2 to the left child's 50: 82 s.
void leftWinsIn1m22(const Window &w)
{
    w.playAt(Side::Right, 2, 30, milliseconds(3'000), milliseconds(1'000));
    w.playAt(Side::Left, 2, 20, milliseconds(32'000), milliseconds(1'000));
    w.clickAt(Side::Left, 22, milliseconds(51'000));   // skipping 21
    w.clickAt(Side::Left, 20, milliseconds(52'000));   // just found
    w.clickAt(Side::Right, 2, milliseconds(53'000));   // found long ago
    w.clickAt(Side::Right, 50, milliseconds(54'000));
    w.clickAt(Side::Right, 45, milliseconds(55'000));
    w.playAt(Side::Left, 21, 50, milliseconds(56'000), milliseconds(1'000));
}

}  // namespace

class ResultsTest : public QObject
{
    Q_OBJECT

private slots:
    void nothingNewShowsDuringARace();
    void theResultsOfAWonRaceShowBelowTheBoards();
    void theLoserPlayingOnChangesNoResult();
    void aNewGameTakesThemAwayAndTheScoreCountsOn();
    void aChildWhoFoundNothingIsToldSoNotZero();
    void offTheWindowIsTheDesignedOnePixelForPixel();
    void theyShowFullScreenAtTheScreensScale();
    void theyAreInTheChosenLanguage();
};

void ResultsTest::nothingNewShowsDuringARace()
{
    Window w;
    QVERIFY(stripIsBare(w));
    w.playAt(Side::Left, 2, 49, milliseconds(1'000), milliseconds(1'000));
    w.clickAt(Side::Left, 7, milliseconds(60'000));
    w.clickAt(Side::Right, 9, milliseconds(61'000));
    w.playAt(Side::Right, 2, 40, milliseconds(62'000), milliseconds(1'000));
    QVERIFY(stripIsBare(w));
    for (const char *name : {"Label6", "Label7", "Label8"})
        QVERIFY2(!w.control(name)->isVisible(), name);
}

void ResultsTest::theResultsOfAWonRaceShowBelowTheBoards()
{
    Window w;
    leftWinsIn1m22(w);
    QCOMPARE(w.control<QLabel>("Label1")->text(), QStringLiteral("Вы выиграли"));

    const struct {
        const char *name;
        QRect area;
        QString text;
    } shown[] = {
        {"Label6", LeftResults, QStringLiteral("Найдено до 50\nНеверных касаний: 2")},
        {"Label7", RightResults, QStringLiteral("Найдено до 30\nНеверных касаний: 3")},
        {"Label8", LessonResults, QStringLiteral("Время забега: 1:22      Счёт урока: 1 : 0")},
    };
    const QImage screen = w.screen();
    for (const auto &[name, area, text] : shown) {
        const auto *label = w.control<QLabel>(name);
        QVERIFY2(label->isVisible(), name);
        QCOMPARE(label->text(), text);
        QCOMPARE(w.inClient(label), area);
        const int differing = differingPixels(screen.copy(area).convertToFormat(QImage::Format_RGB32),
                                              drawnAlone(text, area.size()));
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 px differ in %3")
                                                .arg(QLatin1String(name))
                                                .arg(differing)
                                                .arg(describe(area))));
    }
    // The rest of the strip stays the window's: results cover neither board nor banner.
    QImage bare = screen.copy(Strip);
    for (QRect area : {LeftResults, RightResults, LessonResults}) {
        QPainter painter(&bare);
        painter.fillRect(area.translated(-Strip.topLeft()), WindowColor);
    }
    QCOMPARE(count(bare, bare.rect(), WindowColor), Strip.width() * Strip.height());
}

void ResultsTest::theLoserPlayingOnChangesNoResult()
{
    Window w;
    leftWinsIn1m22(w);
    const QImage atTheWin = w.screen();
    w.playAt(Side::Right, 31, 49, milliseconds(90'000), milliseconds(1'000));
    w.clickAt(Side::Right, 3, milliseconds(120'000));
    QCOMPARE(w.counter(Side::Right), QStringLiteral("49"));
    QCOMPARE(w.control<QLabel>("Label7")->text(), QStringLiteral("Найдено до 30\nНеверных касаний: 3"));
    QCOMPARE(w.screen().copy(Strip), atTheWin.copy(Strip));
}

void ResultsTest::aNewGameTakesThemAwayAndTheScoreCountsOn()
{
    Window w;
    leftWinsIn1m22(w);
    w.newGame();
    QVERIFY(stripIsBare(w));
    QVERIFY(!w.control("Label8")->isVisible());

    // Abandoned by a new game: nobody's win.
    w.playAt(Side::Right, 2, 25, milliseconds(200'000), milliseconds(1'000));
    w.newGame();
    QVERIFY(stripIsBare(w));

    // The right child wins the next, in 10:05: from the left child's 2 at
    // 300 s to the right child's 50 at 905 s.
    w.playAt(Side::Left, 2, 11, milliseconds(300'000), milliseconds(10'000));
    w.playAt(Side::Right, 2, 50, milliseconds(401'000), milliseconds(10'500));
    QCOMPARE(w.control<QLabel>("Label8")->text(), QStringLiteral("Время забега: 10:05      Счёт урока: 1 : 1"));
    QCOMPARE(w.control<QLabel>("Label6")->text(), QStringLiteral("Найдено до 11\nНеверных касаний: 0"));
    QCOMPARE(w.control<QLabel>("Label7")->text(), QStringLiteral("Найдено до 50\nНеверных касаний: 0"));
    QVERIFY(!stripIsBare(w));
}

void ResultsTest::aChildWhoFoundNothingIsToldSoNotZero()
{
    Window w;
    w.clickAt(Side::Left, 5, milliseconds(500));
    w.playAt(Side::Right, 2, 50, milliseconds(1'000), milliseconds(1'000));
    QCOMPARE(w.control<QLabel>("Label6")->text(), QStringLiteral("Ничего не найдено\nНеверных касаний: 1"));
    QCOMPARE(w.control<QLabel>("Label8")->text(), QStringLiteral("Время забега: 0:48      Счёт урока: 0 : 1"));
}

void ResultsTest::offTheWindowIsTheDesignedOnePixelForPixel()
{
    Lesson off;
    off.results = false;
    Window without(Opening::Windowed, QGuiApplication::primaryScreen(), off);
    leftWinsIn1m22(without);
    QVERIFY(stripIsBare(without));
    for (const char *name : {"Label6", "Label7", "Label8"})
        QVERIFY2(!without.control(name)->isVisible(), name);

    // Everything but the results as with them: the boards and banners as designed.
    Window with;
    leftWinsIn1m22(with);
    QImage shown = with.screen();
    {
        QPainter painter(&shown);
        painter.fillRect(Strip, WindowColor);
    }
    QCOMPARE(without.screen(), shown);
}

void ResultsTest::theyShowFullScreenAtTheScreensScale()
{
    // The design filling the screen, enlarged where the screen is larger (on
    // a 1920 x 1080 board by 1.77): the results with it, each in its place
    // below its board, drawn at the screen's resolution.
    Window w(Opening::FullScreen);
    const qreal scale = w->devicePixelRatioF();
    leftWinsIn1m22(w);
    const QImage shown = w.shown();
    for (const auto &[name, area] : {std::pair{"Label6", LeftResults}, std::pair{"Label7", RightResults},
                                     std::pair{"Label8", LessonResults}}) {
        const QWidget *label = w.control(name);
        QVERIFY2(label->isVisible(), name);
        QCOMPARE(w.inClient(label), area);
        const QRectF scaled(QPointF(label->mapTo(w.get(), QPoint(0, 0))) * scale, QSizeF(area.size()) * scale);
        const int ink = count(shown, scaled.toRect(), Black);
        QVERIFY2(ink > 150 * scale * scale, qPrintable(QStringLiteral("%1: %2 black pixels").arg(name).arg(ink)));
    }
}

void ResultsTest::theyAreInTheChosenLanguage()
{
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/i18n/number-race_en.qm")));
    QCoreApplication::installTranslator(&english);
    Window w;
    leftWinsIn1m22(w);
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(w.control<QLabel>("Label6")->text(), QStringLiteral("Found up to 50\nWrong touches: 2"));
    QCOMPARE(w.control<QLabel>("Label8")->text(), QStringLiteral("Race time: 1:22      Lesson score: 1 : 0"));
}

QTEST_MAIN(ResultsTest)
#include "results_test.moc"
