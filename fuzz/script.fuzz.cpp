// Fuzzes the desktop program's script reader: any text either loads, every
// line checked, or fails with "FILE:LINE: reason"; nothing runs before that.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "desktop/script/ScriptCommand.h"
#include "desktop/script/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    static const desktop::ScriptCommandTable table = desktop::builtinScriptCommands();
    const std::string text(reinterpret_cast<const char*>(data), size);
    desktop::ScriptRunner runner(table);
    if (!runner.loadText(text, "fuzz.script")) {
        if (runner.error().compare(0, 12, "fuzz.script:") != 0) std::abort();
    }
    // One line of the text, split on its own.
    desktop::splitScriptLine(text.substr(0, text.find('\n')));
    return 0;
}
