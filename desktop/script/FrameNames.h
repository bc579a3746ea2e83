#pragma once
// Finds the name a sprite frame is known by in the sprite-frame cache. Frames
// are shared by pointer and keep no name, so the lookup reads the sheet
// property lists lying next to the frame's texture (those whose metadata
// names that texture) and asks the cache which of their names holds this very
// frame. Sheets are read once per FrameNames object; use one per dump.
#include <map>
#include <string>
#include <vector>

namespace eng {
class SpriteFrame;
}

namespace desktop {

class FrameNames {
public:
    // The cache name of frame, or "" when no loaded sheet next to its texture
    // lists it (a sprite made from a whole image file, for one).
    std::string nameOf(const eng::SpriteFrame* frame);

private:
    // Frame names of the sheets in dir that use the texture file textureBase.
    const std::vector<std::string>& namesFor(const std::string& dir, const std::string& textureBase);
    std::map<std::string, std::vector<std::string>> byTexture_;
    std::map<const eng::SpriteFrame*, std::string> found_;
};

// "dir/name.png" -> "name.png"; also strips a ".pvr.ccz" texture's folders.
std::string baseName(const std::string& path);

}  // namespace desktop
