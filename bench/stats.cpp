/*
 * Reduces samples to single figures and reads the process's peak memory. The two statistics take
 * their vector by value, so sorting leaves the caller's order alone, and they return 0 for no
 * samples.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // For 485 samples and p = 0.95, ceil(460.75) = 461, so values[460]. The clamp keeps p = 0 on
    // the first sample.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::optional<long> peakResidentKb()
{
    // Linux only; elsewhere the file is missing and the figure is n/a.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0)
            continue;
        // Skips the six characters of the label; the extraction passes over the blanks and stops
        // before the unit.
        std::istringstream fields(line.substr(6));
        long kb = 0;
        if (fields >> kb)
            return kb;
    }
    return std::nullopt;
}

}  // namespace bench
