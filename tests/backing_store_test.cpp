// What a click leaves in the window's backing store, the pixels the screen
// shows, at every scale the game meets: the designed window and the
// full-screen start on boards of four sizes.
// Cells and counters copy ready pictures of their text; those copies must be
// exactly what a plain label draws there, to the device pixel.

#include "board_cells.h"
#include "cell_label.h"
#include "main_window.h"
#include "palette.h"
#include "picture_label_probe.h"

#include <QAction>
#include <QBackingStore>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <map>
#include <memory>

using race::Side;
using testing_window::cellRectOf;

namespace {

// Every click of a whole race on both boards: the children keep pace, the
// left one first, so the left board wins and the right 50 ends up disabled.
struct Touch {
    Side side;
    int number;
};

std::vector<Touch> wholeRace()
{
    std::vector<Touch> touches;
    for (int n = race::FirstNumber; n <= race::LastNumber; ++n) {
        touches.push_back({Side::Left, n});
        touches.push_back({Side::Right, n});
    }
    return touches;
}

// The game as it opens on one of the screens of offscreen-scales.json: the
// designed window, or the full-screen start.
// Where a control stands among the controls of another's parent: a cell stands
// in its board, a banner beside the boards.
QRect inParent(const QWidget *control, const QWidget *beside)
{
    return {control->mapTo(beside->parentWidget(), QPoint(0, 0)), control->size()};
}

class Game
{
public:
    Game(const QString &screenName, bool fullScreen)
    {
        QScreen *screen = nullptr;
        for (QScreen *s : QGuiApplication::screens()) {
            if (s->name() == screenName)
                screen = s;
        }
        if (!screen)
            qFatal("no screen %s", qPrintable(screenName));
        m_form = std::make_unique<ui::TForm1>();
        if (fullScreen) {
            m_form->fit().showFullScreenOn(screen);
        } else {
            m_form->setScreen(screen);
            m_form->move(screen->geometry().topLeft());
            m_form->show();
        }
        waitUntilShown();
    }

    ui::TForm1 &top() const { return *m_form; }
    ui::TForm1 &form() const { return *m_form; }

    void waitUntilShown() const
    {
        if (!QTest::qWaitForWindowExposed(m_form.get()))
            qFatal("waited 5 s for the window to be exposed; saw: visible %d, native window %s, on %s",
                   m_form->isVisible(), m_form->windowHandle() ? "yes" : "none",
                   m_form->screen() ? qPrintable(m_form->screen()->name()) : "no screen");
        // Whatever the screen still has to say about scale and place comes
        // now, and the window is drawn at its final scale.
        QCoreApplication::processEvents();
        repaintAll();
        waitForPictures();
    }

    QRect cell(Side side, int n) const
    {
        return cellRectOf(side, n).translated(m_form->centralWidget()->mapTo(m_form.get(), QPoint()));
    }

    // Clicks a cell where no banner covers it, and lets Qt repaint.
    void click(Side side, int n) const
    {
        const QRect r = cell(side, n);
        QPoint at = r.center();
        for (const QLabel *banner : banners()) {
            if (banner->isVisible() && QRect(banner->mapTo(m_form.get(), QPoint()), banner->size()).contains(at))
                at.setY(r.top() + 4);
        }
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, at);
    }

    // The pause before a child's next touch, in which the window draws the
    // pictures of what that touch will show.
    void waitForPictures() const
    {
        // They are drawn by posted events of their own, behind the repaints.
        QCoreApplication::sendPostedEvents();
    }

    // Every widget anew: a repaint of the window alone keeps what its opaque
    // children left in the backing store.
    void repaintAll() const
    {
        m_form->update();
        for (QWidget *w : m_form->findChildren<QWidget *>())
            w->update();
        QCoreApplication::sendPostedEvents();
    }

    std::vector<const QLabel *> banners() const
    {
        return {m_form->findChild<QLabel *>("Label1"), m_form->findChild<QLabel *>("Label2")};
    }

