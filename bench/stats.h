#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// steady_clock is the system's monotonic clock, so a child's reading and
// the parent's can be subtracted.
inline std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values);
// Nearest rank: the smallest sample that at least p of the samples do not exceed.
double percentile(std::vector<double> values, double p);

// Peak resident memory of this process in kB, where the system reports it.
std::optional<long> peakResidentKb();

}  // namespace bench
