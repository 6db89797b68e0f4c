// Every language's texts in the places designed for the Russian ones: the
// window and the About panel laid out in each, nothing wider than its place,
// nothing cut off, nothing over its neighbour.

#include "translation.h"
#include "window_driver.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTranslator>

#include <algorithm>

using namespace testing_window;

namespace {

// A language's translation in force for one test, as the program installs it.
class LanguageInForce
{
public:
    explicit LanguageInForce(const QString &language)
    {
        if (language == QLatin1String("ru"))
            return;
        if (!m_translator.load(QStringLiteral(":/i18n/number-race_%1.qm").arg(language)))
            qFatal("no translation %s in the program", qPrintable(language));
        QCoreApplication::installTranslator(&m_translator);
    }
    ~LanguageInForce() { QCoreApplication::removeTranslator(&m_translator); }
    LanguageInForce(const LanguageInForce &) = delete;
    LanguageInForce &operator=(const LanguageInForce &) = delete;

private:
    QTranslator m_translator;
};

// How a label's text wraps at a width: its lines, and the widest of them.
struct Wrapped {
    int lines = 0;
    qreal widest = 0;
};

Wrapped wrapped(const QLabel *label, int width)
{
    Wrapped result;
    const QFontMetricsF metrics(label->font());
    for (const QString &paragraph : label->text().split(u'\n')) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++result.lines;
            result.widest = std::max(result.widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return result;
}

QString describe(QRect r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class TranslatedLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void everyLanguageIsLaidOutHere();
    void windowTextsFitTheirPlaces_data();
    void windowTextsFitTheirPlaces();
    void aboutPanelTextsFitTheirPlaces_data();
    void aboutPanelTextsFitTheirPlaces();

private:
    static void languages();
};

void TranslatedLayoutTest::languages()
{
    // Each language with texts of its own, so a translation that is not
    // there (or not in force) shows as the Russian.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("won");
    QTest::newRow("ru") << "ru" << "Найди все числа от 2 до 50" << "Игрок 1" << "Вы выиграли";
    QTest::newRow("de") << "de" << "Finde alle Zahlen von 2 bis 50" << "Spieler 1" << "Gewonnen!";
    QTest::newRow("en") << "en" << "Find all the numbers from 2 to 50" << "Player 1" << "You won";
    QTest::newRow("fr") << "fr" << "Trouve tous les nombres de 2 à 50" << "Joueur 1" << "Tu as gagné";
    QTest::newRow("uk") << "uk" << "Знайди всі числа від 2 до 50" << "Гравець 1" << "Ви виграли";
}

void TranslatedLayoutTest::everyLanguageIsLaidOutHere()
{
    // A language added to the program needs its row in languages().
    QCOMPARE(ui::languages(), QStringList({"ru", "de", "en", "fr", "uk"}));
}

void TranslatedLayoutTest::windowTextsFitTheirPlaces_data()
{
    languages();
}

void TranslatedLayoutTest::windowTextsFitTheirPlaces()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);
    QFETCH(QString, player);
    QFETCH(QString, won);
    const LanguageInForce inForce(language);
    Window w;
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w.control<QLabel>("Ll")->text(), player);

    // The menu bar shows every menu within the window, none moved to its
    // overflow button.
    QMenuBar *bar = w->menuBar();
    for (QAction *menu : bar->actions()) {
        const QRect at = bar->actionGeometry(menu);
        QVERIFY2(!at.isEmpty() && at.right() < w->width(),
                 qPrintable(QStringLiteral("menu %1 at %2").arg(menu->text(), describe(at))));
    }

    // The widest counters there are, and both banners.
    w.play(Side::Left, 2, 50);
    w.play(Side::Right, 2, 49);
    QCOMPARE(w.control<QLabel>("Label1")->text(), won);
    const QImage seen = w.screen();
    for (Side side : race::Sides) {
        const bool left = side == Side::Left;
        const QRect board = ui::boardRect(side);

        // The title, whole, over its board, above the counters and the cells.
        auto *title = w.control<QLabel>(left ? "Ll" : "Lr");
        const QRect titleAt = w.inClient(title);
        QCOMPARE(title->size(), title->sizeHint());
        const int room = left ? layout::BoardLeft[1] : layout::ClientWidth;
        QVERIFY2(titleAt.right() < room, qPrintable(title->text() + u' ' + describe(titleAt)));
        const QRect counterAt = w.inClient(w.control(left ? "L1" : "L2"));
        QVERIFY2(!titleAt.intersects(counterAt), qPrintable(describe(titleAt) + u' ' + describe(counterAt)));
        QVERIFY(titleAt.bottom() < board.top());

        // The banner, whole, within its board, and seen so: beside the board
        // the window's colour stays.
        auto *banner = w.control<QLabel>(left ? "Label1" : "Label2");
        const QRect bannerAt = w.inClient(banner);
        QVERIFY(banner->width() >= banner->sizeHint().width());
        QVERIFY2(bannerAt.left() >= board.left() && bannerAt.right() <= board.right(),
                 qPrintable(banner->text() + u' ' + describe(bannerAt)));
        const int beside = board.right() + 1;
        const int besideEnd = left ? layout::BoardLeft[1] - 1 : layout::ClientWidth - 1;
        const QRect strip(beside, bannerAt.center().y(), besideEnd - beside + 1, 1);
        QCOMPARE(count(seen, strip, colour(layout::WindowColor)), strip.width());
    }
}