    // The store itself, in device pixels, after every repaint asked for so
    // far. A copy of its own: a scaled window's store is an image over
    // memory it does not own, and a plain copy of it would go on changing.
    QImage backingStore(QRect deviceArea = {}) const
    {
        QCoreApplication::sendPostedEvents();
        return backingStoreAsItIs(deviceArea);
    }

    // The same, with nothing that was posted painted first.
    QImage backingStoreAsItIs(QRect deviceArea = {}) const
    {
        QPaintDevice *device = m_form->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image)
            qFatal("the backing store is no image");
        return static_cast<QImage *>(device)->copy(deviceArea).convertToFormat(QImage::Format_RGB32);
    }

    QRect inDevicePixels(QRect logical) const
    {
        const qreal scale = m_form->devicePixelRatio();
        return QRectF(QPointF(logical.topLeft()) * scale, QSizeF(logical.size()) * scale).toAlignedRect();
    }

private:
    std::unique_ptr<ui::TForm1> m_form;
};

int count(const QImage &image, layout::Rgb rgb)
{
    const QRgb wanted = 0xFF000000U | rgb;
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        found += int(std::count(line, line + image.width(), wanted));
    }
    return found;
}

// Every widget's paint events, as a region of the top-level window.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget &top)
        : m_top(top)
    {
        for (QWidget *w : top.findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    void clear()
    {
        m_region = {};
        m_painted.clear();
    }
    const QRegion &region() const { return m_region; }
    bool painted(const QWidget *w) const { return m_painted.contains(w); }
    // What was painted more than once.
    std::vector<const QWidget *> repainted() const
    {
        std::vector<const QWidget *> again;
        for (const auto &[w, paints] : m_painted) {
            if (paints > 1)
                again.push_back(w);
        }
        return again;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *w = static_cast<QWidget *>(watched);
            m_region += static_cast<QPaintEvent *>(event)->region().translated(w->mapTo(&m_top, QPoint()));
            m_painted[w] += 1;
        }
        return false;
    }

private:
    QWidget &m_top;
    QRegion m_region;
    std::map<const QWidget *, int> m_painted;
};

double area(const QRegion &region)
{
    double sum = 0;
    for (const QRect &r : region)
        sum += double(r.width()) * r.height();
    return sum;
}

}  // namespace

class BackingStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreExactlyWhatALabelDraws_data() { scales(); }
    void picturesAreExactlyWhatALabelDraws();
    void everyClickLeavesItsNewColourInTheBackingStore_data() { scales(); }
    void everyClickLeavesItsNewColourInTheBackingStore();
    void aClickRepaintsOnlyItsCellAndCounter_data() { scales(); }
    void aClickRepaintsOnlyItsCellAndCounter();
    void afterF11ANewGameCopiesEveryTouch();
    void aTouchIsPaintedBeforeItReturns_data() { scales(); }
    void aTouchIsPaintedBeforeItReturns();

private:
    static void scales();
};

void BackingStoreTest::scales()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<double>("scale");
    QTest::newRow("1, window") << "Projector" << false << 1.0;
    QTest::newRow("1.5, full screen on 1413 x 911") << "Board1413" << true << 1.5;
    QTest::newRow("1.78, full screen on 1920 x 1080") << "Board1920" << true << 1080.0 / 607;
    QTest::newRow("2, full screen on 1884 x 1214") << "Board1884" << true << 2.0;
    QTest::newRow("3.56, full screen on 3840 x 2160") << "Board4K" << true << 2160.0 / 607;
}

