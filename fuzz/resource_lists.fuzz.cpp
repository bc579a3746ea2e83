// Fuzzes the image-name mapping and the item positions as
// TVRResourceManager reads them ("ImageFileMapping.plist", then
// "gameitemposition.plist", cut from one input at kFileSeparator): every
// lookup the screens make must answer, a position with finite or non-finite
// numbers alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/TVRResourceManager.h"
#include "engine/FileUtils.h"
#include "engine/Plist.h"
#include "engine/Ref.h"
#include "engine/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    auto pieces = fuzz_support::splitInput(data, size, 2);
    const std::string mapping = fuzz_support::writeScratch("ImageFileMapping.plist", pieces[0]);
    const std::string positions = pieces.size() > 1
                                      ? fuzz_support::writeScratch("gameitemposition.plist", pieces[1])
                                      : fuzz_support::scratchDir() + "missing.plist";
    {
        eng::RefPtr<TVRResourceManager> rm = eng::adopt(new TVRResourceManager(mapping, positions));
        for (const char* key : {"play1_bg_desk_normal", "font_digit26", "", "classic_btn_spin", "a"}) {
            if (eng::String* s = rm->getImageName(key)) s->getCString();
            rm->getItemPosition(key);
            eng::Vec2 p;
            rm->findItemPosition(key, p);
        }
        for (int level = 0; level < 7; ++level)
            for (int type = -1; type < 4; ++type) rm->getIconName("1", level, type);
        rm->getMenuIconName("1");
        // Every key the lists hold, the way a scene build walks them.
        for (const std::string& list : pieces) {
            eng::Dictionary* table = eng::parsePlistDictionary(list, "fuzz input");
            for (const auto& entry : table->entries()) {
                rm->getImageName(entry.first);
                rm->getItemPosition(entry.first);
            }
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
