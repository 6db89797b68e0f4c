// number-race-bench: how fast the game starts, answers a click and plays by
// its rules, and how much memory it takes, next to what the toolkit alone
// costs. One run prints one table.

#include "child.h"
#include "click_bench.h"
#include "frame_clock.h"
#include "main_window.h"
#include "play.h"
#include "rules_bench.h"
#include "stats.h"

#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using bench::ChildKind;

// The table reports medians, so one slow start does not move the figure. The warm-up start of each
// child that main makes beforehand comes on top of these.
constexpr int StartupRuns = 15;  // of each child, in turn
constexpr int MemoryRuns = 3;
constexpr int ClickRaces = 5;
// The limit for one child, from the wait after its start to its exit. A child that overruns it is
// reported as failed, and the run goes on with the next one.
constexpr int ChildTimeoutMs = 30000;

// These limits only decide the "met?" column. A missed goal leaves the exit status alone, which
// depends on the failed checks.
constexpr double StartupGoal = 1.15;  // of the text floor
constexpr double ClickGoalMs = 0.25;
constexpr double BoardClickGoalMs = 0.10;
constexpr double RulesGoalUs = 10.0;
// Measured against the empty window, unlike StartupGoal, whose floor is the window with text.
constexpr double MemoryGoal = 1.15;

// The classroom projector the window opens on, and beside it a 4K board for
// the full-screen start.
constexpr char Screens[] = R"({ "windowFrameMargins": false, "screens": [
    { "name": "Projector", "x": 0, "y": 0, "width": 1024, "height": 768 },
    { "name": "Board", "x": 1024, "y": 0, "width": 3840, "height": 2160 } ] })";
// The board alone, for the child that starts the game on it.
constexpr char BoardScreen[] = R"({ "windowFrameMargins": false, "screens": [
    { "name": "Board", "x": 0, "y": 0, "width": 3840, "height": 2160 } ] })";

// In the enum's own order, because kindIndex() uses the enumerator's value to index arrays that
// are as long as this one. Board stays out: it is run separately and has its own sample vectors.
constexpr std::array<ChildKind, 3> Kinds{ChildKind::Game, ChildKind::Empty, ChildKind::Text};

// The parent writes these words in runChildProcess() and the child reads them back in childCall(),
// so both sides stay in step through one definition.
const QString ChildOption = QStringLiteral("--child");
const QString RaceOption = QStringLiteral("--race");
const QString ScreensOption = QStringLiteral("--screens");

// Used in both directions: to build a child's command line, and in childCall() to recognise the
// word again. The names must therefore stay distinct.
QString kindName(ChildKind kind)
{
    switch (kind) {
    case ChildKind::Game: return QStringLiteral("game");
    case ChildKind::Empty: return QStringLiteral("empty");
    case ChildKind::Text: return QStringLiteral("text");
    case ChildKind::Board: return QStringLiteral("board");
    }
    return {};
}

// Game is 0, Empty 1 and Text 2, which fit the arrays sized by Kinds. Board is 3, past their end,
// so it must not be used as an index there.
std::size_t kindIndex(ChildKind kind)
{
    return static_cast<std::size_t>(kind);
}

struct ChildCall {
    bench::ChildRequest request;
    QString screens;  // the offscreen platform's screens, if not its own
};

// The bench starts itself again as a child:
//   --child game|empty|text|board [WxH] [--race] [--screens FILE]
std::optional<ChildCall> childCall(int argc, char **argv)
{
    // No value means that this process is the bench itself. A child needs at least the option and
    // its kind, hence three arguments with the program's name.
    if (argc < 3 || QString::fromLocal8Bit(argv[1]) != ChildOption)
        return std::nullopt;
    ChildCall call;
    // A word that matches no name leaves the request at its default kind, Game.
    for (ChildKind kind : {ChildKind::Game, ChildKind::Empty, ChildKind::Text, ChildKind::Board}) {
        if (QString::fromLocal8Bit(argv[2]) == kindName(kind))
            call.request.kind = kind;
    }
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // "942x588" splits into two parts and becomes the size. The options are tested first, and
        // the file name after --screens is consumed by ++i, so a path with an x in it is not taken
        // for a size.
        const QStringList wh = arg.split(QLatin1Char('x'));
        if (arg == RaceOption)
            call.request.race = true;
        else if (arg == ScreensOption && i + 1 < argc)
            call.screens = QString::fromLocal8Bit(argv[++i]);
        else if (wh.size() == 2)
            call.request.size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    return call;
}

