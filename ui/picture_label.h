#pragma once

#include <QImage>
#include <QLabel>
#include <QPalette>

#include <optional>
#include <vector>

namespace ui {

// A label that copies a ready picture of its text instead of drawing it.
// On a 4K board a number is too large for Qt's glyph cache, and filling its
// outline anew at every repaint is what a touch would wait for. The picture
// holds exactly the pixels that the label itself draws over its background,
// at the device resolution and sub-pixel position it has in the window, so a
// copy changes nothing on screen.
//
// Pictures are drawn right after the repaints already asked for, never
// during one: a label without a picture of what it shows draws itself as any
// QLabel does. The background is still filled by Qt (autoFillBackground).
class PictureLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Draws, after the repaints already asked for, the picture of this text
    // in these colours: what the label is about to show.
    void preparePicture(const QString &text, const QPalette &palette, bool enabled);

    // Memory the pictures hold.
    qsizetype pictureBytes() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Whether its last repaint was a copy: the tests' question (tests/picture_label_probe.h).
    friend class PictureLabelProbe;

    // Where the label lands on the device: its scale, the fraction of a
    // device pixel its origin falls on (which decides every edge and glyph
    // there), and the pixel format of the store it is painted into.
    struct Placement {
        qreal scale = 1;
        QPointF phase;
        QImage::Format format = QImage::Format_Invalid;

        friend bool operator==(const Placement &, const Placement &) = default;
    };

    // Everything the drawn pixels depend on, but for the font and the style,
    // whose change drops every picture.
    struct Look {
        QString text;
        // What a style draws a label's text with: its colour, the background
        // it is blended into, and the light of an etched disabled text.
        QRgb textColour = 0;
        QRgb backgroundColour = 0;
        QRgb lightColour = 0;
        bool enabled = true;
        QRect extent;  // where the text is laid out; no width where that does not matter
        Placement placement;

        friend bool operator==(const Look &, const Look &) = default;
    };

    struct Picture {
        Look look;
        QPoint at;  // in device pixels from the device pixel the label starts in
        QImage ink;  // null where the text leaves the background as it is
    };

    // Device pixels around a label while its picture is drawn: see draw().
    static constexpr int EdgeRoom = 16;

    void startPreparing();
    QPalette::ColorGroup groupFor(bool enabled) const;
    bool copiable(const QString &text) const;
    bool leftOnOneLine() const;
    QRect layoutRect(const QString &text) const;
    Look lookOf(const QString &text, const QPalette &palette, bool enabled, const Placement &placement,
                bool sizedToText) const;
    const Picture *find(const Look &look) const;
    Picture draw(const Look &look, const QPalette &palette) const;
    void drawWanted();

    struct Wanted {
        QString text;
        QPalette palette;
        bool enabled = true;

        friend bool operator==(const Wanted &, const Wanted &) = default;
    };

    std::vector<Picture> m_pictures;
    std::vector<Wanted> m_wanted;
    bool m_posted = false;
    bool m_painted = false;
    std::optional<Placement> m_placement;  // where the last paint into a window's store put the label
    bool m_showedPicture = false;
};

}  // namespace ui
