#pragma once

#include <vector>

namespace ui {
class TForm1;
}

namespace bench {

class FrameClock;

struct ClickTiming {
    std::vector<double> ms;  // one sample a click that changes the board, whole races on both boards
};

// Times `races` whole races on a shown window, "new game" in between: from
// a click until the window's frame that shows it is complete.
ClickTiming benchClicks(ui::TForm1 &form, FrameClock &clock, int races);

}  // namespace bench
