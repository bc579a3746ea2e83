// Fuzzes the desktop's device-id file: whatever the file holds, the id read
// back is 32 hex digits, and the file then holds that id, so the next read
// gives the same one.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "desktop/platform/DeviceFacts.h"

namespace {

bool isHex32(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    fuzz_support::writeScratch("device-id", std::string(reinterpret_cast<const char*>(data), size));
    const std::string id = desktop::loadOrCreateDeviceId(fuzz_support::scratchDir());
    if (!isHex32(id)) std::abort();
    if (desktop::loadOrCreateDeviceId(fuzz_support::scratchDir()) != id) std::abort();
    return 0;
}
