// Long, seeded, reproducible sequences of whatever children and teachers can
// do: clicks anywhere, several fingers at once, every menu choice. After every
// single action the window must still keep the promises of the rules, and
// show exactly the race it holds. A failure names its seed and the shortest
// list of actions found that still breaks it.
//
// RANDOM_INPUT_SEED=n and RANDOM_INPUT_ACTIONS=n replay one seed.

#include "window_driver.h"

#include <QGroupBox>
#include <QHash>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <vector>

using namespace testing_window;

namespace {

// The order is fixed by Action::describe(), which uses the value as an index into its list of
// names; a new entry needs its name at the same place there.
enum class Menu { NewGame, VeryEasy, Easy, Hard, About };

// One step of a run, kept whole so that it can be replayed in another window. Click and Touch use
// points, Touch alone acts on touchPad, and Choose uses menu. Generator::next() relies on the
// default kind for its clicks on the OK button.
struct Action {
    enum class Kind { Click, Touch, Choose } kind = Kind::Click;
    std::vector<QPoint> points;  // client coordinates
    bool touchPad = false;
    Menu menu = Menu::NewGame;

    // The line for this action in the reproduction list of a failed run. Points are given in
    // client coordinates, the same ones perform() takes, so a listed step can be copied back into
    // an Action.
    QString describe() const
    {
        QStringList where;
        for (QPoint p : points)
            where << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
        switch (kind) {
        case Kind::Click: return QStringLiteral("click ") + where.join(' ');
        case Kind::Touch:
            return QStringLiteral("touch %1 ").arg(touchPad ? "pad" : "screen") + where.join(' ');
        case Kind::Choose: {
            // Indexed by Menu, so it must stay in that order.
            static const char *const names[] = {"Новая игра", "Очень простой", "Простой", "Сложный",
                                                "О программе"};
            return QStringLiteral("menu ") + QString::fromUtf8(names[static_cast<int>(menu)]);
        }
        }
        return {};
    }
};

// Both devices are made at the first call and then kept for the whole process, so a press and its
// release come from the same device, and the many windows opened by shrink() share the two.
QPointingDevice *touchDevice(bool pad)
{
    static QPointingDevice *const screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    static QPointingDevice *const touchPad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    return pad ? touchPad : screen;
}

// The empty counter stands just before 2.
int counterValue(const QString &text) { return text.isEmpty() ? 1 : text.toInt(); }

// What stood before an action, for what the rules promise after it.
struct Before {
    // Filled left side first, and read back through race::sideIndex().
    std::array<QString, 2> counters;  // as shown
    race::Figures figures;
    bool won = false;
    std::array<int, 2> cellsTouched{};  // of each side, the action's points that land on one
};

// Performs actions on one window and checks it afterwards. For each action the order is before(),
// perform(), broken(): broken() judges only the difference between the two moments, so a Before
// taken late would hide what the action did. The window must outlive the player, which keeps a
// reference to it.
class Player {
public:
    // Looks up the cells of both sides once. The number 2 goes to index 0 and 50 to index 48, as
    // cell() expects.
    explicit Player(const Window &w) : w(w)
    {
        for (Side side : race::Sides) {
            for (int n = race::FirstNumber; n <= race::LastNumber; ++n)
                cells[race::sideIndex(side)][std::size_t(n - race::FirstNumber)] = w.control<QLabel>(cellName(side, n));
        }
    }

    // Reads the label and not the race, so that broken() can compare the two.
    QString counter(Side side) const
    {
        return control<QLabel>(side == Side::Left ? QStringLiteral("L1") : QStringLiteral("L2"))->text();
    }

