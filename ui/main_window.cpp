#include "main_window.h"

#include "about_panel.h"
#include "accessible_role.h"
#include "announcer.h"
#include "board_layout.h"
#include "cell_label.h"
#include "fonts.h"
#include "geometry.h"
#include "named_menu_entry.h"
#include "palette.h"
#include "picture_label.h"
#include "screen_choice.h"
#include "touch_router.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <memory>
#include <utility>

namespace ui {

using race::Level;
using race::Side;

namespace {

// The program's own texts, in the language of the design; tr() gives them
// in another where a translation is installed. The results stand with the
// race's rules, marked there with race::translatable().
const char *const Caption = QT_TRANSLATE_NOOP("ui::TForm1", "Найди все числа от 2 до 50");
constexpr std::array<const char *, 2> PlayerTitles{QT_TRANSLATE_NOOP("ui::TForm1", "Игрок 1"),
                                                   QT_TRANSLATE_NOOP("ui::TForm1", "Игрок 2")};
// Each board as a screen reader finds it: a group of its player's cells.
constexpr std::array<const char *, 2> BoardNames{QT_TRANSLATE_NOOP("ui::TForm1", "Поле игрока 1"),
                                                 QT_TRANSLATE_NOOP("ui::TForm1", "Поле игрока 2")};
const char *const FileMenu = QT_TRANSLATE_NOOP("ui::TForm1", "Файл");
const char *const NewGameEntry = QT_TRANSLATE_NOOP("ui::TForm1", "Новая игра");
const char *const ExitEntry = QT_TRANSLATE_NOOP("ui::TForm1", "Выход");
const char *const SettingsMenu = QT_TRANSLATE_NOOP("ui::TForm1", "Параметры");
const char *const LevelMenu = QT_TRANSLATE_NOOP("ui::TForm1", "Уровень");
constexpr std::array<const char *, 3> LevelEntries{QT_TRANSLATE_NOOP("ui::TForm1", "Очень простой"),
                                                   QT_TRANSLATE_NOOP("ui::TForm1", "Простой"),
                                                   QT_TRANSLATE_NOOP("ui::TForm1", "Сложный")};
const char *const HelpMenu = QT_TRANSLATE_NOOP("ui::TForm1", "Справка");
const char *const AboutEntry = QT_TRANSLATE_NOOP("ui::TForm1", "О программе");
// What a screen reader says for a counter and a banner: the label's text
// alone ("17", "Вы выиграли") would not say whose it is.
const char *const CounterName = QT_TRANSLATE_NOOP("ui::TForm1", "%1: найдено до %2");
const char *const CounterEmptyName = QT_TRANSLATE_NOOP("ui::TForm1", "%1: ещё ничего не найдено");
const char *const BannerName = QT_TRANSLATE_NOOP("ui::TForm1", "%1: %2");
const char *const CellName = QT_TRANSLATE_NOOP("ui::TForm1", "%1: %2");
// The level's menu entry as a screen reader names it: the entry of the level
// in force is greyed out, and the arrow keys pass over it.
const char *const LevelMenuName = QT_TRANSLATE_NOOP("ui::TForm1", "Уровень: %1");
// What a race came to, shown after it below the boards, and said.
const char *const FoundUpTo = QT_TRANSLATE_NOOP("ui::TForm1", "Найдено до %1");
const char *const FoundNothing = QT_TRANSLATE_NOOP("ui::TForm1", "Ничего не найдено");
const char *const WrongTouches = QT_TRANSLATE_NOOP("ui::TForm1", "Неверных касаний: %1");
const char *const TimeAndScore = QT_TRANSLATE_NOOP("ui::TForm1", "Время забега: %1      Счёт урока: %2 : %3");
const char *const SpokenTime = QT_TRANSLATE_NOOP("ui::TForm1", "Время забега: %1.");
const char *const SpokenSide = QT_TRANSLATE_NOOP("ui::TForm1", "%1: найдено до %2, неверных касаний: %3.");
const char *const SpokenSideNothing = QT_TRANSLATE_NOOP("ui::TForm1", "%1: ничего не найдено, неверных касаний: %2.");
const char *const SpokenScore = QT_TRANSLATE_NOOP("ui::TForm1", "Счёт урока: %1 : %2.");

constexpr QSize ClientSize{layout::ClientWidth, layout::ClientHeight};
constexpr QSize BannerSize{layout::BannerWidth, layout::BannerHeight};

QString qstring(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A text that the race holds, marked there with race::translatable().
QString raceText(std::string_view s)
{
    return QCoreApplication::translate("race", std::string(s).c_str());
}

QLabel *label(const QString &name, const QString &text, QPoint at, const QFont &f, layout::Rgb colour,
              QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setText(text);
    l->setFont(f);
    l->setPalette(labelPalette(l->palette(), colour));
    l->move(at);
    return l;
}

void makeOpaque(QLabel *l, layout::Rgb text, layout::Rgb background)
{
    l->setAutoFillBackground(true);
    l->setPalette(labelPalette(l->palette(), text, background));
}

// On Wayland the keyboard follows the open menu. When Left or Right closes a menu of
// the bar for its neighbour, the compositor takes the keyboard away with the
// closed menu and gives it to the new one only once that one shows; Qt counts
// the application as left meanwhile and closes every menu, the new one too
// (KWin does so every time). A menu of the bar closed that way opens again,
// at the same entry, as soon as the keyboard is back. Elsewhere, and on
// Wayland when the user really goes to another window, the compositor closes
// the menus first, and none is open when the application is left.
void reopenMenusClosedByKeyboardHandOver(QMenuBar *bar)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    struct Closed {
        QPointer<QMenu> menu;
        QPointer<QAction> entry;
    };
    auto closed = std::make_shared<Closed>();
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        QObject::connect(menu, &QMenu::aboutToHide, bar, [closed, menu] {
            if (QGuiApplication::applicationState() != Qt::ApplicationActive)
                *closed = {menu, menu->activeAction()};
        });
    }
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, bar, [bar, closed](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive || !closed->menu)
            return;
        const Closed reopen = std::exchange(*closed, {});
        bar->setActiveAction(reopen.menu->menuAction());
        if (reopen.entry)
            reopen.menu->setActiveAction(reopen.entry);
    });
}

}  // namespace

