// layout.json, which the scripts that drive the built program read (the X,
// Wine and browser tests, the guide's screenshots), against the window as
// built: each place in it is where the window puts its control, each font
// the control's, and each colour what the window shows. The window is built
// from the same file, through the header CMake writes from it; this holds
// that writing to the file. The file is built in.

#include "window_driver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

using namespace testing_window;

namespace {

QJsonObject layoutFile()
{
    QFile file(QStringLiteral(":/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("layout.json is not built in");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qFatal("layout.json: %s", qPrintable(error.errorString()));
    return document.object();
}

QString sideName(Side side)
{
    return side == Side::Left ? QStringLiteral("left") : QStringLiteral("right");
}

// A value at a path of keys such as "banners/left"; undefined if any is missing.
QJsonValue at(const QJsonObject &json, const QString &path)
{
    QJsonValue value = json;
    for (const QString &key : path.split(u'/'))
        value = value.toObject().value(key);
    return value;
}

QPoint point(const QJsonValue &v)
{
    return {v[u"x"].toInt(-1), v[u"y"].toInt(-1)};
}

QSize size(const QJsonValue &v)
{
    return {v[u"width"].toInt(-1), v[u"height"].toInt(-1)};
}

QRect rect(const QJsonValue &v)
{
    return {point(v), size(v)};
}

// The cell of n as the file places it.
QRect cellOf(const QJsonObject &json, Side side, int n)
{
    const QJsonValue board = at(json, "boards/" + sideName(side));
    const QJsonArray rows = board[u"rows"].toArray();
    const int size = at(json, "cell/size").toInt(-1);
    const int pitch = at(json, "cell/pitch").toInt(-1);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QJsonArray numbers = rows[row].toArray();
        for (qsizetype column = 0; column < numbers.size(); ++column) {
            if (numbers[column].toInt() == n) {
                return {board[u"left"].toInt(-1) + pitch * int(column),
                        at(json, "boardTop").toInt(-1) + pitch * int(row), size, size};
            }
        }
    }
    qFatal("layout.json has no %d on the %s board", n, qPrintable(sideName(side)));
}

// How each designed colour is brought on screen, and where it shows then.
enum class Probe {
    WindowBackground,  // the client area's corner
    CellBackground,    // a cell's corner at the start
    HintedCell,        // the next number's corner at the very easy level
    WinnersBanner,     // inside the left banner after the left player has won
    LosersBanner,      // inside the right banner then
    FirstNumbers,      // the numbers' ink at the start
    LaterNumbers,      // the numbers' ink after a new game
    Counter,           // the left counter's ink after the first number
    AboutPanel,        // inside the About panel, beside its title
};

struct ColourCheck {
    const char *key;
    Probe probe;
};

constexpr ColourCheck ColourChecks[] = {
    {"window", Probe::WindowBackground}, {"cell", Probe::CellBackground}, {"hint", Probe::HintedCell},
    {"found", Probe::WinnersBanner},     {"lost", Probe::LosersBanner},   {"number", Probe::FirstNumbers},
    {"black", Probe::LaterNumbers},      {"navy", Probe::Counter},        {"about", Probe::AboutPanel},
};

}  // namespace

Q_DECLARE_METATYPE(Probe)

class LayoutJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void clientAreaIsTheWindows();
    void everyCellStandsWhereItsBoardSays();
    void countersBannersAndAboutPanelStandWhereSaid_data();
    void countersBannersAndAboutPanelStandWhereSaid();
    void aboutPanelsContentsStandWhereSaid();
    void everyFontIsTheControlsOwn_data();
    void everyFontIsTheControlsOwn();
    void everyFontOfTheFileIsChecked();
    void everyColourIsOneTheWindowShows_data();
    void everyColourIsOneTheWindowShows();
    void everyColourOfTheFileIsChecked();

private:
    const QJsonObject m_layout = layoutFile();
};

