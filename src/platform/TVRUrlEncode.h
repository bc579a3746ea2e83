#pragma once
#include <string>

// Percent-encoding: ASCII letters, digits and "-._~" stay as they are; every
// other byte becomes "%" and two upper-case hex digits (a space is "%20").
std::string url_encode(const std::string& text);