    Before before(const Action &a) const
    {
        // Copies the figures, since the action is about to change the race they come from. A menu
        // choice returns with no cells touched, which later means that it may move neither a
        // counter nor the wrong touches of a race still on.
        Before b{{counter(Side::Left), counter(Side::Right)}, w->race().figures(), w->race().winner().has_value()};
        if (a.kind == Action::Kind::Choose)
            return b;
        // Only a touch on a cell can count, right or wrong: never one on the
        // background, a banner or the panel that lies over the cells.
        for (QPoint p : a.points) {
            // The topmost visible widget at the point, or null on the bare background. A cell
            // lying under a banner or the panel is therefore not counted, while a hit on a child
            // widget of a cell counts for that cell. Two fingers on one cell count as two.
            const QWidget *there = w.client()->childAt(p);
            for (Side side : race::Sides) {
                for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
                    if (there && (there == cell(side, n) || there->parentWidget() == cell(side, n)))
                        ++b.cellsTouched[race::sideIndex(side)];
                }
            }
        }
        return b;
    }

    void perform(const Action &a) const
    {
        switch (a.kind) {
        case Action::Kind::Click:
            // A click has exactly one point; front() needs it to be there.
            w.click(a.points.front());
            break;
        case Action::Kind::Touch: {
            QWindow *window = w->windowHandle();
            {
                // The sequence sends its event when it is destroyed, so the inner block makes the
                // press arrive before the release is begun. All fingers go down in one event, and
                // the positions are mapped from the client area to the whole window because the
                // event is sent to the window handle.
                auto press = QTest::touchEvent(window, touchDevice(a.touchPad));
                for (std::size_t i = 0; i < a.points.size(); ++i)
                    press.press(int(i), w.client()->mapTo(&*w, a.points[i]));
            }
            // Sent on leaving this case, with the same finger numbers and positions as the press.
            auto release = QTest::touchEvent(window, touchDevice(a.touchPad));
            for (std::size_t i = 0; i < a.points.size(); ++i)
                release.release(int(i), w.client()->mapTo(&*w, a.points[i]));
            break;
        }
        case Action::Kind::Choose:
            switch (a.menu) {
            case Menu::NewGame: w.newGame(); break;
            case Menu::VeryEasy: w.chooseLevel(Level::VeryEasy); break;
            case Menu::Easy: w.chooseLevel(Level::Easy); break;
            case Menu::Hard: w.chooseLevel(Level::Hard); break;
            case Menu::About: w.about(); break;
            }
            break;
        }
    }

