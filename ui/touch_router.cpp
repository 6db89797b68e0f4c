#include "touch_router.h"

#include "cell_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWindow>

namespace ui {

namespace {

bool isTouch(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

// The control drawn at a point of parent: a child above its parent, a later
// sibling above an earlier one, each filling its geometry up to, not
// including, its right and bottom edges. Qt's own hit test rounds the point
// to a logical pixel (before Qt 6.8) or ends a widget at the start of its
// last logical pixel (from 6.8): at a fractional scale either misses some of
// the device pixels a cell is drawn in, along its edges.
QWidget *drawnAt(const QWidget *parent, QPointF point)
{
    const QObjectList &children = parent->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto *child = qobject_cast<QWidget *>(*it);
        if (!child || child->isWindow() || child->isHidden() || child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QPointF inside = point - QPointF(child->pos());
        if (inside.x() < 0 || inside.y() < 0 || inside.x() >= child->width() || inside.y() >= child->height())
            continue;
        QWidget *deeper = drawnAt(child, inside);
        return deeper ? deeper : child;
    }
    return nullptr;
}

}  // namespace

TouchRouter::TouchRouter(QWidget *board)
    : QObject(board)
    , m_board(board)
{
    setObjectName(QStringLiteral("TouchRouter"));
    m_board->setAttribute(Qt::WA_AcceptTouchEvents);
    m_board->installEventFilter(this);
}

void TouchRouter::follow()
{
    // The board shows whenever its window does, and after every move into
    // another window: then the window it stands in is known.
    QWidget *topLevel = m_board->window();
    if (topLevel != m_topLevel) {
        if (m_topLevel)
            m_topLevel->removeEventFilter(this);
        m_topLevel = topLevel;
        m_topLevel->installEventFilter(this);
    }
    QWindow *native = m_topLevel->windowHandle();
    if (native != m_native) {
        if (m_native)
            m_native->removeEventFilter(this);
        m_native = native;
        if (m_native)
            m_native->installEventFilter(this);
    }
}

bool TouchRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_board) {
        if (event->type() == QEvent::Show)
            follow();
        // The second press of a double-click comes as one of its own.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // Qt found no control under the press, but one may be drawn there
            // (see drawnAt()); the same button as CellLabel takes.
            const auto *click = static_cast<QMouseEvent *>(event);
            if (click->button() == Qt::LeftButton && click->source() == Qt::MouseEventNotSynthesized)
                return press(m_board->mapFromGlobal(click->globalPosition()));
        }
        if (isTouch(event)) {
            // The board takes its touches, so that Qt makes up no mouse press
            // that would count them a second time.
            event->accept();
            return true;
        }
        return false;
    }
    if (watched == m_topLevel) {
        // Qt makes the native window when the window first shows, and anew
        // when it has to (a changed screen or window kind, say).
        if (event->type() == QEvent::WinIdChange)
            follow();
        return false;
    }
    if (watched == m_native && isTouch(event) && event->type() != QEvent::TouchCancel) {
        // Every touch point of the window passes here once, whichever widget
        // Qt then routes it to: a touch pad sends all points to the widget the
        // first finger landed on, so the widgets are the wrong place to count.
        // Qt goes on routing it, so the menu bar still gets its own touches.
        route(*static_cast<QTouchEvent *>(event));
    }
    return false;
}

void TouchRouter::route(const QTouchEvent &event) const
{
    // An open menu takes the next touch to close itself, as it takes a click.
    if (QApplication::activePopupWidget())
        return;
    for (const QEventPoint &point : event.points()) {
        if (point.state() != QEventPoint::Pressed)
            continue;
        press(m_board->mapFromGlobal(point.globalPosition()));
    }
}

bool TouchRouter::press(QPointF at) const
{
    // A hidden control is passed over, to what lies beneath. A disabled one,
    // such as the loser's 50, takes the press and does nothing, just as a
    // mouse click there reaches nothing beneath it.
    QWidget *control = drawnAt(m_board, at);
    if (!control || !control->isEnabled())
        return control != nullptr;
    if (auto *cell = qobject_cast<CellLabel *>(control)) {
        cell->activate();
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->click();
        return true;
    }
    return false;
}

}  // namespace ui