void BackingStoreTest::picturesAreExactlyWhatALabelDraws()
{
    QFETCH(QString, screen);
    QFETCH(bool, fullScreen);
    QFETCH(double, scale);
    Game game(screen, fullScreen);
    QVERIFY2(qAbs(game.top().devicePixelRatio() - scale) < 1e-3, qPrintable(QString::number(game.top().devicePixelRatio())));

    // Every look a cell takes: found, found and then black (hard), waiting
    // on yellow (very easy), disabled (the loser's 50), and counters of one
    // and two digits; the banners cover cells, so some repaint only in part.
    ui::TForm1 &form = game.form();
    const auto play = [&game](Side side, int from, int to) {
        for (int n = from; n <= to; ++n) {
            game.click(side, n);
            game.waitForPictures();
        }
    };
    play(Side::Left, 2, 12);
    play(Side::Right, 2, 5);
    form.MenuItem8Click();
    play(Side::Left, 13, 16);
    form.MenuItem6Click();
    play(Side::Right, 6, 9);
    play(Side::Left, 17, 50);
    QVERIFY(!form.findChild<ui::CellLabel *>(ui::cellName(Side::Right, 50))->isEnabled());

    // Pictures of what every label shows now, not only what clicks prepared.
    const QList<ui::PictureLabel *> labels = form.findChildren<ui::PictureLabel *>();
    for (ui::PictureLabel *label : labels)
        label->preparePicture(label->text(), label->palette(), label->isEnabled());
    game.waitForPictures();
    const QImage afterClicks = game.backingStore();
    game.repaintAll();
    const QImage copied = game.backingStore();
    for (const ui::PictureLabel *label : labels)
        QVERIFY2(ui::PictureLabelProbe::showsPicture(*label), qPrintable(label->objectName()));

    // The same labels as plain QLabels, each in its place in the stack.
    for (ui::PictureLabel *label : labels) {
        auto *plain = new QLabel(label->text(), label->parentWidget());
        plain->setObjectName(label->objectName() + QStringLiteral("Plain"));
        plain->setFont(label->font());
        plain->setPalette(label->palette());
        plain->setAlignment(label->alignment());
        plain->setAutoFillBackground(label->autoFillBackground());
        plain->setEnabled(label->isEnabled());
        plain->setGeometry(label->geometry());
        plain->stackUnder(label);
        plain->show();
        label->hide();
    }
    game.repaintAll();
    const QImage drawn = game.backingStore();

    QCOMPARE(copied.size(), drawn.size());
    for (const auto &[name, image] : {std::pair{"after a full repaint", copied}, std::pair{"as the clicks left it", afterClicks}}) {
        if (image == drawn)
            continue;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (image.pixel(x, y) != drawn.pixel(x, y)) {
                    const QPoint logical = (QPointF(x, y) / game.top().devicePixelRatio()).toPoint();
                    const QWidget *at = game.top().childAt(logical);
                    QFAIL(qPrintable(QStringLiteral("%1: device pixel %2, %3 (in %4) is %5, a plain label draws %6")
                                         .arg(QLatin1String(name))
                                         .arg(x)
                                         .arg(y)
                                         .arg(at ? at->objectName() : QStringLiteral("the window"))
                                         .arg(image.pixel(x, y), 8, 16)
                                         .arg(drawn.pixel(x, y), 8, 16)));
                }
            }
        }
    }
}

void BackingStoreTest::everyClickLeavesItsNewColourInTheBackingStore()
{
    QFETCH(QString, screen);
    QFETCH(bool, fullScreen);
    QFETCH(double, scale);
    Game game(screen, fullScreen);
    // A found number's glyph has a solid core of this many pixels at scale 1 at least.
    const int minimum = int(20 * scale * scale);
    for (const Touch &t : wholeRace()) {
        const QRect cell = game.inDevicePixels(game.cell(t.side, t.number));
        QCOMPARE(count(game.backingStore(cell), layout::FoundColor), 0);
        game.click(t.side, t.number);
        const int found = count(game.backingStore(cell), layout::FoundColor);
        const auto *label = game.form().findChild<ui::CellLabel *>(ui::cellName(t.side, t.number));
        const QString where = QStringLiteral("%1 %2: %3 found pixels")
                                  .arg(t.side == Side::Left ? "left" : "right")
                                  .arg(t.number)
                                  .arg(found);
        if (label->isEnabled()) {
            QVERIFY2(found >= minimum, qPrintable(where));
            // And from a picture drawn before the touch came: a copy, not a drawing.
            QVERIFY2(ui::PictureLabelProbe::showsPicture(*label), qPrintable(where + QStringLiteral(", drawn at the touch")));
        } else {
            QVERIFY2(found == 0, qPrintable(where));
        }
        game.waitForPictures();
    }
}

