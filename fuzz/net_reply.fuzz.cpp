// Fuzzes what a server's reply goes through once it has arrived: the body
// parsed into a tree as the fetcher parses it. A tree that parses must print
// and the print parse again; nothing may crash or leak.
#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/NetFetcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    const std::string body(reinterpret_cast<const char*>(data), size);
    cJSON* tree = NetFetcher::parseReply(body, "http://fuzz/reply");
    if (!tree) return 0;
    char* printed = cJSON_PrintUnformatted(tree);
    if (printed) {
        cJSON* again = NetFetcher::parseReply(printed, "http://fuzz/again");
        if (!again) std::abort();
        cJSON_Delete(again);
        cJSON_free(printed);
    }
    cJSON_Delete(tree);
    return 0;
}
