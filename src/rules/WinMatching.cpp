/*
 * Matches a line of symbol ids against paytable rows "award,id,id,id", where order does not matter
 * and a 0 id asks for nothing. Texts are split into fields first; the WinGold path then compares
 * fields as text and sums awards, while the CanWinGold path compares them as integers and stops at
 * the first row that fits. The last two functions convert between field lists and engine arrays.
 */
#include "rules/WinMatching.h"

#include <climits>

#include "engine/Value.h"

namespace rules {

// "8,3,," gives "8", "3" and "": the second comma closes an empty piece, while the end of the text
// adds none.
Fields splitText(const std::string& text, char delimiter) {
    Fields out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        if (end || text[i] == delimiter) {
            // A last piece is an element only when it is not empty.
            if (!end || i != start) out.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    return out;
}

bool Comparison(const Fields& line, const Fields& row) {
    // Lines are three positions; a longer one (a damaged text) still works.
    std::vector<bool> used(line.size(), false);
    // Starts at 1 because field 0 is the award. Each line field can serve one row field: a row
    // asking for 7, 7, 0 accepts 7, 3, 7 but not 7, 3, 3.
    for (size_t i = 1; i < row.size(); ++i) {
        const std::string& field = row[i];
        if (field == "0") continue;
        bool found = false;
        for (size_t j = 0; j < line.size(); ++j) {
            if (!used[j] && line[j] == field) {
                used[j] = true;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool CanComparison(const Fields& line, const Fields& row) {
    std::vector<int> values(line.size());
    for (size_t j = 0; j < line.size(); ++j) values[j] = eng::parseDecimalInt(line[j].c_str());
    std::vector<bool> used(line.size(), false);
    for (size_t i = 1; i < row.size(); ++i) {
        int field = eng::parseDecimalInt(row[i].c_str());
        // Anything that parses to 0 asks for nothing here, whereas Comparison skips only the exact
        // text "0".
        if (field == 0) continue;
        bool found = false;
        for (size_t j = 0; j < values.size(); ++j) {
            if (!used[j] && values[j] == field) {
                used[j] = true;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

int WinGold(const std::string& line, const std::vector<std::string>& rows) {
    Fields lineFields = splitText(line, ',');
    long long sum = 0;
    std::vector<Fields> matched;
    bool covered = false;
    for (const std::string& text : rows) {
        Fields row = splitText(text, ',');
        if (!Comparison(lineFields, row)) continue;
        matched.push_back(row);
        if (!covered) {
            // Stops short of the row just pushed, which would otherwise cover itself.
            for (size_t e = 0; e + 1 < matched.size(); ++e) {
                if (Comparison(matched[e], row)) {
                    covered = true;
                    break;
                }
            }
        }
        if (covered) continue;
        sum += row.empty() ? 0 : eng::parseDecimalInt(row[0].c_str());
    }
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

int CanWinGoldIndex(const std::string& line, const std::vector<std::string>& rows) {
    Fields lineFields = splitText(line, ',');
    for (size_t i = 0; i < rows.size(); ++i)
        if (CanComparison(lineFields, splitText(rows[i], ','))) return static_cast<int>(i);
    return -1;
}

Fields CanWinGold(const std::string& line, const std::vector<std::string>& rows) {
    int at = CanWinGoldIndex(line, rows);
    // Four fields, like a paytable row, so a caller can read the award and ids without a separate
    // test for no match.
    if (at < 0) return Fields(4, "0");
    return splitText(rows[static_cast<size_t>(at)], ',');
}

Fields fieldsOf(const eng::Array* array) {
    Fields out;
    if (!array) return out;
    out.reserve(array->count());
    for (size_t i = 0; i < array->count(); ++i) {
        eng::String* s = array->stringAtIndex(i);
        // A null element still takes a place, keeping later fields at their positions.
        out.push_back(s ? s->str() : std::string());
    }
    return out;
}

eng::Array* arrayOf(const Fields& fields) {
    eng::Array* out = eng::Array::create();
    for (const std::string& f : fields) out->addObject(eng::String::create(f));
    return out;
}

}  // namespace rules
