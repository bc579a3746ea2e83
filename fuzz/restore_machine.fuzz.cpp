// Fuzzes the restore texts a damaged or edited record may hold: the machine
// part of each machine and the home screen's split into three reels. A text
// either restores or is refused; what it restores must write back to a text
// that restores the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Ref.h"
#include "rules/BetRules.h"
#include "rules/HomeRestore.h"
#include "rules/LevelIndex.h"
#include "rules/MachineRestoreText.h"

namespace {

bool samePart(const rules::MachinePart& a, const rules::MachinePart& b) {
    return a.coinText == b.coinText && a.wonText == b.wonText && a.lineText == b.lineText &&
           a.betText == b.betText && a.coinEnabled == b.coinEnabled && a.lineEnabled == b.lineEnabled &&
           a.betMaxEnabled == b.betMaxEnabled && a.spinEnabled == b.spinEnabled &&
           a.freeSpinsLeft == b.freeSpinsLeft && a.betPerLine == b.betPerLine && a.lineCount == b.lineCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    // A record's text never holds a NUL (the document is XML text).
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    for (int machine : {LEVEL_CLASSIC, LEVEL_FRUIT, LEVEL_ANIMAL, LEVEL_PIRATES}) {
        rules::MachinePart part;
        std::string why;
        if (!rules::parseMachinePart(machine, text, part, &why)) {
            if (why.empty()) std::abort();  // a refusal always says why
            continue;
        }
        if (part.betPerLine < 1 || part.betPerLine > rules::maxBetFor(machine) || part.lineCount < 1 ||
            part.lineCount > rules::maxLinesFor(machine) || part.freeSpinsLeft < 0)
            std::abort();
        // Texts holding "," cannot round-trip; the screen's labels never show one.
        for (const std::string* t : {&part.coinText, &part.wonText, &part.lineText, &part.betText})
            if (t->find(',') != std::string::npos) std::abort();
        rules::MachinePart again;
        if (!rules::parseMachinePart(machine, rules::formatMachinePart(machine, part), again)) std::abort();
        if (!rules::hasLineButton(machine)) part.lineEnabled = false;
        if (!samePart(part, again)) std::abort();
    }
    auto reels = rules::splitHomeRestore(text);
    // Reels always write a text ("x,y;" per symbol): only non-empty parts round-trip.
    if (reels && !(*reels)[0].empty() && !(*reels)[1].empty() && !(*reels)[2].empty()) {
        auto again = rules::splitHomeRestore(rules::joinHomeRestore(*reels));
        if (!again || *again != *reels) std::abort();
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
