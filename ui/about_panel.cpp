#include "about_panel.h"

#include "geometry.h"
#include "fonts.h"
#include "palette.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ui {

namespace {

// The panel's own texts; tr() gives them in another language where a
// translation is installed.
const char *const Title = QT_TRANSLATE_NOOP("ui::AboutPanel", "О программе");
const char *const Purpose = QT_TRANSLATE_NOOP(
    "ui::AboutPanel",
    "      Программа предназначена для развития памяти и внимания с использованием интерактивной доски.");
const char *const Tools = QT_TRANSLATE_NOOP("ui::AboutPanel", "    Программа «number-race» написана на языке C++\nс библиотекой Qt 6.");
const char *const Authors = QT_TRANSLATE_NOOP("ui::AboutPanel", "Разработчики: команда number-race, 2026");
const char *const OkText = QT_TRANSLATE_NOOP("ui::AboutPanel", "OK");

QLabel *text(const QString &name, const QString &content, QRect geometry, QWidget *parent)
{
    auto *l = new QLabel(content, parent);
    l->setObjectName(name);
    l->setFont(pixelFont(layout::AboutTextFont));
    l->setPalette(labelPalette(l->palette(), layout::clBlack));
    l->setGeometry(geometry);
    return l;
}

}  // namespace

AboutPanel::AboutPanel(QWidget *parent)
    : QGroupBox(tr(Title), parent)
{
    setObjectName(QStringLiteral("GroupBox1"));
    setContentsMargins(FrameMargins);
    setGeometry(qRect(layout::AboutRect));
    setFont(pixelFont(layout::AboutCaptionFont));
    setAutoFillBackground(true);
    setPalette(labelPalette(palette(), layout::clBlack, layout::AboutColor));
    hide();

    // The texts stand in the client area, a widget of their own: Qt tells
    // screen readers that a group box's own children are labelled by its
    // caption, and Orca reads out no label that labels something. So placed,
    // they are read out with the panel's name when its button takes the focus.
    auto *texts = new QWidget(this);
    texts->setObjectName(QStringLiteral("AboutText"));
    texts->setGeometry(contentsRect());

    QLabel *purpose = text(QStringLiteral("Label3"), tr(Purpose), qRect(layout::AboutPurpose), texts);
    purpose->setWordWrap(true);
    purpose->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both sized when the panel first opens: see open().
    m_tools = text(QStringLiteral("Label4"), tr(Tools), {qPoint(layout::AboutToolsAt), QSize(layout::AboutToolsWidth, 0)}, texts);
    m_tools->setWordWrap(true);
    m_authors = text(QStringLiteral("Label5"), tr(Authors), {qPoint(layout::AboutAuthorsAt), QSize()}, texts);

    m_ok = new QPushButton(tr(OkText), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setFont(pixelFont(layout::OkFont));
    m_ok->setGeometry(qRect(layout::AboutOk).translated(contentsRect().topLeft()));
    connect(m_ok, &QPushButton::clicked, this, &AboutPanel::accepted);
}

void AboutPanel::open()
{
    // Measured only now: these are the window's only texts in Times New
    // Roman, and measuring them loads a font that the first frame never uses.
    if (m_authors->size().isEmpty()) {
        m_tools->resize(m_tools->width(), m_tools->heightForWidth(m_tools->width()));
        m_authors->adjustSize();
    }
    show();
    // Keyboards and screen readers land on the one thing to do here. The
    // button may still hold the focus from before: then the screen reader is
    // told again where it is.
    if (m_ok->hasFocus()) {
        QAccessibleEvent focused(m_ok, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    } else {
        m_ok->setFocus(Qt::OtherFocusReason);
    }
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
        // As if OK were pressed, wherever the focus is in the panel.
        m_ok->click();
        event->accept();
        return;
    default:
        QGroupBox::keyPressEvent(event);
    }
}

void AboutPanel::hideEvent(QHideEvent *event)
{
    QGroupBox::hideEvent(event);
    // Closed itself, not merely out of sight with its window.
    if (!event->spontaneous() && isHidden())
        emit closed();
}

}  // namespace ui
