#pragma once

#include "picture_label.h"
#include "race_rules.h"

#include <optional>
#include <vector>

namespace ui {

// One number of a board. It reports a press as soon as it happens: a child
// at the whiteboard means the touch, not the lifting of the finger, and two
// quick taps are two touches: the second press of a double-click reaches
// mousePressEvent() too, through QWidget's own mouseDoubleClickEvent().
class CellLabel : public PictureLabel
{
    Q_OBJECT

public:
    enum class Status { Waiting, Next, Found, Disabled };

    struct Look {
        race::Cell cell;
        Status status = Status::Waiting;

        friend bool operator==(const Look &, const Look &) = default;
    };

    CellLabel(const QString &accessibleName, int number, QWidget *parent);

    // Shows the cell as the race has it; repaints only when something changed.
    void setLook(const Look &look);
    const std::optional<Look> &look() const { return m_look; }
    // Draws, while the window waits, the picture of a look the cell is about to take.
    void prepare(const race::Cell &cell);

    // A press by any means: the mouse, or a touch point landing on the cell.
    void activate() { emit activated(); }

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPalette paletteFor(const race::Cell &cell) const;

    std::optional<Look> m_look;  // none until first shown
    std::vector<race::Cell> m_prepared;  // looks whose pictures were asked for…
    qreal m_preparedScale = 0;  // …at this scale
};

}  // namespace ui
