#include "about_panel.h"

#include <QKeyEvent>
#include <QPainter>

AboutPanel::AboutPanel(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    setContentsMargins(FrameMargins);
}

QColor AboutPanel::shadowColour() const
{
    // Rounded to 8 bits a channel, as the screen shows it.
    return QColor::fromRgb(palette().color(QPalette::Window).darker(200).rgb());
}

QColor AboutPanel::lightColour() const
{
    return Qt::white;
}

void AboutPanel::paintEvent(QPaintEvent *)
{
    // The background is already filled (autoFillBackground); only the frame
    // and the caption remain, in an etched frame like the classic Windows one.
    QPainter p(this);
    const int top = FrameMargins.top() - 2;
    const int right = width() - 1;
    const int bottom = height() - 1;
    const auto line = [&p](int x1, int y1, int x2, int y2, const QColor &c) {
        p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), c);
    };
    // Shadow: left, top, right and bottom one pixel in from the light.
    line(0, top, right - 1, top, shadowColour());
    line(0, top, 0, bottom - 1, shadowColour());
    line(right - 1, top, right - 1, bottom - 1, shadowColour());
    line(0, bottom - 1, right - 1, bottom - 1, shadowColour());
    // Light: just inside the shadow on the left and top, outside it on the right and bottom.
    line(1, top + 1, right - 2, top + 1, lightColour());
    line(1, top + 1, 1, bottom - 2, lightColour());
    line(right, top, right, bottom, lightColour());
    line(0, bottom, right, bottom, lightColour());

    // The caption is centred on the top line and breaks it.
    const QFontMetrics metrics(font());
    const QRect caption(CaptionLeft, top + 1 - metrics.height() / 2, metrics.horizontalAdvance(title()),
                        metrics.height());
    p.fillRect(QRect(caption.left() - 2, top, caption.width() + 4, 2), palette().color(QPalette::Window));
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

void AboutPanel::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    // QGroupBox takes its margins from the style anew on these changes.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        setContentsMargins(FrameMargins);
}

void AboutPanel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        emit closeRequested();
        event->accept();
        return;
    default:
        QGroupBox::keyPressEvent(event);
    }
}
