#include "rules/OddRecordValues.h"

namespace rules {

std::string oddRecordValue(int level, int exp, int balance, const LevelThresholds& t) {
    if (level < 1) return "level " + std::to_string(level) + " below 1";
    if (exp < 0) return "experience " + std::to_string(exp) + " below 0";
    if (balance < 0) return "balance " + std::to_string(balance) + " below 0";
    // Spend the experience level by level, as the screens would, up to the bound.
    long long left = exp;
    int at = level;
    for (int ups = 0; ups <= kMaxLevelUps; ++ups) {
        const int need = levelThreshold(at, t);
        if (need <= 0 || left < need) return "";
        left -= need;
        ++at;
    }
    return "experience " + std::to_string(exp) + " at level " + std::to_string(level) + " spans more than " +
           std::to_string(kMaxLevelUps) + " levels";
}

}  // namespace rules
