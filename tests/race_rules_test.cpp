#include "race_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace race;
using layout::Rgb;
using std::chrono::milliseconds;

namespace {

std::string name(Side side) { return side == Side::Left ? "Left" : "Right"; }
std::string name(Level level)
{
    // There is no default label, so a compiler that checks enum switches can point out a level
    // added later without a name.
    switch (level) {
    case Level::VeryEasy: return "VeryEasy";
    case Level::Easy: return "Easy";
    case Level::Hard: return "Hard";
    }
    return "?";
}

}  // namespace

// Readable parameters in test names and failure messages.
namespace race {
void PrintTo(Side side, std::ostream *os) { *os << name(side); }
void PrintTo(Level level, std::ostream *os) { *os << name(level); }
void PrintTo(const SideFigures &f, std::ostream *os)
{
    const auto at = [](const std::optional<milliseconds> &t) {
        return t ? std::to_string(t->count()) + " ms" : std::string("none");
    };
    *os << "{" << f.wrongTouches << " wrong, first " << at(f.firstRightTouch) << ", last "
        << at(f.lastRightTouch) << "}";
}
void PrintTo(const Figures &f, std::ostream *os)
{
    *os << "{Left ";
    PrintTo(f.sides[0], os);
    *os << ", Right ";
    PrintTo(f.sides[1], os);
    *os << ", wins " << f.wins[0] << ":" << f.wins[1] << "}";
}
}  // namespace race

namespace {

// For touches whose moment the test does not look at.
constexpr milliseconds Whenever{0};

// Plays side's numbers from its current progress up to and including last,
// the first at the moment from, then one every `every`; fails at the first
// that does not count. Called as ASSERT_TRUE(playUpTo(…)).
testing::AssertionResult playUpTo(Race &race, Side side, int last, milliseconds from = Whenever,
                                  milliseconds every = Whenever)
{
    milliseconds at = from;
    for (int n = race.next(side); n != 0 && n <= last; n = race.next(side), at += every) {
        if (!race.NumberClick(side, n, at))
            return testing::AssertionFailure() << name(side) << " " << n << " did not count";
    }
    return testing::AssertionSuccess();
}

// A moment as a plain number of milliseconds, readable in a failure.
std::optional<long long> ms(const std::optional<milliseconds> &at)
{
    if (!at)
        return std::nullopt;
    return at->count();
}

// The colours as the race is meant to show them, written out here rather
// than taken from the rules' own constants.
constexpr Rgb Green = 0x00FF00;      // found
constexpr Rgb Yellow = 0xFFFF00;     // the hint
constexpr Rgb Red = 0xFF0000;        // the loser's banner
constexpr Rgb Beige = 0xDDDDBB;      // a cell
constexpr Rgb DarkGrey = 0x2A2A2A;   // the numbers of the first race
constexpr Rgb Black = 0x000000;      // the numbers after a new game, the earlier finds at Hard

// What each level leaves on a board, by where a cell stands from the last
// number found.
struct Marks {
    Level level;
    Rgb earlierFont;      // the numbers found before the last one
    Rgb nextColor;        // the number to find next, and the 2 of a new game
    Rgb foundFiftyColor;  // the 50 once found
};

void PrintTo(const Marks &marks, std::ostream *os) { *os << name(marks.level); }

// Read a row by an example: with 5 just found at VeryEasy, 2 to 4 keep green digits, 5 is green on
// beige and 6 turns yellow. At Hard, 2 to 4 are black and 6 stays beige.
constexpr Marks MarksOf[] = {
    {Level::VeryEasy, Green, Yellow, Yellow},
    {Level::Easy, Green, Beige, Beige},
    {Level::Hard, Black, Beige, Beige},
};

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so "a 3 before
// the 2" becomes "a_3_before_the_2". Two texts that differ only in punctuation would collide, and
// these names must be unique.
std::string tableName(const char *what)
{
    std::string result;
    // isalnum() is undefined for negative values, which a plain char can hold, hence the cast.
    for (const char *c = what; *c; ++c)
        result += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return result;
}

Race raceAt(Level level)
{
    Race race;
    // A race starts at Easy, so for Easy SelectLevel() is not called at all and the race stays as
    // constructed. For VeryEasy the call also turns the 2 yellow on both boards.
    if (level != race.level())
        race.SelectLevel(level);
    return race;
}

}  // namespace

