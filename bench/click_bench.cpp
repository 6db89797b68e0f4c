#include "click_bench.h"

#include "frame_clock.h"
#include "main_window.h"
#include "play.h"
#include "stats.h"

#include <QTest>
#include <QWindow>

namespace bench {

ClickTiming benchClicks(ui::TForm1 &form, FrameClock &clock, int races)
{
    ClickTiming result;
    result.ms.reserve(static_cast<std::size_t>(races) * WholeRace.size());
    QWidget *window = form.window();
    clock.watch(window);
    for (int r = 0; r < races; ++r) {
        if (r > 0) {
            form.MenuItem2Click();
            settle();
        }
        for (const Touch &t : WholeRace) {
            // Untimed: what the window does while the children look for the next number.
            waitForPictures();
            const QPoint at = cellInWindow(form, t.side, t.number).center();
            const std::int64_t start = nowNs();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            settle();
            // The loser's 50 changes nothing, and no frame follows it.
            if (clock.lastFrameNs() > start)
                result.ms.push_back(static_cast<double>(clock.lastFrameNs() - start) / 1e6);
        }
    }
    return result;
}

}  // namespace bench
