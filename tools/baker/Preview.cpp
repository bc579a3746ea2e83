/*
 * Loads the packaged asset set and writes one contact sheet picture for each of its sheets.
 */
#include "Preview.h"

#include <sys/stat.h>

#include <cstdio>

#include "PreviewAssets.h"
#include "PreviewSheets.h"

namespace baker {

bool writePreview(const std::string& assetDir, const std::string& outDir) {
    PackagedSet set;
    if (!set.load(assetDir)) return false;
    // An existing folder is fine; one that cannot be made shows up as failed writes below.
    mkdir(outDir.c_str(), 0755);
    bool ok = true;
    for (const auto& sheet : set.sheets()) {
        std::string path = outDir + "/sheet_" + sheet.name + ".png";
        if (!writeContactSheet(sheet, path)) {
            std::fprintf(stderr, "baker: preview: cannot write %s\n", path.c_str());
            // The remaining sheets are still written.
            ok = false;
        }
    }
    if (ok) std::printf("baker: preview of %zu sheets in %s\n", set.sheets().size(), outDir.c_str());
    return ok;
}

}  // namespace baker
