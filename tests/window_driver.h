#pragma once

// Drives the real window as a person would: clicks, touches and keys go in
// through the window handle, so the window picks the receiver itself (Qt's
// hit-testing for a click, the touch router for a touch). One
// driver for every QtTest of the window, in a window or filling a screen.

#include "board_cells.h"
#include "fonts.h"
#include "main_window.h"
#include "palette.h"

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>

// As the program does at start, once, before any window.
namespace {
void setUpFonts()
{
    ui::setUpFonts();
}
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(setUpFonts)

namespace testing_window {

using race::Level;
using race::Side;
using ui::AboutPanel;
using ui::Announcer;
using ui::CellLabel;
using ui::Lesson;
using ui::PictureLabel;
using ui::ScreenFit;
using ui::TForm1;

inline QColor colour(layout::Rgb rgb) { return ui::colour(rgb); }

using ui::cellName;

inline QPoint centreOf(Side side, int n) { return cellRectOf(side, n).center(); }

// How many pixels of a rectangle have exactly this colour.
inline int count(const QImage &image, QRect area, QColor c)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            found += image.pixelColor(x, y) == c;
    }
    return found;
}

// Runs the event loop with `action` as its first event; whether the loop
// ended by itself, with status 0, within five seconds.
inline bool eventLoopEndsAfter(const std::function<void()> &action)
{
    QTimer::singleShot(0, qApp, action);
    bool timedOut = false;
    // Dies with the call, so it cannot fire into a later test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(5000);
    return QApplication::exec() == 0 && !timedOut;
}

// What a wait for a window or menu to show saw of it instead, for its message.
inline QByteArray shownState(const QWidget *widget)
{
    const QWindow *handle = widget->windowHandle();
    const QWidget *popup = QApplication::activePopupWidget();
    const QRect at = widget->geometry();
    return QStringLiteral("visible %1, native window %2, exposed %3, at %4,%5 %6x%7 on %8; active popup %9")
        .arg(widget->isVisible())
        .arg(handle ? "yes" : "none")
        .arg(handle && handle->isExposed())
        .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
        .arg(widget->screen() ? widget->screen()->name() : QStringLiteral("no screen"))
        .arg(popup ? popup->objectName() : QStringLiteral("none"))
        .toLocal8Bit();
}

