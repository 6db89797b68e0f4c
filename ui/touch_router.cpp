#include "touch_router.h"

#include "cell_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTouchEvent>
#include <QWindow>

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
        // A hidden control is passed over, to what lies beneath (childAt sees
        // no hidden widget). A disabled one, such as the loser's 50, takes the
        // touch and does nothing, just as a mouse click there reaches nothing
        // beneath it.
        QWidget *control = m_board->childAt(m_board->mapFromGlobal(point.globalPosition()).toPoint());
        if (!control || !control->isEnabled())
            continue;
        if (auto *cell = qobject_cast<CellLabel *>(control))
            cell->activate();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->click();
    }
}
