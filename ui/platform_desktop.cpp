#include "platform.h"

namespace ui {

// On a desktop Qt reaches the screen readers and the fonts itself.
void setUpPlatform() {}

bool announceThroughPlatform(const QString &) { return false; }

bool wrongOptionsEnd() { return true; }

}  // namespace ui
