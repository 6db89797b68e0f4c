#include "main_window.h"

#include "about_panel.h"
#include "announcer.h"
#include "board_layout.h"
#include "cell_label.h"
#include "palette.h"
#include "picture_label.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTouchEvent>
#include <QWindow>

using race::Level;
using race::Side;

namespace {

// The program's own texts.
const QString Caption = QStringLiteral("Найди все числа от 2 до 50");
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
const QString AboutTitle = QStringLiteral("О программе");
const QString AboutPurpose = QStringLiteral(
    "      Программа предназначена для развития памяти и внимания с использованием интерактивной доски.");
const QString AboutTools =
    QStringLiteral("    Программа «number-race» написана на языке C++\nс библиотекой Qt 6.");
const QString AboutAuthors = QStringLiteral("Разработчики: команда number-race, 2026");
const QString OkText = QStringLiteral("OK");
// What a screen reader says for a counter and a banner: the label's text
// alone ("17", "Вы выиграли") would not say whose it is.
const QString CounterName = QStringLiteral("%1: найдено до %2");
const QString CounterEmptyName = QStringLiteral("%1: ещё ничего не найдено");
const QString BannerName = QStringLiteral("%1: %2");

const QString Arial = QStringLiteral("Arial");
const QString TimesNewRoman = QStringLiteral("Times New Roman");

constexpr QSize ClientSize{942, 588};
// A banner is never smaller than designed, whatever its text: it covers the
// same part of the board for every font.
constexpr QSize BannerSize{360, 63};

QFont pixelFont(const QString &family, int pixelHeight, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

QLabel *setUp(QLabel *l, const QString &name, const QString &text, QRect geometry, const QFont &f,
              race::Rgb colour)
{
    l->setObjectName(name);
    l->setText(text);
    l->setFont(f);
    l->setPalette(ui::labelPalette(l->palette(), colour));
    l->setGeometry(geometry);
    return l;
}

QLabel *label(const QString &name, const QString &text, QRect geometry, const QFont &f,
              race::Rgb colour, QWidget *parent)
{
    return setUp(new QLabel(parent), name, text, geometry, f, colour);
}

// Sized to its text, from its top left corner.
QLabel *autoLabel(const QString &name, const QString &text, QPoint at, const QFont &f,
                  race::Rgb colour, QWidget *parent)
{
    QLabel *l = label(name, text, {at, QSize()}, f, colour, parent);
    l->adjustSize();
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
    // Where Arial and Times New Roman are missing, their metric twins keep
    // every text at its designed size. Only used when the family is absent.
    QFont::insertSubstitution(Arial, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(TimesNewRoman, QStringLiteral("Liberation Serif"));
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Caption);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    m_client->setAutoFillBackground(true);
    m_client->setPalette(ui::labelPalette(m_client->palette(), race::clBlack, race::WindowColor));
    m_client->setFont(pixelFont(Arial, 45));
    // Both children touch at once: see eventFilter().
    m_client->setAttribute(Qt::WA_AcceptTouchEvents);
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    // Creation order is stacking order: later controls lie above earlier ones.
    createBoard(Side::Left);
    createBoard(Side::Right);
    createLabels();
    createAboutPanel();
    m_announcer = new Announcer(m_client);
    createMenu();

    // The menu bar takes what the layout gives it, which is not always its
    // size hint (a pixel more on Windows): measure the client area as laid out.
    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
    layout()->activate();
    resize(width(), height() + ClientSize.height() - m_client->height());
    FormCreate();
}

void TForm1::createBoard(Side side)
{
    const QFont numbers = pixelFont(Arial, 36, true);
    const QString player = PlayerTitles[race::sideIndex(side)];
    const BoardLayout::Arrangement &board = BoardLayout::arrangement(side);
    for (int row = 0; row < BoardLayout::Rows; ++row) {
        for (int column = 0; column < BoardLayout::Columns; ++column) {
            const int n = board[row][column];
            auto *cell = new CellLabel(QStringLiteral("%1: %2").arg(player).arg(n), n, m_client);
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
    const QFont title = pixelFont(Arial, 29);
    autoLabel(QStringLiteral("Ll"), PlayerTitles[0], {193, 2}, title, race::clBlack, m_client);
    autoLabel(QStringLiteral("Lr"), PlayerTitles[1], {652, 4}, title, race::clBlack, m_client);

    const QFont counter = pixelFont(Arial, 37, true);
    const std::array<QPoint, 2> counterAt{QPoint(216, 41), QPoint(678, 41)};
    const std::array<QPoint, 2> bannerAt{QPoint(54, 231), QPoint(520, 231)};
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        auto *progress = new PictureLabel(m_client);
        setUp(progress, QStringLiteral("L%1").arg(i + 1), QString(), {counterAt[i], QSize()}, counter, race::clNavy);
        progress->adjustSize();
        makeOpaque(progress, race::clNavy, race::WindowColor);
        m_counters[i] = progress;
    }
    const QFont banner = pixelFont(Arial, 53, true);
    for (Side side : race::Sides) {
        const std::size_t i = race::sideIndex(side);
        auto *shown = new QLabel(m_client);
        // A screen reader announces it as it shows: the result, with whose it is.
        ui::exposeAsNotification(shown);
        // Sized when it first shows: see showRace().
        m_banners[i] = setUp(shown, QStringLiteral("Label%1").arg(i + 1),
                             QString::fromUtf8(race::WonText.data(), race::WonText.size()),
                             {bannerAt[i], QSize()}, banner, race::clBlack);
        m_banners[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        makeOpaque(m_banners[i], race::clBlack, race::CellColor);
    }
}

void TForm1::createAboutPanel()
{
    m_about = new AboutPanel(AboutTitle, m_client);
    m_about->setObjectName(QStringLiteral("GroupBox1"));
    m_about->setGeometry(104, 112, 612, 225);
    m_about->setFont(pixelFont(Arial, 27));
    m_about->setAutoFillBackground(true);
    m_about->setPalette(ui::labelPalette(m_about->palette(), race::clBlack, race::AboutColor));

    // The texts stand in the client area, a widget of their own: Qt tells
    // screen readers that a group box's own children are labelled by its
    // caption, and Orca reads out no label that labels something. So placed,
    // they are read out with the panel's name when its button takes the focus.
    auto *texts = new QWidget(m_about);
    texts->setObjectName(QStringLiteral("AboutText"));
    texts->setGeometry(m_about->contentsRect());

    const QFont text = pixelFont(TimesNewRoman, 24);
    QLabel *purpose = label(QStringLiteral("Label3"), AboutPurpose, {QPoint(14, 24), QSize(597, 52)}, text,
                            race::clBlack, texts);
    purpose->setWordWrap(true);
    purpose->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_aboutTools = label(QStringLiteral("Label4"), AboutTools, {QPoint(13, 75), QSize(582, 0)}, text,
                         race::clBlack, texts);
    m_aboutTools->setWordWrap(true);
    // Sized when the panel first shows: see ShowAbout().
    m_aboutAuthors = label(QStringLiteral("Label5"), AboutAuthors, {QPoint(28, 130), QSize()}, text,
                           race::clBlack, texts);

    const QPoint o = m_about->contentsRect().topLeft();
    m_aboutOk = new QPushButton(OkText, m_about);
    m_aboutOk->setObjectName(QStringLiteral("Button1"));
    m_aboutOk->setFont(pixelFont(Arial, 24, true));
    m_aboutOk->setGeometry(QRect(o + QPoint(526, 161), QSize(59, 31)));
    connect(m_aboutOk, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_about, &AboutPanel::closeRequested, this, &TForm1::Button1Click);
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
    QMenu *level = submenu(settings, QStringLiteral("MenuItem5"), LevelMenu);
    m_levelEntries = {
        entry(level, QStringLiteral("MenuItem6"), LevelEntries[0], &TForm1::MenuItem6Click),
        entry(level, QStringLiteral("MenuItem7"), LevelEntries[1], &TForm1::MenuItem7Click),
        entry(level, QStringLiteral("MenuItem8"), LevelEntries[2], &TForm1::MenuItem8Click),
    };
    settings->addMenu(level);
    bar->addMenu(settings);

    QMenu *help = submenu(bar, QStringLiteral("MenuItem9"), HelpMenu);
    entry(help, QStringLiteral("MenuItem10"), AboutEntry, &TForm1::MenuItem10Click);
    bar->addMenu(help);
}

void TForm1::FormCreate()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(centredTopLeft(screen->size(), size()));
    // The race starts at the easy level with both banners hidden, and so
    // does the panel; showRace() brings every control in line with that.
    m_about->hide();
    showRace();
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
    // Measured only now: these are the window's only texts in Times New
    // Roman, and measuring them loads a font that the first frame never uses.
    if (m_aboutAuthors->size().isEmpty()) {
        m_aboutTools->resize(m_aboutTools->width(), m_aboutTools->heightForWidth(m_aboutTools->width()));
        m_aboutAuthors->adjustSize();
    }
    m_about->show();
    // Keyboards and screen readers land on the one thing to do there. Nothing
    // else in the window takes the focus, so the button may still hold it from
    // the last opening: then the screen reader is told again where it is.
    if (m_aboutOk->hasFocus()) {
        QAccessibleEvent focused(m_aboutOk, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    } else {
        m_aboutOk->setFocus();
    }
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
    // The top-level window, which is this one unless it stands inside the full-screen one.
    window()->close();
}

void TForm1::MenuItem6Click() { selectLevel(Level::VeryEasy); }
void TForm1::MenuItem7Click() { selectLevel(Level::Easy); }
void TForm1::MenuItem8Click() { selectLevel(Level::Hard); }
void TForm1::MenuItem10Click() { ShowAbout(); }
void TForm1::Button1Click() { HideAbout(); }

bool TForm1::event(QEvent *event)
{
    // Touch is counted on the native window (see eventFilter()), which Qt
    // makes when the window is first shown, and anew should it ever have to.
    // Inside the full-screen window, that is the outer window's, there when
    // this one shows.
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
        if (QWindow *native = window()->windowHandle())
            native->installEventFilter(this);
    }
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const bool isTouch = event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate ||
                         event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;
    if (!isTouch)
        return QMainWindow::eventFilter(watched, event);

    if (watched == window()->windowHandle()) {
        // Every touch point of the window passes here once, whichever widget
        // Qt then routes it to: a touch pad sends all points to the widget the
        // first finger landed on, so the widgets are the wrong place to count.
        // Qt goes on routing it, so the menu bar still gets its own touches.
        if (event->type() != QEvent::TouchCancel)
            touch(*static_cast<QTouchEvent *>(event));
        return false;
    }
    if (watched == m_client) {
        // The board takes its touches, so that Qt makes up no mouse press
        // that would count them a second time.
        event->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::touch(const QTouchEvent &event)
{
    // An open menu takes the next touch to close itself, as it takes a click.
    if (QApplication::activePopupWidget())
        return;
    // Each finger counts once, where it comes down, on the control a mouse
    // click there would reach: a disabled cell is passed over, to the board
    // beneath it.
    for (const QEventPoint &point : event.points()) {
        if (point.state() != QEventPoint::Pressed)
            continue;
        QWidget *control = m_client->childAt(m_client->mapFromGlobal(point.globalPosition()).toPoint());
        if (!control || !control->isEnabled())
            continue;
        if (auto *cell = qobject_cast<CellLabel *>(control))
            cell->activate();
        else if (control == m_aboutOk)
            m_aboutOk->click();
    }
}

void TForm1::showRace()
{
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

        // The accessible names carry the texts, so comparing them finds every change.
        const QString &player = PlayerTitles[i];
        PictureLabel *counter = m_counters[i];
        const QString progressText = QString::fromStdString(m_race.counterText(side));
        const QString counterName =
            progressText.isEmpty() ? CounterEmptyName.arg(player) : CounterName.arg(player, progressText);
        if (counter->accessibleName() != counterName) {
            counter->setText(progressText);
            counter->adjustSize();
            counter->setAccessibleName(counterName);
        }

        const race::Banner &banner = m_race.banner(side);
        QLabel *shownBanner = m_banners[i];
        const QString caption = QString::fromUtf8(banner.caption.data(), qsizetype(banner.caption.size()));
        const QString bannerName = BannerName.arg(player, caption);
        if (shownBanner->accessibleName() != bannerName) {
            shownBanner->setText(caption);
            shownBanner->setAccessibleName(bannerName);
        }
        // Measured only when it shows: a hidden banner's big text would load
        // a font size that the first frame never uses.
        if (banner.visible) {
            const QSize bannerSize = shownBanner->sizeHint().expandedTo(BannerSize);
            if (shownBanner->size() != bannerSize)
                shownBanner->resize(bannerSize);
        }
        if (shownBanner->palette().color(QPalette::Window) != ui::colour(banner.color))
            makeOpaque(shownBanner, race::clBlack, banner.color);
        shownBanner->setVisible(banner.visible);
    }
    for (Level level : race::Levels)
        m_levelEntries[static_cast<std::size_t>(level)]->setEnabled(m_race.levelEntryEnabled(level));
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
