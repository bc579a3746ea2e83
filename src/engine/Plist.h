#pragma once
// XML property lists (dict, array, string, integer, real, true, false) read
// into Dictionary / Array / String objects. Numbers keep their text; true and
// false become "1" and "0", so every leaf reads back with String's converters.
#include <string>

#include "engine/Value.h"

namespace eng {

// Reads a property-list file whose top element is a dict. The name goes
// through FileUtils' search paths. Missing or malformed: an empty dictionary
// and one log line naming the file. Always autoreleased, never null.
Dictionary* readPlistDictionary(const std::string& name);

// Parses property-list text; whatToLog names the source in the log line.
Dictionary* parsePlistDictionary(const std::string& xml, const std::string& whatToLog);

}  // namespace eng