    // What the rules promise after one action, given what stood before it.
    // Empty when all holds.
    QString broken(const Action &a, const Before &was) const
    {
        const std::array<QString, 2> &before = was.counters;
        const race::Race &race = w->race();
        const bool newGame = a.kind == Action::Kind::Choose && a.menu == Menu::NewGame;
        // The most a counter may advance: three fingers can take it from 10 to 13, a click only to
        // 11.
        const int mostSteps = a.kind == Action::Kind::Touch ? int(a.points.size()) : 1;
        int fifties = 0;
        for (Side side : race::Sides) {
            const std::size_t i = race::sideIndex(side);
            const QString text = counter(side);
            const int value = counterValue(text);
            // Converting back to text also catches forms such as "07", which reads as 7 but is not
            // shown that way. Text that is no number reads as 0 and fails the range.
            if (!text.isEmpty() && (value < 2 || value > 50 || QString::number(value) != text))
                return QStringLiteral("counter %1 shows '%2'").arg(i + 1).arg(text);
            // From the empty counter to "2" is one step, because the empty one counts as 1. A new
            // game is exempt from the step limits and must simply leave the counter empty.
            const int step = value - counterValue(before[i]);
            if (newGame ? !text.isEmpty() : (step < 0 || step > mostSteps))
                return QStringLiteral("counter %1 went from '%2' to '%3'").arg(i + 1).arg(before[i], text);
            if (text != QString::fromStdString(race.counterText(side)))
                return QStringLiteral("counter %1 shows '%2', the race has '%3'")
                    .arg(i + 1)
                    .arg(text, QString::fromStdString(race.counterText(side)));
            fifties += value == 50;

            // Each touch on a side's cell, while the race is on, is right or
            // wrong for that side; a single click exactly one of the two.
            const race::SideFigures &f = race.figures().sides[i];
            // Only the change made by this action matters, as the wrong touches add up over the
            // race.
            const int wrong = f.wrongTouches - was.figures.sides[i].wrongTouches;
            const int touched = was.cellsTouched[i];
            // Three cases: a new game clears the side's figures, a race already won keeps them
            // unchanged even if the loser's counter moves on, and a running race must account for
            // the cells touched. With the counter at 10, fingers on 11 and 30 give one step and
            // one wrong touch for two cells. For a touch the sum may be smaller, since one finger
            // can win the race and end the counting for the others.
            if (newGame) {
                if (f != race::SideFigures{})
                    return QStringLiteral("a new game left side %1 figures of the race before").arg(i + 1);
            } else if (was.won ? f != was.figures.sides[i]
                               : (wrong < 0 || step + wrong > touched ||
                                  (a.kind == Action::Kind::Click && step + wrong != touched))) {
                return QStringLiteral("side %1: %2 cells touched, the counter went from '%3' to '%4' and "
                                      "the wrong touches from %5 to %6%7")
                    .arg(i + 1)
                    .arg(touched)
                    .arg(before[i], text)
                    .arg(was.figures.sides[i].wrongTouches)
                    .arg(f.wrongTouches)
                    .arg(was.won ? QStringLiteral(", after the win") : QString());
            }
            // Both moments are set or neither is; they are equal after a single right touch.
            if (f.firstRightTouch.has_value() != f.lastRightTouch.has_value() ||
                (f.firstRightTouch && *f.firstRightTouch > *f.lastRightTouch))
                return QStringLiteral("side %1's first right touch after its last").arg(i + 1);
        }
        if (fifties > 1)
            return QStringLiteral("both sides reached 50");
        // A win counts once, for the winner, when it happens.
        for (Side side : race::Sides) {
            const std::size_t i = race::sideIndex(side);
            // Being won before the action excludes a second count for the same race. After a new
            // game there is no winner, so the wins must come through it unchanged.
            const int wonNow = !was.won && race.winner() == side ? 1 : 0;
            if (race.wins(side) != was.figures.wins[i] + wonNow)
                return QStringLiteral("side %1's wins went from %2 to %3")
                    .arg(i + 1)
                    .arg(was.figures.wins[i])
                    .arg(race.wins(side));
        }
        if (race.raceTime().has_value() != race.winner().has_value())
            return QStringLiteral("a race time without a win, or a win without one");

        const std::optional<Side> winner = race.winner();
        for (Side side : race::Sides) {
            // Both banners show together, and exactly while one counter stands at 50. Text and
            // colour are compared only while a banner is visible.
            auto *banner = control<QLabel>(side == Side::Left ? "Label1" : "Label2");
            const race::Banner &b = race.banner(side);
            if (banner->isVisible() != (fifties == 1) || b.visible != (fifties == 1))
                return QStringLiteral("banner %1 visible: %2 with %3 winners")
                    .arg(race::sideIndex(side) + 1)
                    .arg(banner->isVisible())
                    .arg(fifties);
            if (banner->isVisible() &&
                (banner->text() != QString::fromUtf8(b.caption.data(), qsizetype(b.caption.size())) ||
                 banner->palette().color(QPalette::Window) != colour(b.color)))
                return QStringLiteral("banner %1 shows another text or colour than the race")
                    .arg(race::sideIndex(side) + 1);
            if (banner->pos() != QPoint(side == Side::Left ? 54 : 520, 231))
                return QStringLiteral("banner %1 moved").arg(race::sideIndex(side) + 1);

            for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
                QLabel *cell = this->cell(side, n);
                const race::Cell &c = race.cell(side, n);
                // The loser's 50 is the only cell ever disabled. The label and the race are each
                // held against this rule, so an error they share is found too.
                const bool shouldBeEnabled = !(n == 50 && winner && *winner != side);
                if (cell->isEnabled() != shouldBeEnabled || c.enabled != shouldBeEnabled)
                    return QStringLiteral("%1 enabled: %2").arg(cellName(side, n)).arg(cell->isEnabled());
                if (w.inClient(cell) != cellRectOf(side, n))
                    return QStringLiteral("%1 moved").arg(cellName(side, n));
                const QPalette &p = cell->palette();
                // Inactive too: the colours must not change when the window loses focus.
                if (p.color(QPalette::Active, QPalette::WindowText) != colour(c.fontColor) ||
                    p.color(QPalette::Inactive, QPalette::WindowText) != colour(c.fontColor) ||
                    p.color(QPalette::Window) != colour(c.color))
                    return QStringLiteral("%1 shows other colours than the race").arg(cellName(side, n));
            }
        }