// Touch devices, registered with Qt for the rest of the run: one of each kind is enough.
inline QPointingDevice *touchScreen()
{
    static QPointingDevice *const device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

inline QPointingDevice *touchPad()
{
    static QPointingDevice *const device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    return device;
}

// The window under test may have its native window made anew, as Qt does
// when it must: on a new screen or kind of window, say.
template <typename Base>
class Renewable : public Base
{
public:
    using Base::Base;

    void renewNativeWindow()
    {
        Base::hide();
        Base::destroy();
        Base::show();
    }
};

// How a test opens the window: as designed, where the program would put
// it, or filling a screen as the full-screen start does.
enum class Opening { Windowed, FullScreen };

class Window {
public:
    explicit Window(Opening opening = Opening::Windowed, QScreen *screen = QGuiApplication::primaryScreen(),
                    const Lesson &lesson = {})
    {
        // The race's clock is the test's: a click happens when the test says.
        auto window = std::make_unique<Renewable<TForm1>>(lesson, [now = now] { return *now; });
        if (opening == Opening::FullScreen)
            window->fit().showFullScreenOn(screen);
        else
            window->show();
        renew = [w = window.get()] { w->renewNativeWindow(); };
        form = std::move(window);
        waitUntilShown();
    }

    TForm1 &operator*() const { return *form; }
    TForm1 *operator->() const { return form.get(); }
    TForm1 *get() const { return form.get(); }

    QWidget *client() const { return form->centralWidget(); }

    // Where a control stands in the client area, whatever group it stands in
    // (a cell's own geometry is relative to its board).
    QRect inClient(const QWidget *control) const
    {
        return {control->mapTo(client(), QPoint(0, 0)), control->size()};
    }

    // Hides the window, lets Qt make its native window anew and shows it again.
    void renewNativeWindow() const
    {
        renew();
        waitUntilShown();
    }

    // Waits until the window (again) stands on the screen, ready for input.
    void waitUntilShown() const
    {
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("waited 5 s for the window to be exposed; saw: %s", shownState(form.get()).constData());
    }

    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        T *found = form->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    QString counter(Side side) const
    {
        return control<QLabel>(side == Side::Left ? QStringLiteral("L1") : QStringLiteral("L2"))->text();
    }

    // Where a point of the client area lies in the window.
    QPoint inWindow(QPoint clientPos) const { return client()->mapTo(form.get(), clientPos); }

    // A left click at a point of the client area, delivered to the window.
    void click(QPoint clientPos) const
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, inWindow(clientPos));
    }

    // Clicks a cell where nothing covers it: a visible banner hides part of
    // two rows, and a child would touch the part still showing.
    void click(Side side, int n) const { click(uncovered(side, n)); }

    void play(Side side, int from, int to) const
    {
        for (int n = from; n <= to; ++n)
            click(side, n);
    }

    // A left click at a point of the client area at a moment of the race's
    // clock, which stands there until the next such click.
    void clickAt(QPoint clientPos, std::chrono::milliseconds at) const
    {
        *now = at;
        click(clientPos);
    }

    void clickAt(Side side, int n, std::chrono::milliseconds at) const { clickAt(uncovered(side, n), at); }

    // Numbers from..to of a side, the first at a moment and each next a step later.
    void playAt(Side side, int from, int to, std::chrono::milliseconds first, std::chrono::milliseconds step) const
    {
        for (int n = from; n <= to; ++n)
            clickAt(side, n, first + step * (n - from));
    }

    // One finger down and up at a point of the client area.
    void tap(QPointingDevice *device, QPoint clientPos) const
    {
        QTest::touchEvent(form->windowHandle(), device).press(0, inWindow(clientPos));
        QTest::touchEvent(form->windowHandle(), device).release(0, inWindow(clientPos));
    }

    void tap(QPointingDevice *device, Side side, int n) const { tap(device, uncovered(side, n)); }

    // A touch sequence of several fingers on the window, as QTest builds it
    // (positions in the window: see inWindow()).
    QTest::QTouchEventSequence touch(QPointingDevice *device) const
    {
        return QTest::touchEvent(form->windowHandle(), device);
    }

    void key(Qt::Key k) const { QTest::keyClick(form->windowHandle(), k); }

    // The client area as drawn, in logical pixels.
    QImage screen() const { return client()->grab().toImage(); }

    // The whole window as drawn, in device pixels.
    QImage shown() const { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // What the window keeps to show, after every repaint so far, in device
    // pixels. (The offscreen platform's grabWindow() cuts a scaled window to
    // its logical size.)
    QImage backingStore() const
    {
        QCoreApplication::sendPostedEvents();
        QPaintDevice *device = form->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image)
            qFatal("the backing store is no image");
        return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
    }

    // The device pixel in the middle of a logical pixel of the client area,
    // in an image of the whole window (shown(), backingStore()).
    QColor pixel(const QImage &image, QPointF clientPos) const
    {
        const QPointF logical = QPointF(inWindow(QPoint(0, 0))) + clientPos + QPointF(0.5, 0.5);
        const QPointF device = logical * form->devicePixelRatio();
        return image.pixelColor(int(device.x()), int(device.y()));
    }

    // Opens the menus along the path from the menu bar and clicks the last entry.
    void chooseMenu(const QStringList &path) const
    {
        QMenuBar *bar = form->menuBar();
        auto *first = control<QMenu>(path.first());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(form.get(), bar->actionGeometry(first->menuAction()).center()));
        QMenu *menu = first;
        for (qsizetype i = 1; i < path.size(); ++i) {
            waitUntilOpen(menu);
            auto *entry = form->findChild<QAction *>(path[i]);
            if (!entry)
                qFatal("no menu entry %s", qPrintable(path[i]));
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            if (entry->menu())
                menu = entry->menu();
        }
        // Whatever stays open (a greyed entry closes nothing) is closed like a person would.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    void chooseLevel(Level level) const
    {
        static const char *const entries[] = {"MenuItem6", "MenuItem7", "MenuItem8"};
        chooseMenu({"MenuItem4", "MenuItem5", entries[static_cast<int>(level)]});
    }

    void newGame() const { chooseMenu({"MenuItem1", "MenuItem2"}); }
    void about() const { chooseMenu({"MenuItem9", "MenuItem10"}); }

    // Checks before it waits: a popup is usually shown at once.
    static void waitUntilOpen(QMenu *menu)
    {
        if (!QTest::qWaitFor([menu] { return menu->windowHandle() && menu->windowHandle()->isExposed(); }))
            qFatal("waited 5 s for menu %s to open; saw: %s", qPrintable(menu->objectName()),
                   shownState(menu).constData());
    }

private:
    QPoint uncovered(Side side, int n) const
    {
        const QRect cell = cellRectOf(side, n);
        QWidget *wanted = control(cellName(side, n));
        for (QPoint at : {cell.center(), QPoint(cell.center().x(), cell.top() + 4),
                          QPoint(cell.center().x(), cell.bottom() - 4)}) {
            QWidget *there = client()->childAt(at);
            if (there == wanted || (there && there->parentWidget() == wanted))
                return at;
        }
        qFatal("cell %s is covered", qPrintable(cellName(side, n)));
    }

    // The race's time now; before the window, which reads it.
    std::shared_ptr<std::chrono::milliseconds> now = std::make_shared<std::chrono::milliseconds>(0);
    std::unique_ptr<TForm1> form;
    std::function<void()> renew;
};

}  // namespace testing_window
