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

// Home screen and its dialogs.
void previewHome(PreviewContext& ctx);
// Machine selection screen and its dialogs.
void previewSelection(PreviewContext& ctx);

// The three reels of a level (1 home, 2-5 machines) stopped with strip
// position first + 3·column centred on the middle row; variant "", "_m" or
// "_s" (the last only on the middle row).
void previewReels(PreviewContext& ctx, Stage& stage, int level, int first, const std::string& variant);

}  // namespace baker