void LayoutJsonTest::clientAreaIsTheWindows()
{
    Window w;
    QCOMPARE(w.client()->size(), size(m_layout[u"client"]));
}

void LayoutJsonTest::everyCellStandsWhereItsBoardSays()
{
    Window w;
    for (Side side : race::Sides) {
        const QJsonArray rows = at(m_layout, "boards/" + sideName(side) + "/rows").toArray();
        QCOMPARE(rows.size(), layout::Rows);
        std::set<int> numbers;
        for (const QJsonValue row : rows) {
            QCOMPARE(row.toArray().size(), layout::Columns);
            for (const QJsonValue n : row.toArray())
                numbers.insert(n.toInt());
        }
        // Each of 2 to 50 once: then a cell named after each stands where the file says.
        QCOMPARE(numbers.size(), std::size_t(race::NumberCount));
        for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
            auto *cell = w.control<QLabel>(cellName(side, n));
            QCOMPARE(cell->text(), QString::number(n));
            QCOMPARE(w.inClient(cell), cellOf(m_layout, side, n));
        }
    }
}

void LayoutJsonTest::countersBannersAndAboutPanelStandWhereSaid_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("sized");  // the file gives the whole rectangle, not just the corner

    QTest::newRow("left title") << "Ll" << "titles/left" << false;
    QTest::newRow("right title") << "Lr" << "titles/right" << false;
    QTest::newRow("left counter") << "L1" << "counters/left" << false;
    QTest::newRow("right counter") << "L2" << "counters/right" << false;
    QTest::newRow("left banner") << "Label1" << "banners/left" << false;
    QTest::newRow("right banner") << "Label2" << "banners/right" << false;
    QTest::newRow("About panel") << "GroupBox1" << "about" << true;
    QTest::newRow("left results") << "Label6" << "results/left" << true;
    QTest::newRow("right results") << "Label7" << "results/right" << true;
    QTest::newRow("lesson's results") << "Label8" << "results/lesson" << true;
}

void LayoutJsonTest::countersBannersAndAboutPanelStandWhereSaid()
{
    QFETCH(QString, control);
    QFETCH(QString, path);
    QFETCH(bool, sized);

    Window w;
    const QWidget *placed = w.control(control);
    QCOMPARE(placed->parentWidget(), w.client());
    if (sized)
        QCOMPARE(placed->geometry(), rect(at(m_layout, path)));
    else
        QCOMPARE(placed->pos(), point(at(m_layout, path)));
}

void LayoutJsonTest::aboutPanelsContentsStandWhereSaid()
{
    Window w;
    w.about();
    const QWidget *panel = w.control("GroupBox1");
    const QPoint client = panel->contentsRect().topLeft();
    const QWidget *texts = w.control("AboutText");
    QCOMPARE(texts->pos(), client);
    QCOMPARE(w.control("Label3")->geometry(), rect(at(m_layout, "aboutContents/purpose")));
    QCOMPARE(w.control("Label4")->pos(), point(at(m_layout, "aboutContents/tools")));
    QCOMPARE(w.control("Label4")->width(), at(m_layout, "aboutContents/tools/width").toInt(-1));
    QCOMPARE(w.control("Label5")->pos(), point(at(m_layout, "aboutContents/authors")));
    QCOMPARE(w.control("Button1")->geometry(), rect(at(m_layout, "aboutContents/ok")).translated(client));
}

// Which control shows each font of the file.
constexpr std::pair<const char *, const char *> FontChecks[] = {
    {"window", "Client"},    {"numbers", "Ll2"},         {"titles", "Ll"},          {"counters", "L1"},
    {"banners", "Label1"},   {"aboutCaption", "GroupBox1"}, {"aboutTexts", "Label3"}, {"ok", "Button1"},
    {"results", "Label6"},
};

void LayoutJsonTest::everyFontIsTheControlsOwn_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("control");
    for (const auto &[key, control] : FontChecks)
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(control);
}