// The optionals keep "not reported" apart from a measured zero. startupMs has no such mark: it
// stays 0 when no frame line came, as for the board child.
struct ChildReport {
    double startupMs = 0;
    std::optional<long> peakKb;
    std::optional<double> pictureBytes;
    std::vector<std::string> errors;
};

// Runs one child to its end, blocking, and turns what it printed into a report. Trouble comes back
// as text in errors, so one bad child does not stop the run.
ChildReport runChildProcess(ChildKind kind, bool race, QSize size, const QString &screens = {})
{
    QStringList args{ChildOption, kindName(kind), QStringLiteral("%1x%2").arg(size.width()).arg(size.height())};
    if (race)
        args << RaceOption;
    if (!screens.isEmpty())
        args << ScreensOption << screens;

    QProcess process;
    // The path is known only once an application object exists, so main() constructs its
    // FrameClock before the first child is started.
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(args);
    ChildReport report;
    // Read before start(), so the start-up figure includes creating the process and loading its
    // libraries, not just the work inside runChild().
    const std::int64_t started = bench::nowNs();
    process.start();
    // The wait also returns false when the program could not be started. On a timeout the child
    // may still be running, and the QProcess destructor kills it on return.
    if (!process.waitForFinished(ChildTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        report.errors.push_back("child " + args.join(QLatin1Char(' ')).toStdString() + " failed: " +
                                process.readAllStandardError().trimmed().toStdString());
        return report;
    }
    bool framed = false;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("frame ")) {
            framed = true;
            // The child prints an absolute time on the clock that started was read from. A frame
            // at 5250000000 ns after a start at 5000000000 ns gives 250 ms.
            report.startupMs = static_cast<double>(line.mid(6).toLongLong() - started) / 1e6;
        } else if (line.startsWith("hwm ") && line.mid(4) != "n/a") {
            report.peakKb = line.mid(4).toLong();
        } else if (line.startsWith("pictures ")) {
            report.pictureBytes = line.mid(9).toDouble();
        } else if (line.startsWith("error ")) {
            report.errors.push_back(kindName(kind).toStdString() + " child: " + line.mid(6).toStdString());
        }
    }
    // The board child prints no frame line, so only the other kinds are held to one.
    if (!framed && kind != ChildKind::Board)
        report.errors.push_back("child " + args.join(QLatin1Char(' ')).toStdString() + " showed no frame");
    return report;
}

std::string fixed(double value, int decimals)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// The fields stand in the order of the table's columns, and rows are filled by position, so a new
// column has to be added here, in the header and in cells.
struct Row {
    std::string measure, game, floor, figure, goal, met;
};

// A Markdown table, so that a run can go into docs/speed.md as it is.
void printTable(const std::vector<Row> &rows)
{
    const Row head{"measure", "game", "floor/empty", "ratio or figure", "goal", "met?"};
    // Gives a row's texts as pointers, so that columns can be walked by index without copying.
    // They point into the row, which must outlive their use.
    auto cells = [](const Row &r) {
        return std::array<const std::string *, 6>{&r.measure, &r.game, &r.floor, &r.figure, &r.goal, &r.met};
    };
    // Widths count bytes: every text here is ASCII.
    std::array<std::size_t, 6> width{};
    for (std::size_t i = 0; i < width.size(); ++i) {
        width[i] = cells(head)[i]->size();
        for (const Row &r : rows)
            width[i] = std::max(width[i], cells(r)[i]->size());
    }
    auto print = [&](const Row &r) {
        std::string line = "|";
        for (std::size_t i = 0; i < width.size(); ++i)
            line += " " + *cells(r)[i] + std::string(width[i] - cells(r)[i]->size(), ' ') + " |";
        std::puts(line.c_str());
    };
    print(head);
    // Two dashes more than the column's width cover the space on either side of a cell, which
    // keeps the bars in line.
    std::string rule = "|";
    for (std::size_t w : width)
        rule += std::string(w + 2, '-') + "|";
    std::puts(rule.c_str());
    for (const Row &r : rows)
        print(r);
}

std::string yesNo(bool met)
{
    return met ? "yes" : "NO";
}

// Takes kB, so callers that hold bytes divide by 1024 first. 2048 kB gives "2.0 MiB".
std::string mebibytes(double kb)
{
    return fixed(kb / 1024.0, 1) + " MiB";
}

