#pragma once
// Reading script arguments: whole-token numbers only ("12abc" is no number).
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// A finite decimal number.
bool parseNumber(const std::string& text, double& out);
// A decimal integer (optional sign).
bool parseInteger(const std::string& text, int64_t& out);

// Check helpers: "" when args match, else the reason.
std::string expectCount(const std::vector<std::string>& args, size_t count, const std::string& usage);
std::string expectNumbers(const std::vector<std::string>& args, size_t count, const std::string& usage);

}  // namespace desktop