TForm1::TForm1(const Lesson &lesson, Clock clock, QWidget *parent)
    : QMainWindow(parent)
    , m_lesson(lesson)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        QElapsedTimer sinceCreated;
        sinceCreated.start();
        m_clock = [sinceCreated] { return std::chrono::milliseconds(sinceCreated.elapsed()); };
    }
    setObjectName(QStringLiteral("Form1"));
    // A normal window, with a resizable border: a tool window would have no
    // taskbar button and no Alt+Tab entry on Windows (and none in most Linux
    // docks), so a teacher who switched to another program could not find
    // the game again.
    setWindowTitle(tr(Caption));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    m_client->setAutoFillBackground(true);
    m_client->setPalette(labelPalette(m_client->palette(), layout::clBlack, layout::WindowColor));
    m_client->setFont(pixelFont(layout::WindowFont));
    setCentralWidget(m_client);
    // Both children touch at once.
    new TouchRouter(m_client);

    // Creation order is stacking order: later controls lie above earlier ones.
    createBoard(Side::Left);
    createBoard(Side::Right);
    createLabels();
    m_about = new AboutPanel(m_client);
    connect(m_about, &AboutPanel::accepted, this, &TForm1::Button1Click);
    // The panel's button may still hold the focus as it closes, and a screen
    // reader would go on saying it is there: the window takes it back, which
    // tells the screen reader so, and lets it go again. (Kept, the window would
    // be announced anew each time the menus hand the focus back to it, over
    // the menu entry the user has just reached.)
    connect(m_about, &AboutPanel::closed, this, [this] {
        if (m_about->isAncestorOf(QApplication::focusWidget())) {
            setFocus(Qt::OtherFocusReason);
            clearFocus();
        }
    });
    m_announcer = new Announcer(m_client);
    createMenu();
    createKeys();

    // The menu bar takes what the layout gives it, which is not always its
    // size hint (a pixel more on Windows): measure the client area as laid out.
    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
    layout()->activate();
    resize(width(), height() + ClientSize.height() - m_client->height());
    m_fit = new ScreenFit(this, [this] { destroy(); });
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::createBoard(Side side)
{
    const QFont numbers = pixelFont(layout::NumberFont);
    const QString player = tr(PlayerTitles[race::sideIndex(side)]);
    const layout::Arrangement &rows = arrangement(side);
    // A screen reader looks for the object under the pointer at every press,
    // child by child: grouped by board, it passes over the other 49 cells at
    // once instead of asking each where it is. The group draws nothing (no
    // background of its own), so the window looks as it did, and a press in
    // the gap between cells reaches no cell, as before.
    auto *board = new QWidget(m_client);
    board->setObjectName(boardName(side));
    exposeWithRole(board, QAccessible::Grouping);
    board->setAccessibleName(tr(BoardNames[race::sideIndex(side)]));
    const QRect area = boardRect(side);
    board->setGeometry(area);
    for (int row = 0; row < layout::Rows; ++row) {
        for (int column = 0; column < layout::Columns; ++column) {
            const int n = rows[row][column];
            auto *cell = new CellLabel(tr(CellName).arg(player).arg(n), n, board);
            cell->setObjectName(cellName(side, n));
            cell->setFont(numbers);
            cell->setGeometry(cellRect(side, row, column).translated(-area.topLeft()));
            connect(cell, &CellLabel::activated, this, [this, side, n] { NumberClick(side, n); });
            m_cells[race::sideIndex(side)][n - race::FirstNumber] = cell;
        }
    }
}

