#include "click_bench.h"

#include "board_layout.h"
#include "cell_label.h"
#include "main_window.h"
#include "play.h"
#include "stats.h"

#include <QLabel>
#include <QPaintEvent>

#include <array>
#include <map>

namespace bench {

namespace {

// A found number's glyph has a solid core of this many pixels at least.
constexpr int MinGlyphPixels = 20;
// A click changes a cell or two and a counter, about 1 % of the window;
// repainting the board's background around the cells alone is over 40 %.
constexpr double MaxClickShare = 0.05;

// Whether the rules count this click of WholeRace: all but the loser's 50.
bool counts(const Touch &t)
{
    return !(t.side == race::Side::Right && t.number == race::LastNumber);
}

// Every widget's paint events, as a region of the window.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget &window)
        : m_window(window)
    {
        window.installEventFilter(this);
        for (QWidget *w : window.findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    void clear()
    {
        m_region = {};
        m_painted.clear();
    }
    const QRegion &region() const { return m_region; }
    bool painted(const QWidget *w) const { return m_painted.contains(w); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->window() == &m_window) {
                m_region += static_cast<QPaintEvent *>(event)->region().translated(w->mapTo(&m_window, QPoint()));
                m_painted[w] += 1;
            }
        }
        return false;
    }

private:
    QWidget &m_window;
    QRegion m_region;
    std::map<const QWidget *, int> m_painted;
};

double area(const QRegion &region)
{
    double sum = 0;
    for (const QRect &r : region)
        sum += static_cast<double>(r.width()) * r.height();
    return sum;
}

void checkRepaints(TForm1 &form, ClickTiming &result)
{
    form.MenuItem2Click();
    settle();
    const QList<CellLabel *> cells = form.findChildren<CellLabel *>();
    const std::array<const QLabel *, 2> banners{form.findChild<QLabel *>(QStringLiteral("Label1")),
                                                form.findChild<QLabel *>(QStringLiteral("Label2"))};
    PaintRecorder recorder(form);
    std::vector<double> shares;
    const double windowArea = static_cast<double>(form.width()) * form.height();
    for (const Touch &t : WholeRace) {
        std::vector<std::optional<CellLabel::Look>> before;
        for (const CellLabel *c : cells)
            before.push_back(c->look());
        std::array<bool, 2> bannerShown{};
        for (std::size_t i = 0; i < banners.size(); ++i)
            bannerShown[i] = banners[i]->isVisible();

        recorder.clear();
        clickAndSettle(form, cellInWindow(form, t.side, t.number).center());
        // Proves the recorder sees the repaints it is there to count.
        const auto *clicked = form.findChild<const CellLabel *>(
            BoardLayout::cellName(t.side, t.number));
        if (counts(t) && !recorder.painted(clicked))
            ++result.missedRepaints;

        for (std::size_t i = 0; i < static_cast<std::size_t>(cells.size()); ++i) {
            const CellLabel *c = cells[static_cast<qsizetype>(i)];
            if (c->look() != before[i] || !recorder.painted(c))
                continue;
            // A banner that comes or goes repaints the cells it covers.
            bool underBanner = false;
            for (std::size_t b = 0; b < banners.size(); ++b)
                underBanner = underBanner || (banners[b]->isVisible() != bannerShown[b] &&
                                              banners[b]->geometry().intersects(c->geometry()));
            if (!underBanner)
                ++result.unchangedRepaints;
        }
        bool bannersChanged = false;
        for (std::size_t b = 0; b < banners.size(); ++b)
            bannersChanged = bannersChanged || banners[b]->isVisible() != bannerShown[b];
        const double share = area(recorder.region()) / windowArea;
        shares.push_back(share);
        if (share > MaxClickShare && !bannersChanged)
            ++result.wideRepaints;
        if (share > result.largestShare) {
            result.largestShare = share;
            result.largestWhere = std::string(t.side == race::Side::Left ? "left " : "right ") +
                                  std::to_string(t.number) + (bannersChanged ? ", which shows the banners" : "");
        }
    }
    result.typicalShare = median(shares);
}

}  // namespace

ClickTiming benchClicks(TForm1 &form, int races)
{
    ClickTiming result;
    result.ms.reserve(static_cast<std::size_t>(races) * WholeRace.size());
    for (int r = 0; r < races; ++r) {
        if (r > 0) {
            form.MenuItem2Click();
            settle();
        }
        for (const Touch &t : WholeRace) {
            const QPoint at = cellInWindow(form, t.side, t.number).center();
            const int foundBefore = foundPixels(form, t.side, t.number);

            const auto start = Clock::now();
            clickAndSettle(form, at);
            const auto stop = Clock::now();

            result.ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
            const int foundAfter = foundPixels(form, t.side, t.number);
            const bool shown = counts(t) ? foundBefore == 0 && foundAfter >= MinGlyphPixels : foundAfter == 0;
            ++result.pixelChecks;
            if (!shown)
                ++result.pixelFailures;
        }
    }
    checkRepaints(form, result);
    return result;
}

}  // namespace bench
