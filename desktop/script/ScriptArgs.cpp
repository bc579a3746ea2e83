/*
 * Turns the words of a script into numbers and phrases the reason when they do not fit. Both
 * parsers leave out alone unless they return true.
 */
#include "desktop/script/ScriptArgs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace desktop {

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // "1e999" sets errno, but "inf" and "nan" parse without an error, so only isfinite rejects
    // them.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseInteger(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // On overflow strtoll returns the nearest limit and sets ERANGE; without the errno test a
    // number too large would pass as that limit.
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

std::string expectCount(const std::vector<std::string>& args, size_t count, const std::string& usage) {
    if (args.size() == count) return "";
    return "expects " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
           (usage.empty() ? "" : " (" + usage + ")") + ", got " + std::to_string(args.size());
}

std::string expectNumbers(const std::vector<std::string>& args, size_t count, const std::string& usage) {
    // The count comes first, so a wrong number of arguments is reported before a bad number.
    std::string why = expectCount(args, count, usage);
    if (!why.empty()) return why;
    for (const std::string& a : args) {
        double v;
        if (!parseNumber(a, v)) return "\"" + a + "\" is not a number";
    }
    return "";
}

}  // namespace desktop