void LayoutJsonTest::everyFontIsTheControlsOwn()
{
    QFETCH(QString, key);
    QFETCH(QString, control);

    const QJsonValue written = at(m_layout, "fonts/" + key);
    Window w;
    const QFont font = w.control(control)->font();
    QCOMPARE(font.family(), written[u"family"].toString());
    QCOMPARE(font.pixelSize(), written[u"pixelSize"].toInt(-1));
    QCOMPARE(font.bold(), written[u"bold"].toBool());
}

void LayoutJsonTest::everyFontOfTheFileIsChecked()
{
    QStringList checked;
    for (const auto &check : FontChecks)
        checked << QString::fromLatin1(check.first);
    QStringList written = m_layout[u"fonts"].toObject().keys();
    checked.sort();
    written.sort();
    QCOMPARE(written, checked);
}

void LayoutJsonTest::everyColourIsOneTheWindowShows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Probe>("probe");
    for (const ColourCheck &check : ColourChecks)
        QTest::newRow(check.key) << QString::fromLatin1(check.key) << check.probe;
}

void LayoutJsonTest::everyColourIsOneTheWindowShows()
{
    QFETCH(QString, key);
    QFETCH(Probe, probe);

    const QString written = at(m_layout, "colours/" + key).toString();
    const QColor designed(written);
    QVERIFY2(designed.isValid() && written.size() == 7, qPrintable(key + ": " + written));

    Window w;
    const QRect two = cellOf(m_layout, Side::Left, 2);
    const QPoint leftBanner = point(at(m_layout, "banners/left"));
    const QPoint rightBanner = point(at(m_layout, "banners/right"));
    switch (probe) {
    case Probe::WindowBackground:
        QCOMPARE(w.screen().pixelColor(0, 0), designed);
        break;
    case Probe::CellBackground:
        QCOMPARE(w.screen().pixelColor(two.topLeft()), designed);
        break;
    case Probe::HintedCell:
        w.chooseLevel(Level::VeryEasy);
        QCOMPARE(w.screen().pixelColor(two.topLeft()), designed);
        break;
    case Probe::WinnersBanner:
    case Probe::LosersBanner: {
        w.play(Side::Left, 2, 50);
        const QPoint corner = probe == Probe::WinnersBanner ? leftBanner : rightBanner;
        QCOMPARE(w.screen().pixelColor(corner + QPoint(2, 2)), designed);
        // At least the designed size, as the scripts expect it to cover the board.
        const QRect banner = w.control(probe == Probe::WinnersBanner ? "Label1" : "Label2")->geometry();
        const QSize least = size(at(m_layout, "bannerSize"));
        QVERIFY(banner.contains(QRect(corner, least)));
        QCOMPARE(banner.height(), least.height());
        break;
    }
    case Probe::FirstNumbers:
        QVERIFY(count(w.screen(), two, designed) > 50);
        break;
    case Probe::LaterNumbers:
        w.newGame();
        QVERIFY(count(w.screen(), two, designed) > 50);
        break;
    case Probe::Counter: {
        w.click(Side::Left, 2);
        QCOMPARE(w.counter(Side::Left), QStringLiteral("2"));
        const QRect counter(point(at(m_layout, "counters/left")), w.control("L1")->size());
        QVERIFY(count(w.screen(), counter, designed) > 20);
        break;
    }
    case Probe::AboutPanel: {
        w.about();
        const QRect panel = rect(at(m_layout, "about"));
        QCOMPARE(w.screen().pixelColor(panel.right() - 10, panel.top() + 3), designed);
        break;
    }
    }
}

void LayoutJsonTest::everyColourOfTheFileIsChecked()
{
    QStringList checked;
    for (const ColourCheck &check : ColourChecks)
        checked << QString::fromLatin1(check.key);
    QStringList written = m_layout[u"colours"].toObject().keys();
    checked.sort();
    written.sort();
    QCOMPARE(written, checked);
}

QTEST_MAIN(LayoutJsonTest)
#include "layout_json_test.moc"
