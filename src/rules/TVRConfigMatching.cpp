// TVRConfig's matchers, forwarding to the free functions of WinMatching.
#include "engine/Value.h"
#include "rules/TVRConfig.h"
#include "rules/WinMatching.h"

int TVRConfig::WinGold(const eng::String* line, const eng::Array* rows) {
    // A null line wins nothing; null rows read as an empty paytable, which also gives 0.
    if (!line) return 0;
    return rules::WinGold(line->str(), rules::fieldsOf(rows));
}

bool TVRConfig::Comparison(const eng::Array* line, const eng::Array* row) {
    return rules::Comparison(rules::fieldsOf(line), rules::fieldsOf(row));
}

eng::Array* TVRConfig::CanWinGold(const eng::String* line, const eng::Array* rows) {
    // A null line becomes an empty text without fields, so it can match only a row that asks for
    // no symbol; otherwise the result is four "0".
    return rules::arrayOf(rules::CanWinGold(line ? line->str() : std::string(), rules::fieldsOf(rows)));
}

bool TVRConfig::CanComparison(const eng::Array* line, const eng::Array* row) {
    return rules::CanComparison(rules::fieldsOf(line), rules::fieldsOf(row));
}
