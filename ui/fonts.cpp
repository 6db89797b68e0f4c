#include "fonts.h"

namespace ui {

void setUpFonts()
{
    // Only used where the family itself is absent.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

QFont pixelFont(const layout::Font &font)
{
    QFont f(QString::fromUtf8(font.family.data(), qsizetype(font.family.size())));
    f.setPixelSize(font.pixelSize);
    f.setBold(font.bold);
    return f;
}

}  // namespace ui
