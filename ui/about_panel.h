#pragma once

#include <QGroupBox>

// The About panel: a frame with its caption in the top edge, filled with one
// colour right up to the frame. It draws frame and caption itself, because
// the styles differ here: Fusion draws the frame from an image whose centre
// shades the fill, and places the caption above the frame, not in it.
class AboutPanel : public QGroupBox
{
    Q_OBJECT

public:
    // Where the client area starts: a 2 px etched frame, and a 16 px band at
    // the top whose frame line the caption interrupts.
    static constexpr QMargins FrameMargins{2, 16, 2, 2};
    static constexpr int CaptionLeft = 8;

    AboutPanel(const QString &title, QWidget *parent);

    // The frame's two lines: the shadow outside, the light inside.
    QColor shadowColour() const;
    QColor lightColour() const;

signals:
    // Return, Enter or Escape inside the panel: the same as its OK button.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