void TForm1::createLabels()
{
    const QFont title = pixelFont(layout::TitleFont);
    label(QStringLiteral("Ll"), tr(PlayerTitles[0]), qPoint(layout::TitleAt[0]), title, layout::clBlack, m_client)->adjustSize();
    label(QStringLiteral("Lr"), tr(PlayerTitles[1]), qPoint(layout::TitleAt[1]), title, layout::clBlack, m_client)->adjustSize();

    const QFont counter = pixelFont(layout::CounterFont);
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        // A picture label: on a big board a touch copies its new look (see prepareNextTouch()).
        auto *progress = new PictureLabel(m_client);
        progress->setObjectName(QStringLiteral("L%1").arg(i + 1));
        progress->setFont(counter);
        progress->setPalette(labelPalette(progress->palette(), layout::clNavy));
        progress->move(qPoint(layout::CounterAt[i]));
        progress->adjustSize();
        makeOpaque(progress, layout::clNavy, layout::WindowColor);
        m_counters[i] = progress;
    }
    const QFont banner = pixelFont(layout::BannerFont);
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        // Sized when it first shows: see showRace().
        m_banners[i] = label(QStringLiteral("Label%1").arg(i + 1), raceText(race::WonText),
                             qPoint(layout::BannerAt[i]), banner, layout::clBlack, m_client);
        m_banners[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        makeOpaque(m_banners[i], layout::clBlack, layout::CellColor);
    }
    // Until a race is won; on the window's own background, in plain black:
    // a count, not a verdict.
    const QFont results = pixelFont(layout::ResultsFont);
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        m_sideResults[i] = label(QStringLiteral("Label%1").arg(6 + i), {}, {}, results, layout::clBlack, m_client);
        m_sideResults[i]->setGeometry(qRect(layout::ResultsRect[i]));
        m_sideResults[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_sideResults[i]->hide();
    }
    m_lessonResults = label(QStringLiteral("Label8"), {}, {}, results, layout::clBlack, m_client);
    m_lessonResults->setGeometry(qRect(layout::LessonResultsRect));
    m_lessonResults->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lessonResults->hide();
}

