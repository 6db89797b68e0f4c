#include "main_window.h"

#include "about_panel.h"
#include "announcer.h"
#include "board_layout.h"
#include "cell_label.h"
#include "fonts.h"
#include "palette.h"
#include "picture_label.h"
#include "touch_router.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

using race::Level;
using race::Side;

namespace {

// The program's own texts.
const QString Caption = QString::fromUtf8(WindowLayout::Caption.data(), qsizetype(WindowLayout::Caption.size()));
const std::array<QString, 2> PlayerTitles{QStringLiteral("Игрок 1"), QStringLiteral("Игрок 2")};
const QString FileMenu = QStringLiteral("Файл");
const QString NewGameEntry = QStringLiteral("Новая игра");
const QString ExitEntry = QStringLiteral("Выход");
const QString SettingsMenu = QStringLiteral("Параметры");
const QString LevelMenu = QStringLiteral("Уровень");
const std::array<QString, 3> LevelEntries{QStringLiteral("Очень простой"), QStringLiteral("Простой"),
                                          QStringLiteral("Сложный")};
const QString HelpMenu = QStringLiteral("Справка");
const QString AboutEntry = QStringLiteral("О программе");
// What a screen reader says for a counter and a banner: the label's text
// alone ("17", "Вы выиграли") would not say whose it is.
const QString CounterName = QStringLiteral("%1: найдено до %2");
const QString CounterEmptyName = QStringLiteral("%1: ещё ничего не найдено");
const QString BannerName = QStringLiteral("%1: %2");
const QString CellName = QStringLiteral("%1: %2");
// The level's menu entry as a screen reader names it: the entry of the level
// in force is greyed out, and the arrow keys pass over it.
const QString LevelMenuName = QStringLiteral("Уровень: %1");

constexpr QSize ClientSize{WindowLayout::ClientWidth, WindowLayout::ClientHeight};
constexpr QSize BannerSize{WindowLayout::BannerWidth, WindowLayout::BannerHeight};

QString qstring(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QLabel *label(const QString &name, const QString &text, QPoint at, const QFont &f, race::Rgb colour,
              QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setText(text);
    l->setFont(f);
    l->setPalette(ui::labelPalette(l->palette(), colour));
    l->move(at);
    return l;
}

void makeOpaque(QLabel *l, race::Rgb text, race::Rgb background)
{
    l->setAutoFillBackground(true);
    l->setPalette(ui::labelPalette(l->palette(), text, background));
}

}  // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Caption);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    m_client->setAutoFillBackground(true);
    m_client->setPalette(ui::labelPalette(m_client->palette(), race::clBlack, race::WindowColor));
    m_client->setFont(ui::pixelFont(ui::Arial, 45));
    setCentralWidget(m_client);
    // Both children touch at once.
    new TouchRouter(m_client);

    // Creation order is stacking order: later controls lie above earlier ones.
    createBoard(Side::Left);
    createBoard(Side::Right);
    createLabels();
    m_about = new AboutPanel(m_client);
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
    m_designed = size();
    FormCreate();
}

TForm1::~TForm1()
{
    // The screen is drawn at its own scale again for whatever comes after.
    if (m_screenScale)
        m_screenScale->restore();
}

void TForm1::createBoard(Side side)
{
    const QFont numbers = ui::pixelFont(ui::Arial, 36, true);
    const QString player = PlayerTitles[race::sideIndex(side)];
    const BoardLayout::Arrangement &board = BoardLayout::arrangement(side);
    for (int row = 0; row < BoardLayout::Rows; ++row) {
        for (int column = 0; column < BoardLayout::Columns; ++column) {
            const int n = board[row][column];
            auto *cell = new CellLabel(CellName.arg(player).arg(n), n, m_client);
            cell->setObjectName(BoardLayout::cellName(side, n));
            cell->setFont(numbers);
            cell->setGeometry(BoardLayout::cellRect(side, row, column));
            connect(cell, &CellLabel::activated, this, [this, side, n] { NumberClick(side, n); });
            m_cells[race::sideIndex(side)][n - race::FirstNumber] = cell;
        }
    }
}

