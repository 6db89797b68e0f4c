#pragma once

#include <string>
#include <vector>

class TForm1;

namespace bench {

struct ClickTiming {
    std::vector<double> ms;  // one sample a click, whole races on both boards
    int pixelChecks = 0;
    int pixelFailures = 0;  // clicks whose cell did not show the found colour in the backing store after
    int unchangedRepaints = 0;  // cells repainted by a click that did not change their look
    int wideRepaints = 0;  // clicks that repainted much more than their cell, banners aside
    int missedRepaints = 0;  // clicked cells whose repaint went unseen: the check itself failed
    double largestShare = 0;  // of the window, repainted by one click
    std::string largestWhere;
    double typicalShare = 0;  // median share
};

// Times `races` whole races on a shown window, "new game" in between, then
// plays one more, untimed, to see what each click repaints.
ClickTiming benchClicks(TForm1 &form, int races);

}  // namespace bench