void TForm1::createMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto submenu = [](QWidget *parent, const QString &name, const QString &text) {
        auto *menu = new QMenu(text, parent);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    auto entry = [this](QMenu *menu, const QString &name, const QString &text, void (TForm1::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    QMenu *file = submenu(bar, QStringLiteral("MenuItem1"), tr(FileMenu));
    entry(file, QStringLiteral("MenuItem2"), tr(NewGameEntry), &TForm1::MenuItem2Click);
    // A locked board has no way out for a child's finger.
    if (!m_lesson.locked)
        entry(file, QStringLiteral("MenuItem3"), tr(ExitEntry), &TForm1::MenuItem3Click);
    bar->addMenu(file);

    QMenu *settings = submenu(bar, QStringLiteral("MenuItem4"), tr(SettingsMenu));
    m_levelMenu = submenu(settings, QStringLiteral("MenuItem5"), tr(LevelMenu));
    m_levelEntries = {
        entry(m_levelMenu, QStringLiteral("MenuItem6"), tr(LevelEntries[0]), &TForm1::MenuItem6Click),
        entry(m_levelMenu, QStringLiteral("MenuItem7"), tr(LevelEntries[1]), &TForm1::MenuItem7Click),
        entry(m_levelMenu, QStringLiteral("MenuItem8"), tr(LevelEntries[2]), &TForm1::MenuItem8Click),
    };
    settings->addMenu(m_levelMenu);
    bar->addMenu(settings);

    QMenu *help = submenu(bar, QStringLiteral("MenuItem9"), tr(HelpMenu));
    entry(help, QStringLiteral("MenuItem10"), tr(AboutEntry), &TForm1::MenuItem10Click);
    bar->addMenu(help);
    reopenMenusClosedByKeyboardHandOver(bar);
}

void TForm1::createKeys()
{
    // The keys of desktop programs, none of them in the menu. Escape leaves
    // nothing: children at the board reach the keyboard too.
    auto key = [this](const QString &name, const QList<QKeySequence> &keys, auto handler) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    // F10 opens the first menu, as Alt lets the keyboard into the menu bar.
    key(QStringLiteral("MenuKey"), {Qt::Key_F10}, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().constFirst());
    });
    // The desktop's own full-screen keys, and F11 everywhere: a teacher's
    // key on any system (GNOME's is Ctrl+F11 alone). F11 makes a new native
    // window, which must not happen while the old one is still busy with the
    // key: after it, then.
    // A locked board stays full screen, and only the teacher's key ends it:
    // one that no child presses by chance.
    if (m_lesson.locked) {
        key(QStringLiteral("EndLessonKey"), {QKeySequence(QString::fromLatin1(Lesson::EndKey.data(), qsizetype(Lesson::EndKey.size())))}, [this] {
            m_lessonEnding = true;
            close();
        });
        return;
    }
    QList<QKeySequence> fullScreen = QKeySequence::keyBindings(QKeySequence::FullScreen);
    if (!fullScreen.contains(QKeySequence(Qt::Key_F11)))
        fullScreen.prepend(QKeySequence(Qt::Key_F11));
    key(QStringLiteral("FullScreenKey"), fullScreen, [this] {
        QMetaObject::invokeMethod(m_fit, &ScreenFit::switchFullScreen, Qt::QueuedConnection);
    });
}

void TForm1::FormCreate()
{
    // Centred on the screen the teacher started the game from, which is not
    // always the primary one: with a laptop and the board side by side, the
    // primary screen is often the laptop's.
    m_fit->centreOn(screenUnderPointer());
    // The race starts at the easy level with both banners hidden, and so
    // does the panel; showRace() brings every control in line with that.
    m_about->hide();
    showRace();
    // The teacher's level, as if chosen from the menu before the first touch.
    if (m_lesson.level != m_race.level())
        selectLevel(m_lesson.level);
}

