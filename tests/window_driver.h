#pragma once

// Drives the real window as a person would: clicks and touches go in through
// the window handle, so Qt's own hit-testing picks the receiver.

#include "board_layout.h"
#include "main_window.h"
#include "palette.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace testing_window {

using race::Level;
using race::Side;

inline QColor colour(race::Rgb rgb) { return ui::colour(rgb); }

using BoardLayout::cellName;

inline QPoint centreOf(Side side, int n) { return BoardLayout::cellRectOf(side, n).center(); }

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

class Window {
public:
    Window()
        : form(std::make_unique<TForm1>())
    {
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the window was never shown");
    }

    TForm1 &operator*() const { return *form; }
    TForm1 *operator->() const { return form.get(); }

    QWidget *client() const { return form->centralWidget(); }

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

    // A left click at a point of the client area, delivered to the window.
    void click(QPoint clientPos) const
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, client()->mapTo(form.get(), clientPos));
    }

    // Clicks a cell where nothing covers it: a visible banner hides part of
    // two rows, and a child would touch the part still showing.
    void click(Side side, int n) const
    {
        const QRect cell = BoardLayout::cellRectOf(side, n);
        for (QPoint at : {cell.center(), QPoint(cell.center().x(), cell.top() + 4),
                          QPoint(cell.center().x(), cell.bottom() - 4)}) {
            if (client()->childAt(at) == control(cellName(side, n)) ||
                client()->childAt(at)->parentWidget() == control(cellName(side, n))) {
                click(at);
                return;
            }
        }
        qFatal("cell %s is covered", qPrintable(cellName(side, n)));
    }

    void play(Side side, int from, int to) const
    {
        for (int n = from; n <= to; ++n)
            click(side, n);
    }

    QImage screen() const { return client()->grab().toImage(); }

    // Opens the menus along the path from the menu bar and clicks the last entry.
    void chooseMenu(const QStringList &path) const
    {
        QMenuBar *bar = form->menuBar();
        auto *first = control<QMenu>(path.first());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(form.get(), bar->actionGeometry(first->menuAction()).center()));
        QMenu *menu = first;
        for (qsizetype i = 1; i < path.size(); ++i) {
            // Checks before it waits: a popup is usually shown at once.
            if (!QTest::qWaitFor([menu] { return menu->windowHandle() && menu->windowHandle()->isExposed(); }))
                qFatal("menu %s did not open", qPrintable(menu->objectName()));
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

private:
    std::unique_ptr<TForm1> form;
};

}  // namespace testing_window