void TranslatedLayoutTest::aboutPanelTextsFitTheirPlaces_data()
{
    languages();
}

void TranslatedLayoutTest::aboutPanelTextsFitTheirPlaces()
{
    QFETCH(QString, language);
    const LanguageInForce inForce(language);
    Window w;
    w.about();
    auto *panel = w.control<QGroupBox>("GroupBox1");
    QWidget *texts = w.control("AboutText");

    // The caption in the frame's top edge, with the gap it breaks in the
    // frame line, inside the panel's right edge.
    const int captionRight = 8 + QFontMetrics(panel->font()).horizontalAdvance(panel->title()) + 2;
    QVERIFY2(captionRight < panel->width() - 2, qPrintable(panel->title()));

    // The purpose: its fixed 597 x 52, no word wider, and two lines as
    // designed (a third would start below the label).
    auto *purpose = w.control<QLabel>("Label3");
    QCOMPARE(purpose->size(), QSize(597, 52));
    const Wrapped purposeText = wrapped(purpose, purpose->width());
    QVERIFY2(purposeText.widest <= 597 && purposeText.lines <= 2,
             qPrintable(QStringLiteral("%1 lines, %2 px: ").arg(purposeText.lines).arg(purposeText.widest) +
                        purpose->text()));

    // The tools, as wide as designed and as high as their lines, above the
    // authors; the authors on one line, clear of OK and within the panel.
    auto *tools = w.control<QLabel>("Label4");
    auto *authors = w.control<QLabel>("Label5");
    QCOMPARE(tools->width(), 582);
    QVERIFY(wrapped(tools, tools->width()).widest <= 582);
    QVERIFY2(tools->geometry().bottom() < authors->y(),
             qPrintable(describe(tools->geometry()) + u' ' + describe(authors->geometry())));
    QCOMPARE(authors->size(), authors->sizeHint());
    QVERIFY2(authors->geometry().right() < texts->width(), qPrintable(describe(authors->geometry())));
    auto *ok = w.control<QPushButton>("Button1");
    const QRect okAt = ok->geometry().translated(-texts->pos());
    QVERIFY2(!authors->geometry().intersects(okAt), qPrintable(describe(authors->geometry())));

    // OK keeps its designed 59 x 31, its text inside the part the style draws text in.
    QCOMPARE(ok->size(), QSize(59, 31));
    QStyleOptionButton option;
    option.initFrom(ok);
    option.text = ok->text();
    const QRect contents = ok->style()->subElementRect(QStyle::SE_PushButtonContents, &option, ok);
    QVERIFY2(QFontMetrics(ok->font()).horizontalAdvance(ok->text()) <= contents.width(),
             qPrintable(ok->text() + u' ' + describe(contents)));
}

QTEST_MAIN(TranslatedLayoutTest)
#include "translated_layout_test.moc"
