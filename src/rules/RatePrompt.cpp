#include "rules/RatePrompt.h"

namespace rules {

namespace {
constexpr long long kRateBase = 15;
}

bool ratePromptDue(int runCount) {
    long long n = runCount;
    if (n <= 0) return false;
    // The smallest step of the series that reaches n; the prompt shows when n is that step.
    long long threshold = kRateBase;
    for (long long c = 0; threshold < n; ++c) threshold = kRateBase * (c * (c - 1) / 2 + 1);
    return n == threshold;
}

}  // namespace rules
