#include "platform.h"

// On a desktop Qt reaches the screen readers and the fonts itself.
void platform::setUp() {}

bool platform::announce(const QString &) { return false; }

bool platform::wrongOptionsEnd() { return true; }
