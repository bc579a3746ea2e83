#pragma once
// Buttons in their states: "_normal", pressed ("_selected"/"_on"), disabled
// ("_off"). Switches (music, shake) show "ON" normally and "OFF" selected.
#include <memory>
#include <string>

#include "Canvas.h"

namespace baker {

// Null when the name is not a button.
std::unique_ptr<Canvas> drawButton(std::string name);

}  // namespace baker