// The offscreen platform says so for every window feature it lacks; that is
// no news here, and would only break up the table.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    // Everything else still goes to stderr, apart from the table on stdout.
    std::fputs((qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

}  // namespace

int main(int argc, char *argv[])
{
    // Every process of the bench, children included, runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Decided before any application object exists: Qt reads the platform variable when the
    // application is constructed, and runChild() constructs the child's own.
    if (const std::optional<ChildCall> child = childCall(argc, argv)) {
        if (!child->screens.isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + child->screens.toLocal8Bit());
        return bench::runChild(argc, argv, child->request);
    }

    qInstallMessageHandler(quietOffscreen);
    // Both files are removed when these objects are destroyed. They live until main() ends, since
    // the board children open boardScreen by name long after it is written.
    QTemporaryFile screens;
    QTemporaryFile boardScreen;
    // The literal's closing zero is not written, hence the minus one. The flush puts the text on
    // disk before anyone opens the file by its name.
    if (!screens.open() || screens.write(Screens) != qint64(sizeof Screens - 1) || !screens.flush() ||
        !boardScreen.open() || boardScreen.write(BoardScreen) != qint64(sizeof BoardScreen - 1) ||
        !boardScreen.flush())
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    bench::FrameClock app(argc, argv);
    // The children measure start-up on the plain offscreen screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::string> errors;
    auto collect = [&errors](const ChildReport &r) { errors.insert(errors.end(), r.errors.begin(), r.errors.end()); };

    // Built now for its size, which the empty and text windows take over, but shown only once all
    // the children are done.
    ui::TForm1 form;
    const QSize size = form.size();

    // In turn, so that whatever else the machine is doing falls on all kinds alike.
    std::array<std::vector<double>, Kinds.size()> startupMs;
    for (ChildKind kind : Kinds)
        runChildProcess(kind, false, size);  // fills the file cache; not counted
    for (int i = 0; i < StartupRuns; ++i) {
        for (ChildKind kind : Kinds) {
            const ChildReport report = runChildProcess(kind, false, size);
            collect(report);
            startupMs[kindIndex(kind)].push_back(report.startupMs);
        }
    }

    std::array<std::vector<double>, Kinds.size()> peakKb;
    std::vector<double> boardPeakKb;
    std::vector<double> boardPictureBytes;
    for (int i = 0; i < MemoryRuns; ++i) {
        for (ChildKind kind : Kinds) {
            const ChildReport report = runChildProcess(kind, true, size);
            collect(report);
            // Where the system gives no peak, the sample is left out rather than counted as 0, so
            // these vectors can stay empty.
            if (report.peakKb)
                peakKb[kindIndex(kind)].push_back(static_cast<double>(*report.peakKb));
        }
        // This child gets the screen file with the 4K board alone, which makes that board its
        // primary screen.
        const ChildReport board = runChildProcess(ChildKind::Board, true, size, boardScreen.fileName());
        collect(board);
        if (board.peakKb)
            boardPeakKb.push_back(static_cast<double>(*board.peakKb));
        if (board.pictureBytes)
            boardPictureBytes.push_back(*board.pictureBytes);
    }

    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        errors.emplace_back("the window was never exposed");
    const bench::ClickTiming clicks = bench::benchClicks(form, app, ClickRaces);
    form.hide();

    // The full-screen start on the 4K board: the same clicks, many more pixels.
    QScreen *boardScreenOfApp = QGuiApplication::primaryScreen();
    // The name comes from the Screens text above. Without a match the primary screen stays chosen.
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == QStringLiteral("Board"))
            boardScreenOfApp = screen;
    }
    ui::TForm1 board;
    board.fit().showFullScreenOn(boardScreenOfApp);
    if (!QTest::qWaitForWindowExposed(&board))
        errors.emplace_back("the full-screen window was never exposed");
    const bench::ClickTiming boardClicks = bench::benchClicks(board, app, ClickRaces);
    // A race is 98 touches, and the losing side's 50 brings no frame, so 97 samples are due from
    // each. Five races must give 485 on either window.
    for (const bench::ClickTiming *timing : {&clicks, &boardClicks}) {
        if (timing->ms.size() != static_cast<std::size_t>(ClickRaces) * (bench::WholeRace.size() - 1))
            errors.push_back("only " + std::to_string(timing->ms.size()) + " clicks were followed by a frame");
    }

    const bench::RulesTiming rules = bench::benchRules();

    auto startup = [&](ChildKind kind) { return bench::median(startupMs[kindIndex(kind)]); };
    const double game = startup(ChildKind::Game);
    const double empty = startup(ChildKind::Empty);
    const double text = startup(ChildKind::Text);
    const double clickMedian = bench::median(clicks.ms);
    const double clickP95 = bench::percentile(clicks.ms, 0.95);

    std::vector<Row> rows;
    // The verdict uses the unrounded values. A ratio of 1.154 is printed as 1.15 and still gets
    // NO.
    rows.push_back({"start-up to first frame (median of " + std::to_string(StartupRuns) + ")", fixed(game, 1) + " ms",
                    fixed(text, 1) + " ms", fixed(game / text, 2), "ratio <= " + fixed(StartupGoal, 2),
                    yesNo(game <= StartupGoal * text)});
    rows.push_back({"  context: empty window, no text", fixed(game, 1) + " ms", fixed(empty, 1) + " ms",
                    fixed(game / empty, 2), "-", "-"});
    rows.push_back({"click to pixels (" + std::to_string(clicks.ms.size()) + " clicks)", fixed(clickMedian, 3) + " ms",
                    "-", "p95 " + fixed(clickP95, 3) + " ms", "median <= " + fixed(ClickGoalMs, 2) + " ms",
                    yesNo(clickMedian <= ClickGoalMs)});
    const double boardMedian = bench::median(boardClicks.ms);
    rows.push_back({"  full screen 3840 x 2160, factor " + fixed(board.devicePixelRatio(), 2), fixed(boardMedian, 3) + " ms",
                    "-", "p95 " + fixed(bench::percentile(boardClicks.ms, 0.95), 3) + " ms",
                    "median <= " + fixed(BoardClickGoalMs, 2) + " ms", yesNo(boardMedian <= BoardClickGoalMs)});
    rows.push_back({"rules: race of 98 clicks + new game", fixed(rules.medianUs, 2) + " us", "-",
                    fixed(rules.perCallNs, 1) + " ns a call", "< " + fixed(RulesGoalUs, 0) + " us",
                    yesNo(rules.medianUs < RulesGoalUs)});
    // A median needs at least one sample. If any kind has none, a single n/a row takes the place
    // of both comparisons.
    const bool haveMemory = !peakKb[kindIndex(ChildKind::Game)].empty() && !peakKb[kindIndex(ChildKind::Empty)].empty() &&
                            !peakKb[kindIndex(ChildKind::Text)].empty();
    if (haveMemory) {
        auto peak = [&](ChildKind kind) { return bench::median(peakKb[kindIndex(kind)]); };
        const double gameKb = peak(ChildKind::Game);
        const double emptyKb = peak(ChildKind::Empty);
        const double textKb = peak(ChildKind::Text);
        rows.push_back({"peak memory after a race (VmHWM)", mebibytes(gameKb), mebibytes(emptyKb),
                        fixed(gameKb / emptyKb, 2), "ratio <= " + fixed(MemoryGoal, 2),
                        yesNo(gameKb <= MemoryGoal * emptyKb)});
        rows.push_back({"  context: window with menu + one number", mebibytes(gameKb), mebibytes(textKb),
                        fixed(gameKb / textKb, 2), "-", "-"});
    } else {
        rows.push_back({"peak memory after a race (VmHWM)", "n/a", "n/a", "n/a", "ratio <= " + fixed(MemoryGoal, 2),
                        "n/a"});
    }
    // The picture figure arrives in bytes and is divided down to kB for mebibytes(): 4194304 bytes
    // become 4096 kB, printed as 4.0 MiB.
    rows.push_back({"  full screen 3840 x 2160, after a race",
                    boardPeakKb.empty() ? std::string("n/a") : mebibytes(bench::median(boardPeakKb)), "-",
                    boardPictureBytes.empty() ? std::string("n/a")
                                              : "pictures " + mebibytes(bench::median(boardPictureBytes) / 1024.0),
                    "-", "-"});
    printTable(rows);

    for (const std::string &e : errors)
        std::printf("CHECK FAILED: %s\n", e.c_str());
    // A failed check makes the run fail even though the table has been printed, so a caller can
    // rely on the status without reading the output.
    return errors.empty() ? 0 : 1;
}
