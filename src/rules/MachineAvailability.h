#pragma once
// Whether a machine's table can be played at all. A machine whose list did
// not load (no symbols on its strip) or whose paytable has no line the strip
// can make that pays anything would take stakes and never pay: such a machine
// does not open. Pure; any thread.
#include <string>

struct MachineTable;

namespace rules {

// Why the machine cannot be played, or "" when it can: some paytable row with
// a positive award names only symbols on the strip (or "0", any symbol).
std::string unplayableReason(const MachineTable& table);

}  // namespace rules