void BackingStoreTest::aClickRepaintsOnlyItsCellAndCounter()
{
    QFETCH(QString, screen);
    QFETCH(bool, fullScreen);
    Game game(screen, fullScreen);
    const QList<ui::CellLabel *> cells = game.form().findChildren<ui::CellLabel *>();
    const std::vector<const QLabel *> banners = game.banners();
    PaintRecorder recorder(game.top());
    // A click changes a cell or two and a counter, about 1 % of the window;
    // the board's background around the cells alone is over 40 %.
    const double most = 0.05 * game.form().width() * game.form().height();
    for (const Touch &t : wholeRace()) {
        std::vector<std::optional<ui::CellLabel::Look>> before;
        for (const ui::CellLabel *c : cells)
            before.push_back(c->look());
        std::vector<bool> bannerShown;
        for (const QLabel *b : banners)
            bannerShown.push_back(b->isVisible());

        recorder.clear();
        game.click(t.side, t.number);
        QCoreApplication::sendPostedEvents();
        const QString where = QStringLiteral("%1 %2").arg(t.side == Side::Left ? "left" : "right").arg(t.number);

        bool bannersChanged = false;
        for (std::size_t b = 0; b < banners.size(); ++b)
            bannersChanged = bannersChanged || banners[b]->isVisible() != bannerShown[b];
        const auto *clicked = game.form().findChild<ui::CellLabel *>(ui::cellName(t.side, t.number));
        if (clicked->isEnabled())
            QVERIFY2(recorder.painted(clicked), qPrintable(where + QStringLiteral(": the clicked cell did not repaint")));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const ui::CellLabel *c = cells[i];
            if (c->look() != before[std::size_t(i)] || !recorder.painted(c))
                continue;
            // A banner that comes repaints the cells it covers.
            bool underBanner = false;
            for (const QLabel *b : banners)
                underBanner = underBanner || (bannersChanged && b->geometry().intersects(inParent(c, b)));
            QVERIFY2(underBanner, qPrintable(where + QStringLiteral(": %1 repainted unchanged").arg(c->objectName())));
        }
        if (!bannersChanged)
            QVERIFY2(area(recorder.region()) <= most,
                     qPrintable(where + QStringLiteral(": %1 logical pixels repainted").arg(area(recorder.region()))));
        // Each once: a paint at the touch, then another in the event loop's
        // turn, is twice the work. A banner that appears asks for its own
        // paint in that turn, whatever painted it before.
        for (const QWidget *w : recorder.repainted()) {
            const bool banner = std::find(banners.begin(), banners.end(), w) != banners.end();
            QVERIFY2(bannersChanged && banner, qPrintable(where + QStringLiteral(": %1 painted twice").arg(w->objectName())));
        }
        game.waitForPictures();
    }
}