        // Indexed by Level, from VeryEasy to Hard.
        static const char *const entries[] = {"MenuItem6", "MenuItem7", "MenuItem8"};
        for (Level level : race::Levels) {
            // Wrong in two ways: the entry of the current level is enabled, or another one is
            // disabled.
            if (control<QAction>(entries[static_cast<int>(level)])->isEnabled() == (level == race.level()))
                return QStringLiteral("level entry %1 has the wrong enabled flag").arg(entries[int(level)]);
        }
        // Fixed numbers, not values read at the start, so a control misplaced from the beginning
        // fails as well. Generator::next() shifts the button's rectangle by the same 104 and 112
        // to reach client coordinates.
        if (control("GroupBox1")->geometry() != QRect(104, 112, 612, 225) ||
            control("Button1")->geometry() != QRect(528, 177, 59, 31) ||
            control("L1")->pos() != QPoint(216, 41) || control("L2")->pos() != QPoint(678, 41))
            return QStringLiteral("a control left its place");
        return {};
    }

    // The screen agrees with the race wherever a cell is not covered, and
    // every control looked at is still the one its name finds.
    QString brokenOnScreen() const
    {
        // Guards the lookups kept by control(): a control replaced by another of the same name
        // would otherwise go unnoticed by the checks in broken(). The cells are kept apart from
        // these and get the same check next.
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            if (it.value() != w->findChild<QObject *>(it.key()))
                return QStringLiteral("%1 is no longer the control first found by its name").arg(it.key());
        }
        for (Side side : race::Sides) {
            for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
                if (cell(side, n) != w->findChild<QLabel *>(cellName(side, n)))
                    return QStringLiteral("%1 is no longer the cell first found by its name").arg(cellName(side, n));
            }
        }
        // One picture of the window serves all the cells.
        const QImage screen = w.screen();
        for (Side side : race::Sides) {
            for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
                // One pixel stands for the cell's background. Where another widget lies over this
                // corner, the cell is skipped, because the pixel then belongs to that widget.
                const QPoint corner = cellRectOf(side, n).topLeft();
                if (w.client()->childAt(corner) != cell(side, n))
                    continue;
                if (screen.pixelColor(corner) != colour(w->race().cell(side, n).color))
                    return QStringLiteral("%1 is drawn in another colour").arg(cellName(side, n));
            }
        }
        return {};
    }

private:
    // Each control by its name, found once (the cells when the player
    // starts): a search of the window for each of the hundred controls
    // checked after every action was most of the test's time.
    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        // Makes an empty entry at the first request, and a destroyed control turns its entry back
        // to null; either way the name is searched for. The table is mutable because the const
        // checks fill it.
        QPointer<QObject> &known = found[name];
        if (!known)
            known = w.control<T>(name);
        // An unchecked cast: whatever type the first request for a name used, later requests must
        // ask for a type the control really has.
        return static_cast<T *>(known.data());
    }

    QLabel *cell(Side side, int n) const
    {
        return cells[race::sideIndex(side)][std::size_t(n - race::FirstNumber)];
    }

    const Window &w;
    mutable QHash<QString, QPointer<QObject>> found;
    // 49 cells a side, for 2 to 50. QPointer makes a destroyed cell read as null rather than
    // dangle.
    std::array<std::array<QPointer<QLabel>, race::LastNumber - race::FirstNumber + 1>, 2> cells;
};

