#pragma once

#include "lesson.h"
#include "race_rules.h"
#include "screen_fit.h"

#include <QMainWindow>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

QT_FORWARD_DECLARE_CLASS(QAction)
QT_FORWARD_DECLARE_CLASS(QLabel)
QT_FORWARD_DECLARE_CLASS(QMenu)

namespace ui {

class AboutPanel;
class Announcer;
class CellLabel;
class PictureLabel;

// The game's one window: both boards, their titles, counters and result
// banners, the menu and the About panel. The race owns the game; the window
// only shows it, through showRace(). Where it stands, centred on a screen as
// designed or filling a screen with the design enlarged, is fit()'s job. The
// lesson says at which level the race starts and whether the board is locked:
// then the game offers no way out but the teacher's key.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    // The moments the race is timed by, the touches' as the window handles
    // them: a monotonic clock, from the window's creation unless given one.
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit TForm1(const Lesson &lesson = {}, Clock clock = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    const race::Race &race() const { return m_race; }

    void NumberClick(race::Side side, int n);
    void ShowAbout();
    void HideAbout();

    // The menu's entries and the panel's button.
    void MenuItem2Click();   // "Новая игра"
    void MenuItem3Click();   // "Выход"
    void MenuItem6Click();   // "Очень простой"
    void MenuItem7Click();   // "Простой"
    void MenuItem8Click();   // "Сложный"
    void MenuItem10Click();  // "О программе"
    void Button1Click();     // "OK"

    ScreenFit &fit() { return *m_fit; }
    const ScreenFit &fit() const { return *m_fit; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createBoard(race::Side side);
    void createLabels();
    void createMenu();
    void createKeys();
    void FormCreate();

    void selectLevel(race::Level level);
    // Brings every control in line with the race. A touch paints what it
    // changed at once; anything else in the event loop's next turn.
    enum class Paint { Posted, Now };
    void showRace(Paint paint = Paint::Posted);
    // Draws ahead what the next right touch on either board will change.
    void prepareNextTouch();

    // What the counters, banners and level entries show: compared with the
    // race after every rule, it says what to change.
    struct Shown {
        std::array<std::string, 2> counters;
        std::array<race::Banner, 2> banners;
        race::Level level = race::Level::Easy;
        std::optional<race::Figures> results;  // once a race is won, if the lesson shows them
    };
    void showResults(const race::Figures &figures);

    const Lesson m_lesson;
    bool m_lessonEnding = false;  // the teacher's key closes a locked board
    race::Race m_race;
    Clock m_clock;
    std::optional<Shown> m_shown;  // none before the first showRace()

    QWidget *m_client = nullptr;  // the client area below the menu bar
    std::array<std::array<CellLabel *, race::NumberCount>, 2> m_cells{};
    std::array<PictureLabel *, 2> m_counters{};
    std::array<QLabel *, 2> m_banners{};
    std::array<QLabel *, 2> m_sideResults{};
    QLabel *m_lessonResults = nullptr;
    AboutPanel *m_about = nullptr;
    QMenu *m_levelMenu = nullptr;
    std::array<QAction *, 3> m_levelEntries{};
    Announcer *m_announcer = nullptr;
    ScreenFit *m_fit = nullptr;
};

}  // namespace ui
