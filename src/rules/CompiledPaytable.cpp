/*
 * Turns a strip and its paytable rows into two flat lookup tables, so that pricing a line later is
 * a single array read. The constructor first numbers the symbols, then counts what each row needs
 * in two ways, by exact text for the win sum and by parsed number for the first matching row, and
 * finally tries each triple of codes against those counts. Counts ignore position, so the order of
 * symbols on a line does not change the result. The codes must be complete before the rows are
 * read, because the rows are translated through them.
 */
#include "rules/CompiledPaytable.h"

#include <algorithm>
#include <climits>
#include <map>

#include "engine/Value.h"
#include "rules/TVRConfig.h"
#include "rules/WinMatching.h"

namespace rules {

namespace {

// One row as symbol counts: need[c] positions of code c (text matching), or of
// value class c (integer matching). impossible: the row names a symbol no line
// can hold.
struct CountedRow {
    std::vector<uint8_t> need;
    bool impossible = false;
    long long award = 0;
};

// A row fits when the line has at least as many of each symbol as the row needs; a row that needs
// nothing fits every line.
bool holds(const CountedRow& row, const std::vector<uint8_t>& have) {
    if (row.impossible) return false;
    for (size_t c = 0; c < row.need.size(); ++c)
        if (row.need[c] > have[c]) return false;
    return true;
}

}  // namespace

CompiledPaytable::CompiledPaytable(const std::vector<std::string>& stripIds,
                                   const std::vector<std::string>& rows)
    : rows_(rows) {
    // Codes by text; a strip id "0" is indistinguishable from no symbol.
    std::map<std::string, int> codeOf{{"0", 0}};
    for (const std::string& id : stripIds) {
        auto it = codeOf.find(id);
        if (it == codeOf.end()) {
            // The code is the size of texts_ before the push, so it equals the index the text gets
            // on the next line; repeated ids reuse their first code.
            it = codeOf.emplace(id, static_cast<int>(texts_.size())).first;
            texts_.push_back(id);
        }
        positionCodes_.push_back(it->second);
    }
    const size_t codes = texts_.size();
    side_ = codes;

    // Integer matching groups codes by value; value 0 can never be matched.
    std::map<int, int> classOfValue;
    // -1 marks a code whose text parses to 0; such a symbol counts for text matching only.
    std::vector<int> classOfCode(codes, -1);
    for (size_t c = 0; c < codes; ++c) {
        int v = eng::parseDecimalInt(texts_[c].c_str());
        if (v == 0) continue;
        auto it = classOfValue.emplace(v, static_cast<int>(classOfValue.size())).first;
        classOfCode[c] = it->second;
    }

    std::vector<Fields> fields;
    std::vector<CountedRow> byText, byValue;
    for (const std::string& text : rows) {
        Fields f = splitText(text, ',');
        CountedRow t, v;
        t.need.assign(codes, 0);
        v.need.assign(classOfValue.size(), 0);
        t.award = f.empty() ? 0 : eng::parseDecimalInt(f[0].c_str());
        for (size_t i = 1; i < f.size(); ++i) {
            // A "0" field asks for nothing: "50,7,7,0" needs two 7s and leaves the third position
            // free.
            if (f[i] != "0") {
                auto it = codeOf.find(f[i]);
                if (it == codeOf.end())
                    t.impossible = true;
                else
                    ++t.need[static_cast<size_t>(it->second)];
            }
            int value = eng::parseDecimalInt(f[i].c_str());
            if (value != 0) {
                auto it = classOfValue.find(value);
                if (it == classOfValue.end())
                    v.impossible = true;
                else
                    ++v.need[static_cast<size_t>(it->second)];
            }
        }
        fields.push_back(std::move(f));
        byText.push_back(std::move(t));
        byValue.push_back(std::move(v));
    }

    // contains[e][r]: row e (award field included) holds every symbol of row r.
    const size_t n = rows.size();
    std::vector<std::vector<bool>> contains(n, std::vector<bool>(n, false));
    // Only pairs with e before r are worked out, since the scan below compares a row with earlier
    // matches only.
    for (size_t e = 0; e < n; ++e)
        for (size_t r = e + 1; r < n; ++r) contains[e][r] = Comparison(fields[e], fields[r]);

    win_.assign(codes * codes * codes, 0);
    first_.assign(codes * codes * codes, -1);
    std::vector<uint8_t> haveText(codes), haveValue(classOfValue.size());
    std::vector<size_t> matched;
    for (size_t a = 0; a < codes; ++a) {
        for (size_t b = 0; b < codes; ++b) {
            for (size_t c = 0; c < codes; ++c) {
                std::fill(haveText.begin(), haveText.end(), 0);
                std::fill(haveValue.begin(), haveValue.end(), 0);
                for (size_t code : {a, b, c}) {
                    ++haveText[code];
                    if (classOfCode[code] >= 0) ++haveValue[static_cast<size_t>(classOfCode[code])];
                }
                long long sum = 0;
                bool covered = false;
                matched.clear();
                // Awards add up until a fitting row is contained in an earlier fitting one. If
                // rows of 100 and 10 both fit and the first contains the second, the line pays
                // 100, not 110.
                for (size_t r = 0; r < n && !covered; ++r) {
                    if (!holds(byText[r], haveText)) continue;
                    for (size_t e : matched) {
                        if (contains[e][r]) {
                            covered = true;  // this row and every later one pay nothing
                            break;
                        }
                    }
                    matched.push_back(r);
                    if (!covered) sum += byText[r].award;
                }
                int first = -1;
                // first_ stores 16-bit indexes, so the search ends at row 32767 rather than let a
                // larger index wrap.
                for (size_t r = 0; r < n && r <= INT16_MAX; ++r) {
                    if (holds(byValue[r], haveValue)) {
                        first = static_cast<int>(r);
                        break;
                    }
                }
                size_t at = index(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
                win_[at] = static_cast<int32_t>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
                first_[at] = static_cast<int16_t>(first);
            }
        }
    }
}

CompiledPaytable CompiledPaytable::fromTable(const MachineTable& table) {
    return CompiledPaytable(fieldsOf(table.symbolIds.get()), fieldsOf(table.payTable.get()));
}

}  // namespace rules