void BackingStoreTest::afterF11ANewGameCopiesEveryTouch()
{
    // The classroom's way: the game opens in a window on the 4K board, the
    // teacher presses F11, then starts a new game.
    Game game(QStringLiteral("Board4K"), false);
    ui::TForm1 &form = game.form();
    QTest::keyClick(form.windowHandle(), Qt::Key_F11);
    QTRY_VERIFY(form.fit().fillsScreen());
    game.waitUntilShown();
    QVERIFY(qAbs(form.devicePixelRatio() - 2160.0 / 607) < 1e-3);
    form.findChild<QAction *>(QStringLiteral("MenuItem2"))->trigger();
    game.waitForPictures();

    PaintRecorder recorder(form);
    for (int n = race::FirstNumber; n <= 9; ++n) {
        for (Side side : race::Sides) {
            const auto *cell = form.findChild<ui::CellLabel *>(ui::cellName(side, n));
            const auto *counter = form.findChild<ui::PictureLabel *>(side == Side::Left ? "L1" : "L2");
            // Sized to its text, before and after.
            QRegion counterArea(QRect(counter->mapTo(&form, QPoint()), counter->size()));
            recorder.clear();
            game.click(side, n);
            QCoreApplication::sendPostedEvents();
            counterArea += QRect(counter->mapTo(&form, QPoint()), counter->size());
            const QString where = QStringLiteral("%1 %2").arg(side == Side::Left ? "left" : "right").arg(n);
            QVERIFY2(ui::PictureLabelProbe::showsPicture(*cell), qPrintable(where + QStringLiteral(": the cell was drawn at the touch")));
            // An empty counter is a pixel taller than one with a number, which
            // its first number's picture does not fit.
            if (n > race::FirstNumber)
                QVERIFY2(ui::PictureLabelProbe::showsPicture(*counter), qPrintable(where + QStringLiteral(": the counter was drawn at the touch")));
            QVERIFY2((recorder.region() - game.cell(side, n) - counterArea).isEmpty(),
                     qPrintable(where + QStringLiteral(": more than its cell and counter repainted")));
            game.waitForPictures();
        }
    }
}

// The new colour is in the backing store as the touch returns, not at the
// event loop's next turn: a browser may begin its next frame in between, and
// that frame would show the number a frame late.
void BackingStoreTest::aTouchIsPaintedBeforeItReturns()
{
    QFETCH(QString, screen);
    QFETCH(bool, fullScreen);
    Game game(screen, fullScreen);
    static QPointingDevice *const finger = QTest::createTouchDevice();
    for (const Touch &t : {Touch{Side::Left, 2}, Touch{Side::Right, 2}, Touch{Side::Left, 3}}) {
        const QRect area = game.cell(t.side, t.number);
        const QRect cell = game.inDevicePixels(area);
        QCOMPARE(count(game.backingStore(cell), layout::FoundColor), 0);
        auto touch = QTest::touchEvent(game.form().windowHandle(), finger, false);
        touch.press(0, area.center()).commit(false);
        const int found = count(game.backingStoreAsItIs(cell), layout::FoundColor);
        touch.release(0, area.center()).commit(false);
        QVERIFY2(found > 0, qPrintable(QStringLiteral("%1 %2: no found pixels as the touch returned")
                                           .arg(t.side == Side::Left ? "left" : "right")
                                           .arg(t.number)));
        game.waitForPictures();
    }
    // And the winning touch with the banners it shows.
    for (int n = 4; n < race::LastNumber; ++n) {
        game.click(Side::Left, n);
        game.waitForPictures();
    }
    const QRect last = game.cell(Side::Left, race::LastNumber);
    auto touch = QTest::touchEvent(game.form().windowHandle(), finger, false);
    touch.press(0, last.center()).commit(false);
    const QImage store = game.backingStoreAsItIs();
    touch.release(0, last.center()).commit(false);
    const std::vector<const QLabel *> banners = game.banners();
    for (std::size_t i = 0; i < banners.size(); ++i) {
        const QRect banner(banners[i]->mapTo(&game.form(), QPoint()), banners[i]->size());
        const layout::Rgb colour = i == 0 ? layout::FoundColor : layout::LostColor;
        QVERIFY2(count(store.copy(game.inDevicePixels(banner)), colour) > banner.width() * banner.height() / 2,
                 i == 0 ? "the winner's banner was not there as the touch returned"
                        : "the other banner was not there as the touch returned");
    }
}

QTEST_MAIN(BackingStoreTest)
#include "backing_store_test.moc"
