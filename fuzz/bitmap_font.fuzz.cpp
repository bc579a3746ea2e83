// Fuzzes a bitmap font as the labels load it: the ".fnt" text, then the bytes
// of its first page image, cut from one input at kFileSeparator (the page is
// written under the file name the seeds' fonts give it, "page.png"). A font
// that loads must lay out any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/BMFont.h"
#include "engine/LabelBMFont.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    auto pieces = fuzz_support::splitInput(data, size, 2);
    const std::string fnt = fuzz_support::writeScratch("font.fnt", pieces[0]);
    if (pieces.size() > 1)
        fuzz_support::writeScratch("page.png", pieces[1]);
    else
        fuzz_support::removeScratch("page.png");
    if (eng::LabelBMFont* label = eng::LabelBMFont::create("0123456789", fnt)) {
        label->setString("Win 1,250!\n\xE2\x82\xAC \xF0\x9F\x8E\xB0 \x80\xFF");
        label->getContentSize();
        label->setString("");
    }
    if (eng::BMFont* font = eng::BMFont::parse(pieces[0], fuzz_support::scratchDir(), "fuzz input")) {
        for (uint32_t c : {0u, 32u, 48u, 65u, 0x10FFFFu, 0xFFFFFFFFu}) {
            font->glyph(c);
            font->kerning(c, 48);
        }
        font->pageTexture(-1);
        font->pageTexture(0);
        font->pageTexture(1 << 30);
    }
    eng::AutoreleasePool::current().drain();
    eng::BMFont::removeAllFonts();
    eng::TextureCache::instance().removeAllTextures();
    return 0;
}
