#pragma once

namespace bench {

struct RulesTiming {
    double medianUs = 0;  // one whole two-sided race plus a new game
    double perCallNs = 0;  // the same, per rules call
};

RulesTiming benchRules();

}  // namespace bench
