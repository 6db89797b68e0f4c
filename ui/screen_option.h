#pragma once

class QScreen;
class QString;

namespace ui {

// The screen that --screen N names: N counts from 1 in Qt's order of the
// screens, as describeScreens() lists them. Null for anything that names no
// screen (not a number, 0, past the last).
QScreen *screenNumbered(const QString &number);

}  // namespace ui