TEST(FreshRace, ShowsNumberColourOnCellColourWithNothingFound)
{
    const Race race;
    EXPECT_EQ(race.level(), Level::Easy);
    for (Side side : Sides) {
        EXPECT_EQ(race.counterText(side), "");
        EXPECT_FALSE(race.banner(side).visible);
        for (int n = FirstNumber; n <= LastNumber; ++n)
            EXPECT_EQ(race.cell(side, n), (Cell{DarkGrey, Beige, true})) << n;
    }
    EXPECT_EQ(race.winner(), std::nullopt);
}

// A whole race on one side, checked after every step against what each level
// is meant to leave behind.
class WholeRace : public testing::TestWithParam<std::tuple<Marks, Side>> {};

TEST_P(WholeRace, LeavesTheLevelsMarksAfterEveryStep)
{
    const auto [marks, side] = GetParam();
    Race race = raceAt(marks.level);
    const Race untouched = race;

    for (int found = FirstNumber; found <= LastNumber; ++found) {
        ASSERT_EQ(race.next(side), found);
        ASSERT_TRUE(race.NumberClick(side, found, Whenever));
        ASSERT_EQ(race.counterText(side), std::to_string(found));
        ASSERT_EQ(race.next(side), found == LastNumber ? 0 : found + 1);

        for (int n = FirstNumber; n <= LastNumber; ++n) {
            Cell expected{DarkGrey, Beige, true};
            if (n < found)
                expected.fontColor = marks.earlierFont;
            else if (n == found)
                expected = {Green, n == LastNumber ? marks.foundFiftyColor : Beige, true};
            else if (n == found + 1)
                expected.color = marks.nextColor;
            ASSERT_EQ(race.cell(side, n), expected) << "found " << found << ", cell " << n;
        }
        if (found < LastNumber) {
            // Nothing reaches the other board before the win.
            for (int n = FirstNumber; n <= LastNumber; ++n)
                ASSERT_EQ(race.cell(otherSide(side), n), untouched.cell(otherSide(side), n));
            ASSERT_EQ(race.counterText(otherSide(side)), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndSide, WholeRace,
                         testing::Combine(testing::ValuesIn(MarksOf), testing::ValuesIn(Sides)),
                         [](const auto &info) {
                             return name(std::get<0>(info.param).level) + name(std::get<1>(info.param));
                         });

// Touches that are not the side's next number change nothing on the boards.
// While the race is on, each is one wrong touch of the side touched.
struct WrongTouch {
    const char *what;
    int leftProgress;   // left side played up to here first
    int rightProgress;  // then the right side
    Side side;
    int touched;
    int wrongTouches;  // of that side, after the touch
};

void PrintTo(const WrongTouch &c, std::ostream *os) { *os << c.what; }

class WrongTouches : public testing::TestWithParam<WrongTouch> {};

TEST_P(WrongTouches, ChangeNothing)
{
    const WrongTouch &c = GetParam();
    for (Level level : Levels) {
        Race race = raceAt(level);
        ASSERT_TRUE(playUpTo(race, Side::Left, c.leftProgress));
        ASSERT_TRUE(playUpTo(race, Side::Right, c.rightProgress));
        const Race before = race;
        EXPECT_FALSE(race.NumberClick(c.side, c.touched, milliseconds(99'000))) << c.what << " at " << name(level);
        EXPECT_EQ(race, before) << c.what << " at " << name(level);
        // Nothing else of the figures moves: no time, no win, nothing on the other side.
        Figures expected = before.figures();
        expected.sides[sideIndex(c.side)].wrongTouches = c.wrongTouches;
        EXPECT_EQ(race.figures(), expected) << c.what << " at " << name(level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrongTouches,
    testing::Values(WrongTouch{"a 3 before the 2", 0, 0, Side::Left, 3, 1},
                    WrongTouch{"the 50 at the start", 0, 0, Side::Right, 50, 1},
                    WrongTouch{"skipping a number", 10, 0, Side::Left, 12, 1},
                    WrongTouch{"the number just found", 10, 0, Side::Left, 10, 1},
                    WrongTouch{"a number below the counter", 10, 0, Side::Left, 4, 1},
                    WrongTouch{"the other side's next number", 10, 0, Side::Right, 11, 1},
                    // After the win the race is over: nothing counts against anyone.
                    WrongTouch{"the winner's board after the win", 50, 20, Side::Left, 2, 0},
                    WrongTouch{"the winner's 50 again", 50, 20, Side::Left, 50, 0},
                    WrongTouch{"the loser's wrong number after the win", 50, 20, Side::Right, 30, 0},
                    WrongTouch{"the loser's disabled 50", 50, 49, Side::Right, 50, 0},
                    WrongTouch{"the right winner's board", 12, 50, Side::Right, 49, 0}),
    [](const auto &info) { return tableName(info.param.what); });

class Win : public testing::TestWithParam<std::tuple<Marks, Side>> {};

TEST_P(Win, ShowsBothBannersAndLocksTheLosersEnd)
{
    const auto [marks, winner] = GetParam();
    const Side loser = otherSide(winner);
    Race race = raceAt(marks.level);
    ASSERT_TRUE(playUpTo(race, loser, 30));
    ASSERT_TRUE(playUpTo(race, winner, 50));

    EXPECT_EQ(race.winner(), winner);
    EXPECT_EQ(race.banner(winner), (Banner{true, WonText, Green}));
    EXPECT_EQ(race.banner(loser), (Banner{true, LostText, Red}));
    EXPECT_FALSE(race.cell(loser, 50).enabled);
    EXPECT_TRUE(race.cell(winner, 50).enabled);
    EXPECT_EQ(race.cell(winner, 50).fontColor, Green);
    EXPECT_EQ(race.cell(winner, 49).fontColor, marks.earlierFont);
    EXPECT_EQ(race.cell(winner, 50).color, marks.foundFiftyColor);

    // The loser plays on to 49, and no further.
    ASSERT_TRUE(playUpTo(race, loser, 49));
    EXPECT_EQ(race.counterText(loser), "49");
    EXPECT_FALSE(race.NumberClick(loser, 50, Whenever));
    EXPECT_EQ(race.counterText(loser), "49");
    EXPECT_EQ(race.winner(), winner);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndSide, Win,
                         testing::Combine(testing::ValuesIn(MarksOf), testing::ValuesIn(Sides)),
                         [](const auto &info) {
                             return name(std::get<0>(info.param).level) + name(std::get<1>(info.param));
                         });

// What the teacher reads after a race, played with moments of the test's own.
class RaceFigures : public testing::TestWithParam<std::tuple<Level, Side>> {};

TEST_P(RaceFigures, TimeFromTheFirstRightTouchToTheWinWrongTouchesAndHowFarTheLoserGot)
{
    const auto [level, winner] = GetParam();
    const Side loser = otherSide(winner);
    Race race = raceAt(level);

    // The loser starts first, at 3 s: the race's clock starts there.
    ASSERT_TRUE(playUpTo(race, loser, 20, milliseconds(3'000), milliseconds(1'000)));  // 20 at 21 s
    ASSERT_TRUE(playUpTo(race, winner, 25, milliseconds(4'500), milliseconds(1'000)));  // 25 at 27.5 s
    EXPECT_EQ(race.raceTime(), std::nullopt);  // not before the win
    ASSERT_FALSE(race.NumberClick(winner, 27, milliseconds(29'000)));  // skipping 26
    ASSERT_FALSE(race.NumberClick(winner, 25, milliseconds(29'200)));  // the one just found
    ASSERT_FALSE(race.NumberClick(loser, 2, milliseconds(29'400)));    // found long ago
    ASSERT_FALSE(race.NumberClick(loser, 50, milliseconds(29'600)));
    ASSERT_FALSE(race.NumberClick(loser, 22, milliseconds(29'800)));
    ASSERT_TRUE(playUpTo(race, loser, 30, milliseconds(30'000), milliseconds(1'000)));   // 30 at 39 s
    ASSERT_TRUE(playUpTo(race, winner, 50, milliseconds(30'000), milliseconds(1'000)));  // 50 at 54 s

    ASSERT_EQ(race.winner(), winner);
    EXPECT_EQ(ms(race.raceTime()), 51'000);
    EXPECT_EQ(minutesAndSeconds(*race.raceTime()), "0:51");
    EXPECT_EQ(race.wrongTouches(winner), 2);
    EXPECT_EQ(race.wrongTouches(loser), 3);
    EXPECT_EQ(race.progress(loser), 30);
    EXPECT_EQ(race.figures().sides[sideIndex(loser)].found, 30);
    EXPECT_EQ(race.figures().sides[sideIndex(winner)].found, 50);
    EXPECT_EQ(ms(race.firstRightTouch(winner)), 4'500);
    EXPECT_EQ(ms(race.lastRightTouch(winner)), 54'000);
    EXPECT_EQ(ms(race.firstRightTouch(loser)), 3'000);
    EXPECT_EQ(ms(race.lastRightTouch(loser)), 39'000);
    EXPECT_EQ(race.wins(winner), 1);
    EXPECT_EQ(race.wins(loser), 0);

    // The race ended with the win: the loser plays on, but the figures stay.
    const Figures atTheWin = race.figures();
    ASSERT_FALSE(race.NumberClick(loser, 40, milliseconds(60'000)));
    ASSERT_TRUE(playUpTo(race, loser, 49, milliseconds(61'000), milliseconds(1'000)));
    ASSERT_FALSE(race.NumberClick(winner, 10, milliseconds(90'000)));
    EXPECT_EQ(race.progress(loser), 49);
    EXPECT_EQ(race.figures(), atTheWin);
    EXPECT_EQ(race.figures().sides[sideIndex(loser)].found, 30);
    EXPECT_EQ(ms(race.raceTime()), 51'000);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndWinner, RaceFigures,
                         testing::Combine(testing::ValuesIn(Levels), testing::ValuesIn(Sides)),
                         [](const auto &info) {
                             return name(std::get<0>(info.param)) + name(std::get<1>(info.param));
                         });

TEST(Wins, CountEachRaceWonOverNewGamesButNoAbandonedOne)
{
    Race race;
    ASSERT_TRUE(playUpTo(race, Side::Left, 50, milliseconds(1'000), milliseconds(500)));
    race.NewGame();
    race.NewGame();  // a new game after a new game wins nothing
    EXPECT_EQ(race.figures(), (Figures{{}, {1, 0}}));

    // Abandoned in the middle: the figures go, nobody wins.
    ASSERT_TRUE(playUpTo(race, Side::Right, 30, milliseconds(40'000), milliseconds(1'000)));
    ASSERT_FALSE(race.NumberClick(Side::Right, 12, milliseconds(70'000)));
    ASSERT_FALSE(race.NumberClick(Side::Left, 5, milliseconds(71'000)));
    race.NewGame();
    EXPECT_EQ(race.figures(), (Figures{{}, {1, 0}}));

    // A level chosen mid-race starts no new game: this race's figures stay.
    ASSERT_TRUE(playUpTo(race, Side::Left, 2, milliseconds(95'000)));
    ASSERT_FALSE(race.NumberClick(Side::Left, 9, milliseconds(96'000)));
    ASSERT_TRUE(playUpTo(race, Side::Right, 24, milliseconds(100'000), milliseconds(2'000)));
    race.SelectLevel(Level::Hard);
    race.SelectLevel(Level::VeryEasy);
    ASSERT_TRUE(playUpTo(race, Side::Right, 50, milliseconds(146'000), milliseconds(2'000)));  // 50 at 196 s
    EXPECT_EQ(race.wrongTouches(Side::Left), 1);
    EXPECT_EQ(ms(race.raceTime()), 101'000);
    EXPECT_EQ(minutesAndSeconds(*race.raceTime()), "1:41");
    EXPECT_EQ(race.wins(Side::Left), 1);
    EXPECT_EQ(race.wins(Side::Right), 1);

    race.NewGame();
    ASSERT_TRUE(playUpTo(race, Side::Right, 20));
    ASSERT_TRUE(playUpTo(race, Side::Left, 50));
    EXPECT_EQ(race.wins(Side::Left), 2);
    EXPECT_EQ(race.wins(Side::Right), 1);
}

struct ShownTime {
    long long elapsed;  // ms
    const char *shown;
};

void PrintTo(const ShownTime &c, std::ostream *os) { *os << c.elapsed << " ms"; }

class MinutesAndSeconds : public testing::TestWithParam<ShownTime> {};

TEST_P(MinutesAndSeconds, ShowWholeSecondsRoundedDown)
{
    const ShownTime &c = GetParam();
    EXPECT_EQ(minutesAndSeconds(milliseconds(c.elapsed)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, MinutesAndSeconds,
                         testing::Values(ShownTime{0, "0:00"}, ShownTime{999, "0:00"},
                                         ShownTime{59'999, "0:59"}, ShownTime{60'000, "1:00"},
                                         ShownTime{605'000, "10:05"}, ShownTime{605'999, "10:05"},
                                         ShownTime{3'725'000, "62:05"}, ShownTime{-1'500, "0:00"}),
                         [](const auto &info) {
                             const long long v = info.param.elapsed;
                             return (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v)) + "ms";
                         });

class NewGame : public testing::TestWithParam<std::tuple<Marks, int>> {};

TEST_P(NewGame, ResetsBothBoardsToBlackNumbers)
{
    const auto [marks, leftProgress] = GetParam();
    Race race = raceAt(marks.level);
    ASSERT_TRUE(playUpTo(race, Side::Right, 17, milliseconds(1'000), milliseconds(1'000)));
    ASSERT_FALSE(race.NumberClick(Side::Right, 40, milliseconds(20'000)));
    ASSERT_FALSE(race.NumberClick(Side::Left, 30, milliseconds(21'000)));
    ASSERT_TRUE(playUpTo(race, Side::Left, leftProgress, milliseconds(22'000), milliseconds(1'000)));

    race.NewGame();

    EXPECT_EQ(race.level(), marks.level);
    EXPECT_EQ(race.winner(), std::nullopt);
    // The race's figures go, the run's wins stay: one for the left only if it won.
    EXPECT_EQ(race.figures(), (Figures{{}, {leftProgress == 50 ? 1 : 0, 0}}));
    EXPECT_EQ(ms(race.raceTime()), std::nullopt);
    for (Side side : Sides) {
        EXPECT_EQ(race.counterText(side), "");
        EXPECT_FALSE(race.banner(side).visible);
        for (int n = FirstNumber; n <= LastNumber; ++n) {
            const Rgb background = n == FirstNumber ? marks.nextColor : Beige;
            EXPECT_EQ(race.cell(side, n), (Cell{Black, background, true})) << n;
        }
    }
    // The next race is played like the first.
    ASSERT_TRUE(playUpTo(race, Side::Left, 50));
    EXPECT_EQ(race.winner(), Side::Left);
}

INSTANTIATE_TEST_SUITE_P(AfterAWinAndMidRace, NewGame,
                         testing::Combine(testing::ValuesIn(MarksOf), testing::Values(9, 50)),
                         [](const auto &info) {
                             return name(std::get<0>(info.param).level) + "LeftAt" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(NewGameAfterWin, KeepsTheHiddenBannersTexts)
{
    Race race;
    // Right wins here, so the texts that stay behind are those of this race and not a fixed text
    // per side.
    ASSERT_TRUE(playUpTo(race, Side::Right, 50));
    race.NewGame();
    EXPECT_EQ(race.banner(Side::Right), (Banner{false, WonText, Green}));
    EXPECT_EQ(race.banner(Side::Left), (Banner{false, LostText, Red}));
}

class SelectLevel : public testing::TestWithParam<std::tuple<Level, Level>> {};

TEST_P(SelectLevel, DisablesExactlyTheChosenEntryAndMarksOnlyAtVeryEasy)
{
    const auto [from, to] = GetParam();
    Race race = raceAt(from);
    ASSERT_TRUE(playUpTo(race, Side::Left, 10));
    const Race before = race;

    // The pairs include from equal to to, so choosing the current level again is covered as well;
    // raceAt() would skip that call.
    race.SelectLevel(to);

    EXPECT_EQ(race.level(), to);
    for (Level entry : Levels)
        EXPECT_EQ(race.levelEntryEnabled(entry), entry != to) << name(entry);
    EXPECT_EQ(race.counterText(Side::Left), "10");
    for (Side side : Sides) {
        for (int n = FirstNumber; n <= LastNumber; ++n) {
            // Everything but the 2 must look as it did before the switch, including marks left by
            // the old level. At VeryEasy even Left's 2, found long ago, turns yellow again.
            Cell expected = before.cell(side, n);
            if (to == Level::VeryEasy && n == FirstNumber)
                expected.color = Yellow;  // whatever the progress
            EXPECT_EQ(race.cell(side, n), expected) << name(side) << " " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FromEachToEach, SelectLevel,
                         testing::Combine(testing::ValuesIn(Levels), testing::ValuesIn(Levels)),
                         [](const auto &info) {
                             return name(std::get<0>(info.param)) + "To" +
                                    name(std::get<1>(info.param));
                         });

TEST(LevelChange, MidRaceHintsStayUntilNewGame)
{
    Race race;
    ASSERT_TRUE(playUpTo(race, Side::Left, 10));
    race.SelectLevel(Level::VeryEasy);
    EXPECT_EQ(race.cell(Side::Left, 11).color, Beige);  // not highlighted by the switch

    ASSERT_TRUE(race.NumberClick(Side::Left, 11, Whenever));
    EXPECT_EQ(race.cell(Side::Left, 11).color, Beige);
    EXPECT_EQ(race.cell(Side::Left, 12).color, Yellow);

    for (Level next : {Level::Easy, Level::Hard}) {
        race.SelectLevel(next);
        for (Side side : Sides)
            EXPECT_EQ(race.cell(side, 2).color, Yellow) << name(next);
        EXPECT_EQ(race.cell(Side::Left, 12).color, Yellow) << name(next);
    }
    race.NewGame();
    for (Side side : Sides) {
        for (int n = FirstNumber; n <= LastNumber; ++n)
            EXPECT_EQ(race.cell(side, n).color, Beige);
    }
}

TEST(LevelChange, HardAfterEasyBlackensOnlyFromTheNextTouch)
{
    Race race;
    ASSERT_TRUE(playUpTo(race, Side::Left, 5));
    race.SelectLevel(Level::Hard);
    ASSERT_TRUE(race.NumberClick(Side::Left, 6, Whenever));
    EXPECT_EQ(race.cell(Side::Left, 4).fontColor, Green);  // earlier marks stay
    EXPECT_EQ(race.cell(Side::Left, 5).fontColor, Black);
    EXPECT_EQ(race.cell(Side::Left, 6).fontColor, Green);
}

TEST(NumberClick, RejectsNumbersWithNoCellAndChangesNothing)
{
    Race race;
    ASSERT_TRUE(playUpTo(race, Side::Left, 7));
    const Race before = race;
    for (int n : {-1, 0, 1, 51, 1000}) {
        for (Side side : Sides) {
            EXPECT_THROW(race.NumberClick(side, n, Whenever), std::out_of_range) << n;
            EXPECT_THROW(static_cast<void>(race.cell(side, n)), std::out_of_range) << n;
        }
    }
    EXPECT_EQ(race, before);
    EXPECT_EQ(race.figures(), before.figures());  // no cell touched, none touched wrong
}
