// Fuzzes a sprite sheet as the screens load it through the frame cache: the
// sheet's property list, then its texture's bytes, cut from one input at
// kFileSeparator. The first byte picks whether the texture is named by the
// caller ("sheet.pvr.ccz") or found by the sheet's own metadata (then it is
// written under the name the seeds' sheets give, also "sheet.pvr.ccz"). Every
// frame a loaded sheet yields must make a sprite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Plist.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    if (size < 1) return 0;
    const bool named = data[0] & 1;
    auto pieces = fuzz_support::splitInput(data + 1, size - 1, 2);
    const std::string plist = fuzz_support::writeScratch("sheet.plist", pieces[0]);
    if (pieces.size() > 1)
        fuzz_support::writeScratch("sheet.pvr.ccz", pieces[1]);
    else
        fuzz_support::removeScratch("sheet.pvr.ccz");
    auto& cache = eng::SpriteFrameCache::instance();
    const bool loaded =
        named ? cache.addSpriteFramesWithFile(plist, "sheet.pvr.ccz") : cache.addSpriteFramesWithFile(plist);
    if (loaded) {
        eng::Dictionary* sheet = eng::parsePlistDictionary(pieces[0], "fuzz input");
        if (eng::Dictionary* frames = sheet->dictionaryForKey("frames")) {
            for (const auto& entry : frames->entries()) {
                if (eng::SpriteFrame* frame = cache.findSpriteFrame(entry.first)) {
                    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame);
                    if (!sprite) std::abort();
                    sprite->setFlippedX(true);
                    sprite->getBoundingBox();
                    cache.nameOf(frame);
                }
            }
        }
    }
    cache.removeSpriteFramesFromFile(plist);
    cache.removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::instance().removeAllTextures();
    return 0;
}
