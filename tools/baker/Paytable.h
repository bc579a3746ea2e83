#pragma once
// The machines' paytable pictures, drawn from the rows of the machine
// property lists ("payTable", "name", "yuansuID") when they are present.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace baker {

// Reads Classic/Fruit/Animal/Pirates.plist from sourceDir; a missing list
// falls back to rows of the symbol vocabulary (prefix -> names). Call once,
// before drawing, from one thread.
void loadMachineTables(const std::string& sourceDir,
                       const std::map<std::string, std::vector<std::string>>& vocab);

// Null when the name is not a paytable picture.
std::unique_ptr<Canvas> drawPaytable(const std::string& name);

}  // namespace baker
