#pragma once

#include "race_rules.h"

#include <QMainWindow>

#include <array>

class AboutPanel;
class Announcer;
class CellLabel;
class PictureLabel;
class QAction;
class QLabel;
class QPushButton;
class QTouchEvent;

// Where a window of the given size stands centred on the screen; the halves
// are truncated toward zero.
constexpr QPoint centredTopLeft(QSize screen, QSize window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

// The game's one window: both boards, their titles, counters and result
// banners, the menu and the About panel. The race owns the game; the window
// only shows it, through showRace().
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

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

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createBoard(race::Side side);
    void createLabels();
    void createAboutPanel();
    void createMenu();
    void FormCreate();

    void selectLevel(race::Level level);
    void touch(const QTouchEvent &event);
    void showRace();
    void prepareNextTouch();

    race::Race m_race;

    QWidget *m_client = nullptr;  // the client area below the menu bar
    std::array<std::array<CellLabel *, race::NumberCount>, 2> m_cells{};
    std::array<PictureLabel *, 2> m_counters{};
    std::array<QLabel *, 2> m_banners{};
    AboutPanel *m_about = nullptr;
    QPushButton *m_aboutOk = nullptr;
    QLabel *m_aboutTools = nullptr;    // sized when the panel first shows
    QLabel *m_aboutAuthors = nullptr;  // likewise
    std::array<QAction *, 3> m_levelEntries{};
    Announcer *m_announcer = nullptr;
};
