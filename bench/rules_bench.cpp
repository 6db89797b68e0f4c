#include "rules_bench.h"

#include "play.h"
#include "race_rules.h"
#include "stats.h"

#include <cstdint>
#include <vector>

namespace bench {

namespace {

// One race is well under the clock's resolution to be timed alone, so the
// samples are batches of races.
constexpr int Batches = 301;
constexpr int RacesPerBatch = 200;
constexpr int CallsPerRace = static_cast<int>(WholeRace.size()) + 1;

// Written once per batch, so that the results are used and the calls stay.
volatile std::int64_t sink = 0;

}  // namespace

RulesTiming benchRules()
{
    race::Race r;
    std::vector<double> perRaceUs;
    perRaceUs.reserve(Batches);
    for (int batch = 0; batch < Batches; ++batch) {
        std::int64_t counted = 0;
        const auto start = Clock::now();
        for (int i = 0; i < RacesPerBatch; ++i) {
            // A touch a millisecond: the time is only stored, never waited for.
            std::int64_t at = 0;
            for (const Touch &t : WholeRace)
                counted += r.NumberClick(t.side, t.number, std::chrono::milliseconds(at++)) ? 1 : 0;
            r.NewGame();
        }
        const auto stop = Clock::now();
        sink = sink + counted + r.progress(race::Side::Left);
        perRaceUs.push_back(std::chrono::duration<double, std::micro>(stop - start).count() / RacesPerBatch);
    }
    const double us = median(perRaceUs);
    return {us, us * 1000.0 / CallsPerRace};
}

}  // namespace bench
