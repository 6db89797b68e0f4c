#include "picture_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Posted to a label to draw the pictures it was asked for.
const QEvent::Type DrawWanted = QEvent::Type(QEvent::registerEventType());

// The smallest rectangle holding every pixel that is not the background.
QRect inkBounds(const QImage &image, QRgb background)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const auto isInk = [background](QRgb pixel) { return pixel != background; };
        const QRgb *first = std::find_if(line, line + image.width(), isInk);
        if (first == line + image.width())
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(line + image.width()),
                                       std::make_reverse_iterator(line), isInk);
        left = std::min(left, int(first - line));
        right = std::max(right, int(last.base() - line) - 1);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

void PictureLabel::preparePicture(const QString &text, const QPalette &palette, bool enabled)
{
    const Wanted wanted{text, palette, enabled};
    if (std::find(m_wanted.begin(), m_wanted.end(), wanted) == m_wanted.end())
        m_wanted.push_back(wanted);
    // Before the first repaint there is no telling where the label lands;
    // that repaint asks for them again.
    if (m_painted)
        startPreparing();
}

qsizetype PictureLabel::pictureBytes() const
{
    qsizetype bytes = 0;
    for (const Picture &p : m_pictures)
        bytes += p.ink.sizeInBytes();
    return bytes;
}

void PictureLabel::paintEvent(QPaintEvent *event)
{
    m_painted = true;
    if (!m_wanted.empty())
        startPreparing();
    m_showedPicture = false;
    QPainter painter(this);
    const QTransform device = painter.deviceTransform();
    const auto *store = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    std::optional<Placement> placement;
    if (store && store->devType() == QInternal::Image && device.type() <= QTransform::TxScale &&
        device.m11() == device.m22()) {
        const QPointF origin(device.dx(), device.dy());
        placement = Placement{device.m11(), origin - QPointF(std::floor(origin.x()), std::floor(origin.y())),
                              static_cast<const QImage *>(store)->format()};
        // Where the pictures drawn ahead are for. Only a paint knows it: a
        // new native window has no store to ask until its first paint.
        m_placement = placement;
    }
    const Picture *picture = nullptr;
    if (placement && !m_pictures.empty() && copiable(text()))
        picture = find(lookOf(text(), palette(), isEnabled(), *placement, size() == sizeHint()));
    if (!picture) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    m_showedPicture = true;
    if (picture->ink.isNull())
        return;
    // In device pixels from here on, with no scaling left: a copy, pixel for pixel.
    const QPointF whole(std::floor(device.dx()), std::floor(device.dy()));
    painter.setWorldTransform(QTransform::fromTranslate(whole.x(), whole.y()) * device.inverted());
    painter.drawImage(picture->at, picture->ink);
}

void PictureLabel::changeEvent(QEvent *event)
{
    // Everything else that shapes the text is part of a picture's look.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_pictures.clear();
    QLabel::changeEvent(event);
}

void PictureLabel::resizeEvent(QResizeEvent *event)
{
    // A label sized to its text keeps the pictures that its width does not change.
    const QRect now = contentsRect();
    std::erase_if(m_pictures, [now](const Picture &p) {
        const QRect &e = p.look.extent;
        return e != now && !(e.width() == 0 && e.topLeft() == now.topLeft() && e.height() == now.height());
    });
    QLabel::resizeEvent(event);
}

void PictureLabel::startPreparing()
{
    // Behind every repaint already asked for, which Qt posts at a low
    // priority too: the pictures are for the touch after the one being shown.
    if (!m_posted) {
        m_posted = true;
        QCoreApplication::postEvent(this, new QEvent(DrawWanted), Qt::LowEventPriority - 1);
    }
}

bool PictureLabel::event(QEvent *event)
{
    if (event->type() != DrawWanted)
        return QLabel::event(event);
    m_posted = false;
    drawWanted();
    return true;
}

