#pragma once

#include <QFont>
#include <QString>

// Makes the program's fonts available the same way on every system: where
// Arial and Times New Roman are missing, their metric twins stand in, so
// every text keeps its designed size. Call once, after the application
// object exists and before the first window.
void setUpFonts();

namespace ui {

inline const QString Arial = QStringLiteral("Arial");
inline const QString TimesNewRoman = QStringLiteral("Times New Roman");

// A font as the design gives it: face, character height in pixels, weight.
QFont pixelFont(const QString &family, int pixelHeight, bool bold = false);

}  // namespace ui
