#include "cell_label.h"

#include "accessible_role.h"
#include "palette.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

namespace {

QString describe(CellLabel::Status status)
{
    switch (status) {
    case CellLabel::Status::Waiting: return {};
    case CellLabel::Status::Next: return CellLabel::tr("следующее");
    case CellLabel::Status::Found: return CellLabel::tr("найдено");
    case CellLabel::Status::Disabled: return CellLabel::tr("недоступно");
    }
    return {};
}

// A cell as a screen reader reads it: its description is its status as it
// is when read. Set on the widget, it would tell every listener of every
// change, two at each touch, and a screen reader has enough to do then.
class CellAccessible : public QAccessibleWidget
{
public:
    explicit CellAccessible(CellLabel *cell)
        : QAccessibleWidget(cell, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) {
            const auto &look = static_cast<const CellLabel *>(widget())->look();
            return look ? describe(look->status) : QString();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *cellFactory(const QString &, QObject *object)
{
    if (auto *cell = qobject_cast<CellLabel *>(object))
        return new CellAccessible(cell);
    return nullptr;
}

}  // namespace

CellLabel::CellLabel(const QString &accessibleName, int number, QWidget *parent)
    : PictureLabel(QString::number(number), parent)
{
    installAccessibleFactory(cellFactory);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAutoFillBackground(true);
    setAccessibleName(accessibleName);
}

void CellLabel::setLook(const Look &look)
{
    if (look == m_look)
        return;
    if (!m_look || look.cell.fontColor != m_look->cell.fontColor || look.cell.color != m_look->cell.color)
        setPalette(paletteFor(look.cell));
    setEnabled(look.cell.enabled);
    m_look = look;
}

void CellLabel::prepare(const race::Cell &cell)
{
    // Asked for at every touch, before the repaint that shows it: a look
    // asked for before costs nothing more. At another scale (F11, another
    // screen) the label keeps none of its pictures, and every look is new.
    if (devicePixelRatio() != m_preparedScale) {
        m_prepared.clear();
        m_preparedScale = devicePixelRatio();
    }
    if (std::find(m_prepared.begin(), m_prepared.end(), cell) != m_prepared.end())
        return;
    m_prepared.push_back(cell);
    preparePicture(text(), paletteFor(cell), cell.enabled);
}

QPalette CellLabel::paletteFor(const race::Cell &cell) const
{
    return labelPalette(palette(), cell.fontColor, cell.color);
}

void CellLabel::mousePressEvent(QMouseEvent *event)
{
    // Touch is counted where it lands, by the board; a mouse press that the
    // system or Qt made up from that touch would count it a second time.
    if (event->button() == Qt::LeftButton && event->source() == Qt::MouseEventNotSynthesized) {
        activate();
        event->accept();
        return;
    }
    PictureLabel::mousePressEvent(event);
}

}  // namespace ui
