#include "fonts.h"

void setUpFonts()
{
    // Only used where the family itself is absent.
    QFont::insertSubstitution(ui::Arial, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(ui::TimesNewRoman, QStringLiteral("Liberation Serif"));
}

namespace ui {

QFont pixelFont(const QString &family, int pixelHeight, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

}  // namespace ui
