#include "race_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace race;
using layout::Rgb;

namespace {

std::string name(Side side) { return side == Side::Left ? "Left" : "Right"; }
std::string name(Level level)
{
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
}  // namespace race

namespace {

// Plays side's numbers from its current progress up to and including last;
// fails at the first that does not count. Called as ASSERT_TRUE(playUpTo(…)).
testing::AssertionResult playUpTo(Race &race, Side side, int last)
{
    for (int n = race.next(side); n != 0 && n <= last; n = race.next(side)) {
        if (!race.NumberClick(side, n))
            return testing::AssertionFailure() << name(side) << " " << n << " did not count";
    }
    return testing::AssertionSuccess();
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

constexpr Marks MarksOf[] = {
    {Level::VeryEasy, Green, Yellow, Yellow},
    {Level::Easy, Green, Beige, Beige},
    {Level::Hard, Black, Beige, Beige},
};

std::string tableName(const char *what)
{
    std::string result;
    for (const char *c = what; *c; ++c)
        result += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return result;
}

Race raceAt(Level level)
{
    Race race;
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
        ASSERT_TRUE(race.NumberClick(side, found));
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

// Touches that are not the side's next number change nothing at all.
struct WrongTouch {
    const char *what;
    int leftProgress;   // left side played up to here first
    int rightProgress;  // then the right side
    Side side;
    int touched;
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
        EXPECT_FALSE(race.NumberClick(c.side, c.touched)) << c.what << " at " << name(level);
        EXPECT_EQ(race, before) << c.what << " at " << name(level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrongTouches,
    testing::Values(WrongTouch{"a 3 before the 2", 0, 0, Side::Left, 3},
                    WrongTouch{"the 50 at the start", 0, 0, Side::Right, 50},
                    WrongTouch{"skipping a number", 10, 0, Side::Left, 12},
                    WrongTouch{"the number just found", 10, 0, Side::Left, 10},
                    WrongTouch{"a number below the counter", 10, 0, Side::Left, 4},
                    WrongTouch{"the other side's next number", 10, 0, Side::Right, 11},
                    WrongTouch{"the winner's board after the win", 50, 20, Side::Left, 2},
                    WrongTouch{"the winner's 50 again", 50, 20, Side::Left, 50},
                    WrongTouch{"the loser's disabled 50", 50, 49, Side::Right, 50},
                    WrongTouch{"the right winner's board", 12, 50, Side::Right, 49}),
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
    EXPECT_FALSE(race.NumberClick(loser, 50));
    EXPECT_EQ(race.counterText(loser), "49");
    EXPECT_EQ(race.winner(), winner);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndSide, Win,
                         testing::Combine(testing::ValuesIn(MarksOf), testing::ValuesIn(Sides)),
                         [](const auto &info) {
                             return name(std::get<0>(info.param).level) + name(std::get<1>(info.param));
                         });

class NewGame : public testing::TestWithParam<std::tuple<Marks, int>> {};

TEST_P(NewGame, ResetsBothBoardsToBlackNumbers)
{
    const auto [marks, leftProgress] = GetParam();
    Race race = raceAt(marks.level);
    ASSERT_TRUE(playUpTo(race, Side::Right, 17));
    ASSERT_TRUE(playUpTo(race, Side::Left, leftProgress));

    race.NewGame();

    EXPECT_EQ(race.level(), marks.level);
    EXPECT_EQ(race.winner(), std::nullopt);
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

    race.SelectLevel(to);

    EXPECT_EQ(race.level(), to);
    for (Level entry : Levels)
        EXPECT_EQ(race.levelEntryEnabled(entry), entry != to) << name(entry);
    EXPECT_EQ(race.counterText(Side::Left), "10");
    for (Side side : Sides) {
        for (int n = FirstNumber; n <= LastNumber; ++n) {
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

    ASSERT_TRUE(race.NumberClick(Side::Left, 11));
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
    ASSERT_TRUE(race.NumberClick(Side::Left, 6));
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
            EXPECT_THROW(race.NumberClick(side, n), std::out_of_range) << n;
            EXPECT_THROW(static_cast<void>(race.cell(side, n)), std::out_of_range) << n;
        }
    }
    EXPECT_EQ(race, before);
}
