/*
 * Holds one constant row of art names, lamp geometry and highlight symbols per machine, and finds
 * a row by the machine number in its facts.
 */
#include "play/TVRMachineLook.h"

namespace {

using rules::factsOf;

// Values follow the member order of TVRMachineLook. The last two go together: {2, 3} with 2 uses
// both symbols, while {4, 0} with 1 uses only the 4 and the 0 is filler.
const TVRMachineLook kLooks[] = {
    {&factsOf(LEVEL_CLASSIC),
     "paly1",
     "play1",
     "classicItem",
     0,
     false,
     eng::Color3B(200, 171, 10),
     "play1payTable.plist",
     "play1_page_paytable_normal",
     nullptr,
     {4, 0},
     1},
    {&factsOf(LEVEL_FRUIT),
     "paly2",
     "paly2",
     "fruitItem",
     38,
     false,
     eng::Color3B(222, 174, 49),
     "play2paytable.plist",
     "play2_paytable_page_normal",
     "play2_paytable_top_normal",
     {2, 3},
     2},
    {&factsOf(LEVEL_ANIMAL),
     "play3",
     "play3",
     "animalItem",
     38,
     true,
     eng::Color3B(222, 174, 49),
     "play3paytable.plist",
     "play3_paytable_page_normal",
     nullptr,
     {4, 0},
     1},
    {&factsOf(LEVEL_PIRATES),
     "play4",
     "play4",
     "piratesItem",
     38,
     false,
     eng::Color3B(222, 174, 49),
     "play4paytable.plist",
     "play4_paytable_page_normal",
     nullptr,
     {4, 0},
     1},
};

}  // namespace

const TVRMachineLook& machineLook(int level) {
    for (const TVRMachineLook& l : kLooks)
        if (l.level() == level) return l;
    // The first row doubles as the fallback, so Classic must stay first.
    return kLooks[0];
}
