#pragma once

#include <QGroupBox>

QT_FORWARD_DECLARE_CLASS(QLabel)
QT_FORWARD_DECLARE_CLASS(QPushButton)

namespace ui {

// The About panel: a frame with its caption in the top edge, filled with one
// colour right up to the frame, holding the program's purpose, its credits
// and an OK button. It places, measures and focuses its own contents; the
// window opens it, hears when OK is pressed, and hides it.
//
// It draws frame and caption itself, because the styles differ here: Fusion
// draws the frame from an image whose centre shades the fill, and places the
// caption above the frame, not in it.
class AboutPanel : public QGroupBox
{
    Q_OBJECT

public:
    // Where the client area starts: a 2 px etched frame, and a 16 px band at
    // the top whose frame line the caption interrupts.
    static constexpr QMargins FrameMargins{2, 16, 2, 2};
    static constexpr int CaptionLeft = 8;

    // Hidden, at its designed place in the parent.
    explicit AboutPanel(QWidget *parent);

    // Shows the panel with the keyboard focus on its OK button.
    void open();

signals:
    // OK pressed, by a click, a touch or a key that stands for it (Return,
    // Enter, Escape, Space). The panel stays: hiding it is the window's.
    void accepted();
    // Hidden again, by the window. Its button may still hold the keyboard
    // focus: where that goes is the window's to say.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The frame's two lines: the shadow outside, the light inside.
    QColor shadowColour() const;
    QColor lightColour() const;

    QLabel *m_tools = nullptr;    // measured when the panel first opens
    QLabel *m_authors = nullptr;  // likewise
    QPushButton *m_ok = nullptr;
};

}  // namespace ui
