#pragma once

#include <QObject>
#include <QPointer>

QT_FORWARD_DECLARE_CLASS(QPointF)
QT_FORWARD_DECLARE_CLASS(QTouchEvent)
QT_FORWARD_DECLARE_CLASS(QWidget)
QT_FORWARD_DECLARE_CLASS(QWindow)

namespace ui {

// Turns the raw touches of a board's window into presses of what lies under
// each finger. Every touch point counts on its own, once, where it comes
// down, on the control a mouse click there would reach: a cell, or a push
// button. It follows the native window that really receives the touches,
// whichever window the board stands in and however often it is made anew.
// A mouse press that Qt's own hit test finds no control for, though one is
// drawn where it lands (see drawnAt() in the source), counts there too.
class TouchRouter : public QObject
{
    Q_OBJECT

public:
    explicit TouchRouter(QWidget *board);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void route(const QTouchEvent &event) const;
    // Presses the control drawn at a point of the board; whether one took it.
    bool press(QPointF at) const;

    QWidget *m_board;
    QPointer<QWidget> m_topLevel;  // the widget whose native window that is
    QPointer<QWindow> m_native;
};

}  // namespace ui