void TForm1::paintEvent(QPaintEvent *event)
{
    // Around the designed window, when it fills a screen: the window colour.
    if (!contentsMargins().isNull()) {
        QPainter p(this);
        p.fillRect(rect(), colour(layout::WindowColor));
    }
    QMainWindow::paintEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The title bar's button, Alt+F4, the taskbar: all within a child's reach.
    if (m_lesson.locked && !m_lessonEnding) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::NumberClick(Side side, int n)
{
    if (!m_race.NumberClick(side, n, m_clock()))
        return;
    // Each player's newest count, as often as a screen reader can say it;
    // before the banners show, so a win is heard in the order it happened.
    m_announcer->announceCount(int(race::sideIndex(side)),
                               m_cells[race::sideIndex(side)][n - race::FirstNumber]->accessibleName());
    // Painted before the touch returns. Posted, the paint waits for the
    // event loop's next turn, and in a browser that now and then comes after
    // the frame that begins next: the number turned green a frame late.
    showRace(Paint::Now);
}

void TForm1::ShowAbout()
{
    m_about->open();
}

void TForm1::HideAbout()
{
    m_about->hide();
}

void TForm1::selectLevel(Level level)
{
    m_race.SelectLevel(level);
    showRace();
}

void TForm1::MenuItem2Click()
{
    m_race.NewGame();
    // A count of the old game still waiting to be said would be news no more.
    m_announcer->dropCounts();
    showRace();
}

void TForm1::MenuItem3Click()
{
    window()->close();
}

void TForm1::MenuItem6Click() { selectLevel(Level::VeryEasy); }
void TForm1::MenuItem7Click() { selectLevel(Level::Easy); }
void TForm1::MenuItem8Click() { selectLevel(Level::Hard); }
void TForm1::MenuItem10Click() { ShowAbout(); }
void TForm1::Button1Click() { HideAbout(); }

void TForm1::showResults(const race::Figures &figures)
{
    const QString time = qstring(race::minutesAndSeconds(m_race.raceTime().value_or(std::chrono::milliseconds(0))));
    QString spoken = tr(SpokenTime).arg(time);
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        const race::SideFigures &mine = figures.sides[i];
        const QString player = tr(PlayerTitles[i]);
        // As the counter does, nothing rather than 0 before the 2 is found.
        const bool found = mine.found != 0;
        const QString reached = found ? tr(FoundUpTo).arg(mine.found) : tr(FoundNothing);
        const QString wrong = tr(WrongTouches).arg(mine.wrongTouches);
        m_sideResults[i]->setText(reached + QLatin1Char('\n') + wrong);
        m_sideResults[i]->setAccessibleName(tr(BannerName).arg(player, reached + QStringLiteral(", ") + wrong));
        spoken += QLatin1Char(' ') + (found ? tr(SpokenSide).arg(player).arg(mine.found).arg(mine.wrongTouches)
                                            : tr(SpokenSideNothing).arg(player).arg(mine.wrongTouches));
    }
    m_lessonResults->setText(tr(TimeAndScore).arg(time).arg(figures.wins[0]).arg(figures.wins[1]));
    spoken += QLatin1Char(' ') + tr(SpokenScore).arg(figures.wins[0]).arg(figures.wins[1]);
    m_lessonResults->setAccessibleName(m_lessonResults->text().simplified());
    // After the banners, which the race's end says first.
    m_announcer->announce(spoken);
}