// Makes the actions of a run from a seed and the state of the window. Every draw comes from the
// one engine, so adding, dropping or reordering a draw gives each seed a different run.
class Generator {
public:
    explicit Generator(quint64 seed) : random(seed) {}

    Action next(const Window &w)
    {
        // About 62 in 100 actions are clicks, 20 are touches, 14 go to the place of the OK button
        // and 4 to the menu.
        const double r = uniform();
        Action a;
        if (r < 0.82) {
            a.kind = r < 0.62 ? Action::Kind::Click : Action::Kind::Touch;
            const int fingers = a.kind == Action::Kind::Click ? 1 : 1 + int(random() % 3);
            // Drawn for clicks as well, where it has no effect; skipping it there would shift all
            // later draws.
            a.touchPad = random() % 2;
            for (int i = 0; i < fingers; ++i)
                a.points.push_back(point(w));
        } else if (r < 0.96) {
            // The OK button, shown or not.
            a.points.push_back(inside(w.control("Button1")->geometry().translated(104, 112)));
        } else {
            a.kind = Action::Kind::Choose;
            // A new game takes 12 in 100 of the menu choices, so about one action in 200 starts
            // one, which leaves most races time to be won.
            const double m = uniform();
            a.menu = m < 0.12 ? Menu::NewGame
                   : m < 0.40 ? Menu::VeryEasy
                   : m < 0.65 ? Menu::Easy
                   : m < 0.90 ? Menu::Hard
                              : Menu::About;
        }
        return a;
    }

private:
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(random); }

    QPoint inside(QRect r)
    {
        // The rectangle must not be empty, as its width and height are divisors. The braces fix
        // the order of the draws, x before y; in a constructor call with parentheses the order
        // would be left to the compiler.
        return {r.left() + int(random() % r.width()), r.top() + int(random() % r.height())};
    }

    // Mostly somewhere on a side's next number, so that races get won; else anywhere.
    QPoint point(const Window &w)
    {
        const Side side = random() % 2 ? Side::Left : Side::Right;
        // 0 once the side has found its 50. The draw in the next condition is made even then, as
        // it stands first.
        const int next = w->race().next(side);
        if (uniform() < 0.7 && next != 0)
            return inside(cellRectOf(side, next));
        return inside({0, 0, 942, 588});
    }

    std::mt19937_64 random;
};

// Replays actions in a fresh window; the index of the first one after which a
// promise is broken, and what broke.
std::optional<std::pair<std::size_t, QString>> firstFailure(const std::vector<Action> &actions)
{
    // Declared before the player, so it is destroyed after it.
    Window w;
    Player player(w);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Before before = player.before(actions[i]);
        player.perform(actions[i]);
        QString what = player.broken(actions[i], before);
        // The screen check searches by name and takes a picture, so it runs only after the last
        // action. The action under suspicion must therefore stand at the end of the list.
        if (what.isEmpty() && i + 1 == actions.size())
            what = player.brokenOnScreen();
        if (!what.isEmpty())
            return std::pair{i, what};
    }
    return std::nullopt;
}

// Removes ever smaller runs of actions while the failure stays.
std::vector<Action> shrink(std::vector<Action> actions)
{
    // Looked at before each replay, so a replay already begun may run past it. The list returned
    // then still fails, only it may not be the shortest.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Halves the run down to 1, and then 1 / 2 gives 0 and ends the loop. A list of one action is
    // not tried at all.
    for (std::size_t run = actions.size() / 2; run >= 1; run /= 2) {
        for (std::size_t start = 0; start + run <= actions.size();) {
            if (std::chrono::steady_clock::now() > deadline)
                return actions;
            // A copy without the actions from start up to start + run.
            std::vector<Action> shorter(actions.begin(), actions.begin() + std::ptrdiff_t(start));
            shorter.insert(shorter.end(), actions.begin() + std::ptrdiff_t(start + run), actions.end());
            if (const auto failure = firstFailure(shorter)) {
                // Whatever follows the broken promise is not needed. start stays where it is,
                // since other actions have moved into the gap. With ten actions and a run of 5,
                // dropping the first five and failing at index 2 leaves three. Any broken promise
                // counts here, not only the one first seen.
                shorter.resize(failure->first + 1);
                actions = std::move(shorter);
            } else {
                // The failure needs something in this run, so it stays for now; smaller runs try
                // its parts again.
                start += run;
            }
        }
    }
    return actions;
}

}  // namespace

