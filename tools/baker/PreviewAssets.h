#pragma once
// The baked asset set read back as the game reads it: every sheet's frames cut
// out of its decoded texture, the name mapping, the positions, the bitmap
// fonts and the plain images. The preview composes its pictures from these,
// so it shows what was written, not what the baker meant to write.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Layout.h"

namespace baker {

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BitmapFontData {
    int lineHeight = 0;
    std::map<uint32_t, Glyph> glyphs;
    cairo_surface_t* page = nullptr;  // owned by the PackagedSet
};

class PackagedSet {
public:
    PackagedSet() = default;
    ~PackagedSet();
    PackagedSet(const PackagedSet&) = delete;
    PackagedSet& operator=(const PackagedSet&) = delete;

    // Reads dir: every "*.plist" with frames and a texture, the two tables.
    // False (with a message) when the folder holds no name mapping.
    bool load(const std::string& dir);

    // A logical image: its mapped frame in any sheet, else the mapped plain
    // file. Null, with one warning, when it resolves to neither.
    cairo_surface_t* image(const std::string& logical);
    // A plain image file of the set by file name; null when missing.
    cairo_surface_t* file(const std::string& name);
    // A logical font name; null, with one warning, when it does not load.
    const BitmapFontData* font(const std::string& logical);
    Point at(const std::string& key) const { return layout_.at(key); }
    // The comma-separated list under key of a property list of the set.
    std::vector<std::string> list(const std::string& plist, const std::string& key) const;

    struct Sheet {
        std::string name;
        std::vector<std::pair<std::string, cairo_surface_t*>> frames;  // sorted by name
    };
    const std::vector<Sheet>& sheets() const { return sheets_; }

private:
    std::string dir_;
    Layout layout_;
    std::map<std::string, std::string> mapping_;
    std::vector<Sheet> sheets_;
    std::map<std::string, cairo_surface_t*> frames_, files_;
    std::map<std::string, std::unique_ptr<BitmapFontData>> fonts_;
    std::vector<cairo_surface_t*> owned_;
};

}  // namespace baker