void TForm1::createLabels()
{
    const QFont title = ui::pixelFont(ui::Arial, 29);
    label(QStringLiteral("Ll"), PlayerTitles[0], {193, 2}, title, race::clBlack, m_client)->adjustSize();
    label(QStringLiteral("Lr"), PlayerTitles[1], {652, 4}, title, race::clBlack, m_client)->adjustSize();

    const QFont counter = ui::pixelFont(ui::Arial, 37, true);
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        // A picture label: on a big board a touch copies its new look (see prepareNextTouch()).
        auto *progress = new PictureLabel(m_client);
        progress->setObjectName(QStringLiteral("L%1").arg(i + 1));
        progress->setFont(counter);
        progress->setPalette(ui::labelPalette(progress->palette(), race::clNavy));
        progress->move(BoardLayout::point(WindowLayout::CounterAt[i]));
        progress->adjustSize();
        makeOpaque(progress, race::clNavy, race::WindowColor);
        m_counters[i] = progress;
    }
    const QFont banner = ui::pixelFont(ui::Arial, 53, true);
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        // Sized when it first shows: see showRace().
        m_banners[i] = label(QStringLiteral("Label%1").arg(i + 1), qstring(race::WonText),
                             BoardLayout::point(WindowLayout::BannerAt[i]), banner, race::clBlack, m_client);
        m_banners[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        makeOpaque(m_banners[i], race::clBlack, race::CellColor);
    }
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

    QMenu *file = submenu(bar, QStringLiteral("MenuItem1"), FileMenu);
    entry(file, QStringLiteral("MenuItem2"), NewGameEntry, &TForm1::MenuItem2Click);
    entry(file, QStringLiteral("MenuItem3"), ExitEntry, &TForm1::MenuItem3Click);
    bar->addMenu(file);

    QMenu *settings = submenu(bar, QStringLiteral("MenuItem4"), SettingsMenu);
    m_levelMenu = submenu(settings, QStringLiteral("MenuItem5"), LevelMenu);
    m_levelEntries = {
        entry(m_levelMenu, QStringLiteral("MenuItem6"), LevelEntries[0], &TForm1::MenuItem6Click),
        entry(m_levelMenu, QStringLiteral("MenuItem7"), LevelEntries[1], &TForm1::MenuItem7Click),
        entry(m_levelMenu, QStringLiteral("MenuItem8"), LevelEntries[2], &TForm1::MenuItem8Click),
    };
    settings->addMenu(m_levelMenu);
    bar->addMenu(settings);

    QMenu *help = submenu(bar, QStringLiteral("MenuItem9"), HelpMenu);
    entry(help, QStringLiteral("MenuItem10"), AboutEntry, &TForm1::MenuItem10Click);
    bar->addMenu(help);
}

void TForm1::createKeys()
{
    // The keys of desktop programs, none of them in the menu. Escape leaves
    // nothing: children at the board reach the keyboard too.
    auto key = [this](const QString &name, Qt::Key k, auto handler) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(k);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    // F10 opens the first menu, as Alt lets the keyboard into the menu bar.
    key(QStringLiteral("MenuKey"), Qt::Key_F10, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().constFirst());
    });
    // F11 makes a new native window, which must not happen while the old one
    // is still busy with the key: after it, then.
    key(QStringLiteral("FullScreenKey"), Qt::Key_F11,
        [this] { QMetaObject::invokeMethod(this, &TForm1::switchFullScreen, Qt::QueuedConnection); });
}

void TForm1::FormCreate()
{
    centreOn(ui::screenUnderPointer());
    // The race starts at the easy level with both banners hidden, and so
    // does the panel; showRace() brings every control in line with that.
    m_about->hide();
    showRace();
}

void TForm1::centreOn(QScreen *screen)
{
    if (!screen)
        return;
    setScreen(screen);
    const QRect area = screen->availableGeometry();
    move(area.topLeft() + centredTopLeft(area.size(), size()));
}

void TForm1::scaleScreen(QScreen *filled)
{
    // Qt takes a window's scale from its screen when it makes the native
    // window: the old one goes before the scale changes, a new one comes with
    // the next show.
    if (windowHandle()) {
        hide();
        destroy();
    }
    if (m_screenScale)
        m_screenScale->restore();
    m_screenScale.reset();
    if (filled)
        m_screenScale = ScreenScale::fit(filled, m_designed);
}