// Qt Test calls the slot ending in _data first, then runs the test once for each row it made.
class RandomInputTest : public QObject
{
    Q_OBJECT

private slots:
    void promisesHoldAfterEveryAction_data();
    void promisesHoldAfterEveryAction();
};

void RandomInputTest::promisesHoldAfterEveryAction_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("actions");
    // Unset and empty are treated alike: the fixed seeds run. The number of actions applies to
    // those seeds too.
    const QByteArray seed = qgetenv("RANDOM_INPUT_SEED");
    const int count = qEnvironmentVariableIsSet("RANDOM_INPUT_ACTIONS")
                          ? qEnvironmentVariableIntValue("RANDOM_INPUT_ACTIONS")
                          : 25000;
    if (!seed.isEmpty()) {
        QTest::newRow(seed.constData()) << seed.toULongLong() << count;
        return;
    }
    // The seed names the row, so a failure report shows it and a single seed can be picked on the
    // command line.
    for (quint64 s : {1u, 2u, 3u, 20261215u})
        QTest::newRow(qPrintable(QString::number(s))) << quint64(s) << count;
}

void RandomInputTest::promisesHoldAfterEveryAction()
{
    QFETCH(quint64, seed);
    QFETCH(int, actions);

    Generator generate(seed);
    // Shrinking works on this record and not on the generator, whose later draws would change with
    // the state of the window once an action is left out.
    std::vector<Action> done;
    std::optional<QString> failure;
    // Counted at the action that wins, not while the banners stand. A run of 25000 actions must
    // reach 12.
    int wins = 0;
    {
        // Closed at the end of this block, before shrink() opens windows of its own.
        Window w;
        Player player(w);
        for (int i = 0; i < actions && !failure; ++i) {
            // Made one at a time, because the aim depends on the numbers the race asks for now.
            done.push_back(generate.next(w));
            const Before before = player.before(done.back());
            const bool won = before.won;
            player.perform(done.back());
            QString what = player.broken(done.back(), before);
            // After actions 0, 500, 1000 and so on, to keep the run short. If this check fails,
            // the loop ends here, so the action is the last in the record and firstFailure() makes
            // the same check there.
            if (what.isEmpty() && i % 500 == 0)
                what = player.brokenOnScreen();
            if (!what.isEmpty())
                failure = what;
            wins += !won && w->race().winner().has_value();
        }
    }
    if (failure) {
        const std::vector<Action> shortest = shrink(done);
        QStringList steps;
        for (const Action &a : shortest)
            steps << QStringLiteral("  ") + a.describe();
        // One more replay to say what the shortened list breaks, which may differ from the failure
        // of the full run. Both are reported.
        const auto last = firstFailure(shortest);
        QFAIL(qPrintable(QStringLiteral("seed %1, action %2: %3\nshortest reproduction (%4 actions, %5):\n%6")
                             .arg(seed)
                             .arg(done.size())
                             .arg(*failure)
                             .arg(shortest.size())
                             .arg(last ? last->second : QStringLiteral("no longer fails"))
                             .arg(steps.join('\n'))));
    }
    // Otherwise the endings were never reached and the run proves little.
    QVERIFY2(wins >= actions / 2000, qPrintable(QStringLiteral("only %1 races won").arg(wins)));
    qInfo("seed %llu: %d actions, %d races won", seed, actions, wins);
}

// Supplies main() with an application object for the widgets. The moc file is included below
// because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(RandomInputTest)
#include "random_input_test.moc"