QPalette::ColorGroup PictureLabel::groupFor(bool enabled) const
{
    // As QWidget::palette() picks it for the widget's state.
    if (!enabled)
        return QPalette::Disabled;
    return !isVisible() || isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

bool PictureLabel::copiable(const QString &text) const
{
    // What draw() draws as QLabel does: a plain text, nothing around it.
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    return plain && frameWidth() == 0 && margin() == 0 && indent() <= 0 && pixmap().isNull();
}

bool PictureLabel::leftOnOneLine() const
{
    return (alignment() & Qt::AlignLeft) && !wordWrap();
}

QRect PictureLabel::layoutRect(const QString &text) const
{
    // A text on one line, left-aligned, that fits: drawn alike at any width,
    // so a label sized to its text can have the picture ready beforehand.
    QRect rect = contentsRect();
    if (leftOnOneLine()) {
        const int needed = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, text).width();
        rect.setWidth(std::max(rect.width(), needed));
    }
    return rect;
}

PictureLabel::Look PictureLabel::lookOf(const QString &text, const QPalette &palette, bool enabled,
                                        const Placement &placement, bool sizedToText) const
{
    const QPalette::ColorGroup group = groupFor(enabled);
    Look look{text,
              palette.color(group, foregroundRole()).rgba(),
              palette.color(group, backgroundRole()).rgba(),
              palette.color(group, QPalette::Light).rgba(),
              enabled,
              contentsRect(),
              placement};
    if (sizedToText && leftOnOneLine())
        look.extent.setWidth(0);
    return look;
}

const PictureLabel::Picture *PictureLabel::find(const Look &look) const
{
    const auto it = std::find_if(m_pictures.begin(), m_pictures.end(), [&look](const Picture &p) { return p.look == look; });
    return it == m_pictures.end() ? nullptr : &*it;
}

PictureLabel::Picture PictureLabel::draw(const Look &look, const QPalette &palette) const
{
    const Placement &at = look.placement;
    const QRect rect = layoutRect(look.text);
    // Qt's rasterizer fills a glyph a shade differently near the edge of the
    // image it draws into, which in the window lies far away: so the label
    // gets room around it here too, and is clipped as its own painter is.
    const QPointF end = QPointF(rect.bottomRight() + QPoint(1, 1)) * at.scale + at.phase;
    QImage image(int(std::ceil(end.x())) + 2 * EdgeRoom, int(std::ceil(end.y())) + 2 * EdgeRoom, at.format);
    // The fonts measure alike only at the widget's own resolution.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPalette colours = palette;
    colours.setCurrentColorGroup(groupFor(look.enabled));
    const QColor background = colours.color(backgroundRole());
    image.fill(background);
    {
        // What QLabel::paintEvent does for a plain text, with the widget's
        // painter set up as Qt sets it up, at the same scale and offset.
        QPainter p(&image);
        p.setTransform(QTransform(at.scale, 0, 0, at.scale, at.phase.x() + EdgeRoom, at.phase.y() + EdgeRoom));
        p.setClipRect(rect);
        p.setLayoutDirection(layoutDirection());
        p.setFont(font());
        p.setPen(QPen(colours.brush(foregroundRole()), 1));
        p.setBackground(colours.brush(backgroundRole()));
        const Qt::LayoutDirection direction = look.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const int flags = int(QStyle::visualAlignment(direction, alignment())) |
                          (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        style()->drawItemText(&p, rect, flags, colours, look.enabled, look.text, foregroundRole());
    }
    const bool wordPerPixel = at.format == QImage::Format_RGB32 || at.format == QImage::Format_ARGB32_Premultiplied;
    const QRect ink = inkBounds(wordPerPixel ? image : image.convertToFormat(QImage::Format_RGB32), background.rgb());
    if (ink.isNull())
        return {look, QPoint(), QImage()};
    return {look, ink.topLeft() - QPoint(EdgeRoom, EdgeRoom), image.copy(ink)};
}

void PictureLabel::drawWanted()
{
    const std::optional<Placement> placement = isVisible() ? m_placement : std::nullopt;
    if (!placement) {
        m_wanted.clear();
        return;
    }
    // Only the pictures of one placement are kept: a window that moves to
    // another screen draws its pictures anew.
    std::erase_if(m_pictures, [&placement](const Picture &p) { return !(p.look.placement == *placement); });
    // A label sized to its text will be sized to the wanted one too.
    const bool sizedToText = size() == sizeHint();
    for (const Wanted &w : std::exchange(m_wanted, {})) {
        if (!copiable(w.text))
            continue;
        const Look look = lookOf(w.text, w.palette, w.enabled, *placement, sizedToText);
        if (!find(look))
            m_pictures.push_back(draw(look, w.palette));
    }
}

}  // namespace ui
