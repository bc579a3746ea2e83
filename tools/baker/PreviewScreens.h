#pragma once
// The screens and dialogs of the game composed from the baked set, one
// picture each. Values shown in meters and labels are fixed samples.
#include <string>

#include "PreviewAssets.h"
#include "PreviewStage.h"

namespace baker {

struct PreviewContext {
    PackagedSet& set;
    std::string outDir;
    bool ok = true;
    // Writes the stage as outDir/screen_<name>.png.
    void write(Stage& stage, const std::string& name);
    // A logical image drawn centred at a named position.
    void at(Stage& stage, const std::string& image, const std::string& position);
};

// Machine screens of the four machines, their paytables, win effects and the
// dialogs the machine screen opens.
void previewMachines(PreviewContext& ctx);

// The three reels of a level (1 home, 2-5 machines) stopped with strip
// position first + 3·column centred on the middle row; variant "", "_m" or
// "_s" (the last only on the middle row).
void previewReels(PreviewContext& ctx, Stage& stage, int level, int first, const std::string& variant);

}  // namespace baker