void TForm1::showRace(Paint paint)
{
    // Each control as it changes, so that each paints once: a repaint paints
    // whatever else waits for one too. (A banner that appears would follow a
    // turn later still: Qt asks for a shown widget's paint by a posted event.)
    const auto changed = [paint](QWidget *control) {
        if (paint == Paint::Now)
            control->repaint();
    };
    // Every cell compares what it shows itself.
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        const int progress = m_race.progress(side);
        const int next = m_race.next(side);
        for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
            const race::Cell &cell = m_race.cell(side, n);
            CellLabel::Status status = CellLabel::Status::Waiting;
            if (!cell.enabled)
                status = CellLabel::Status::Disabled;
            else if (n <= progress)
                status = CellLabel::Status::Found;
            else if (n == next)
                status = CellLabel::Status::Next;
            CellLabel *label = m_cells[i][n - race::FirstNumber];
            // What a screen reader reads of it aside, the cell shows its colours.
            const bool looksNew = !label->look() || label->look()->cell != cell;
            label->setLook({cell, status});
            if (looksNew)
                changed(label);
        }
    }

    // The rest: what the race has now, against what was shown last.
    Shown now;
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        now.counters[i] = m_race.counterText(side);
        now.banners[i] = m_race.banner(side);
    }
    now.level = m_race.level();
    if (m_lesson.results && m_race.winner())
        now.results = m_race.figures();

    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        const QString player = tr(PlayerTitles[i]);
        if (!m_shown || m_shown->counters[i] != now.counters[i]) {
            const QString progress = qstring(now.counters[i]);
            PictureLabel *counter = m_counters[i];
            counter->setText(progress);
            counter->adjustSize();
            // Sized to its text: where it shrank, what lies behind paints with it.
            changed(counter);
            counter->setAccessibleName(progress.isEmpty() ? tr(CounterEmptyName).arg(player)
                                                          : tr(CounterName).arg(player, progress));
        }
        if (!m_shown || m_shown->banners[i] != now.banners[i]) {
            const race::Banner &banner = now.banners[i];
            QLabel *shown = m_banners[i];
            const QString caption = raceText(banner.caption);
            shown->setText(caption);
            shown->setAccessibleName(tr(BannerName).arg(player, caption));
            makeOpaque(shown, layout::clBlack, banner.color);
            // Measured only when it shows: a hidden banner's big text would
            // load a font size that the first frame never uses.
            if (banner.visible)
                shown->resize(shown->sizeHint().expandedTo(BannerSize));
            const bool appears = banner.visible && !shown->isVisibleTo(m_client);
            shown->setVisible(banner.visible);
            // Hidden only by a new game, which paints in the usual turn.
            if (banner.visible)
                changed(shown);
            // The result, with whose it is, as it appears.
            if (appears)
                m_announcer->announce(shown->accessibleName());
        }
    }
    if (!m_shown || m_shown->level != now.level) {
        for (Level level : race::Levels)
            m_levelEntries[static_cast<std::size_t>(level)]->setEnabled(m_race.levelEntryEnabled(level));
        ui::setAccessibleName(m_levelMenu->menuAction(),
                              tr(LevelMenuName).arg(tr(LevelEntries[static_cast<std::size_t>(now.level)])));
    }
    if (!m_shown || m_shown->results != now.results) {
        if (now.results)
            showResults(*now.results);
        // Painted in the usual turn, as a widget that appears asks to be:
        // the winning touch paints its cell and the banners first.
        for (QLabel *shown : {m_sideResults[0], m_sideResults[1], m_lessonResults})
            shown->setVisible(now.results.has_value());
    }
    m_shown = now;
    prepareNextTouch();
}

void TForm1::prepareNextTouch()
{
    // What the next right touch on either board will change, drawn while the
    // children look for it: on a 4K board a touch then copies pictures.
    for (Side side : race::Sides) {
        race::Race next = m_race;
        // Only the cells matter here, not when.
        if (next.next(side) == 0 || !next.NumberClick(side, next.next(side), {}))
            continue;
        for (Side s : race::Sides) {
            for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
                if (next.cell(s, n) != m_race.cell(s, n))
                    m_cells[race::sideIndex(s)][n - race::FirstNumber]->prepare(next.cell(s, n));
            }
        }
        PictureLabel *counter = m_counters[race::sideIndex(side)];
        counter->preparePicture(QString::fromStdString(next.counterText(side)), counter->palette(), true);
    }
}

}  // namespace ui