namespace {

QSize devicePixels(const QScreen *screen)
{
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

}  // namespace

void TForm1::showFullScreenOn(QScreen *screen)
{
    if (!screen)
        return;
    scaleScreen(screen);
    setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    m_filledDevicePixels = devicePixels(screen);
    // Queued: the window is made anew, which must not happen inside Qt's own
    // handling of the screen's change.
    connect(screen, &QScreen::geometryChanged, this, &TForm1::refit,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void TForm1::refit()
{
    // A new scale changes the screen's logical size too, which calls this
    // again: only other device pixels ask for a new fit.
    QScreen *on = screen();
    if (fillsScreen() && on && devicePixels(on) != m_filledDevicePixels)
        showFullScreenOn(on);
}

void TForm1::showWindowedOn(QScreen *screen)
{
    if (!screen)
        return;
    scaleScreen(nullptr);
    setWindowState(Qt::WindowNoState);
    resize(m_designed);
    centreOn(screen);
    show();
}

void TForm1::switchFullScreen()
{
    QScreen *on = screen();
    if (fillsScreen())
        showWindowedOn(on);
    else
        showFullScreenOn(on);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    // Filling a screen, the designed window stands in its middle; on a screen
    // smaller than the design, the menu bar stays in reach at the top left.
    QMargins margins;
    if (fillsScreen()) {
        const QPoint at = centredTopLeft(size(), m_designed);
        margins = {std::max(at.x(), 0), std::max(at.y(), 0), 0, 0};
        margins.setRight(std::max(width() - margins.left() - m_designed.width(), 0));
        margins.setBottom(std::max(height() - margins.top() - m_designed.height(), 0));
    }
    if (contentsMargins() != margins) {
        setContentsMargins(margins);
        // The layout has had this resize already: it must follow at once.
        layout()->activate();
    }
    QMainWindow::resizeEvent(event);
}

void TForm1::paintEvent(QPaintEvent *event)
{
    // Around the designed window, when it fills a screen: the window colour.
    if (!contentsMargins().isNull()) {
        QPainter p(this);
        p.fillRect(rect(), ui::colour(race::WindowColor));
    }
    QMainWindow::paintEvent(event);
}

void TForm1::NumberClick(Side side, int n)
{
    if (!m_race.NumberClick(side, n))
        return;
    // Said before the banners show, so a win is heard in the order it happened.
    m_announcer->announce(m_cells[race::sideIndex(side)][n - race::FirstNumber]->accessibleName());
    showRace();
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

void TForm1::showRace()
{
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
            m_cells[i][n - race::FirstNumber]->setLook({cell, status});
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

    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        const QString &player = PlayerTitles[i];
        if (!m_shown || m_shown->counters[i] != now.counters[i]) {
            const QString progress = qstring(now.counters[i]);
            PictureLabel *counter = m_counters[i];
            counter->setText(progress);
            counter->adjustSize();
            counter->setAccessibleName(progress.isEmpty() ? CounterEmptyName.arg(player)
                                                          : CounterName.arg(player, progress));
        }
        if (!m_shown || m_shown->banners[i] != now.banners[i]) {
            const race::Banner &banner = now.banners[i];
            QLabel *shown = m_banners[i];
            const QString caption = qstring(banner.caption);
            shown->setText(caption);
            shown->setAccessibleName(BannerName.arg(player, caption));
            makeOpaque(shown, race::clBlack, banner.color);
            // Measured only when it shows: a hidden banner's big text would
            // load a font size that the first frame never uses.
            if (banner.visible)
                shown->resize(shown->sizeHint().expandedTo(BannerSize));
            const bool appears = banner.visible && !shown->isVisibleTo(m_client);
            shown->setVisible(banner.visible);
            // The result, with whose it is, as it appears.
            if (appears)
                m_announcer->announce(shown->accessibleName());
        }
    }
    if (!m_shown || m_shown->level != now.level) {
        for (Level level : race::Levels)
            m_levelEntries[static_cast<std::size_t>(level)]->setEnabled(m_race.levelEntryEnabled(level));
        ui::setAccessibleName(m_levelMenu->menuAction(),
                              LevelMenuName.arg(LevelEntries[static_cast<std::size_t>(now.level)]));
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
        if (next.next(side) == 0 || !next.NumberClick(side, next.next(side)))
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
