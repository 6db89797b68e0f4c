#include "platform.h"

// On a desktop Qt reaches the screen readers and the fonts itself.
void platform::setUp() {}

void platform::announce(const QString &) {}

bool platform::wrongOptionsEnd() { return true; }
