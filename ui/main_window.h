#pragma once

#include "race_rules.h"
#include "screens.h"

#include <QMainWindow>

#include <array>
#include <optional>
#include <string>

class AboutPanel;
class Announcer;
class CellLabel;
class PictureLabel;
class QAction;
class QLabel;
class QMenu;

// Where a window of the given size stands centred on the screen; the halves
// are truncated toward zero.
constexpr QPoint centredTopLeft(QSize screen, QSize window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

// The game's one window: both boards, their titles, counters and result
// banners, the menu and the About panel. The race owns the game; the window
// only shows it, through showRace(). It stands centred on a screen as
// designed, or fills a screen with the design enlarged (F11 switches).
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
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

    // The designed window, centred on the available area of this screen.
    void centreOn(QScreen *screen);
    // The whole screen in the window colour, the design enlarged by the
    // largest factor that fits it and centred; never below scale 1.
    void showFullScreenOn(QScreen *screen);
    // Back to the designed window, centred on this screen, at its own scale.
    void showWindowedOn(QScreen *screen);
    // F11: the one or the other, on the screen the window is on.
    void switchFullScreen();
    bool fillsScreen() const { return m_screenScale.has_value(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createBoard(race::Side side);
    void createLabels();
    void createMenu();
    void createKeys();
    void FormCreate();

    void selectLevel(race::Level level);
    void showRace();
    // The screen the window fills at the scale that fits the design, or with
    // none, every screen at its own scale again.
    void scaleScreen(QScreen *filled);
    // A rotated panel, a new resolution, a resized browser window: the
    // design fills its screen anew.
    void refit();

    // What the counters, banners and level entries show: compared with the
    // race after every rule, it says what to change.
    struct Shown {
        std::array<std::string, 2> counters;
        std::array<race::Banner, 2> banners;
        race::Level level = race::Level::Easy;
    };
    // Draws ahead what the next right touch on either board will change.
    void prepareNextTouch();

    race::Race m_race;
    std::optional<Shown> m_shown;  // none before the first showRace()

    QWidget *m_client = nullptr;  // the client area below the menu bar
    std::array<std::array<CellLabel *, race::NumberCount>, 2> m_cells{};
    std::array<PictureLabel *, 2> m_counters{};
    std::array<QLabel *, 2> m_banners{};
    AboutPanel *m_about = nullptr;
    QMenu *m_levelMenu = nullptr;
    std::array<QAction *, 3> m_levelEntries{};
    Announcer *m_announcer = nullptr;

    QSize m_designed;  // the whole window as designed, menu bar included
    std::optional<ScreenScale> m_screenScale;  // the screen's own, while the window fills it
    QSize m_filledDevicePixels;  // the size of the screen it fills, when it last fitted
};
