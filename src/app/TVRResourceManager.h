#pragma once
// Logical resource names: code names an image, font or sound ("play1_bg_desk_normal",
// "font_digit26", "button_click") and an item position ("classic_btn_spin"); this
// object turns them into the packaged file or frame name and into a design point.
// Both tables are read once, from "ImageFileMapping.plist" and
// "gameitemposition.plist", and kept for the object's life.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Value.h"
#include "rules/TVRConfig.h"

class TVRResourceManager : public eng::Ref {
public:
    // The process-wide instance, made on the first call (safe against
    // concurrent first calls) and released at process exit.
    static TVRResourceManager* defaultResourceManager();

    // Reads both tables through the file search paths. A missing list gives an
    // empty table (one log line from the reader); every lookup then misses.
    explicit TVRResourceManager(const std::string& mappingFile = "ImageFileMapping.plist",
                                const std::string& positionFile = "gameitemposition.plist");
    ~TVRResourceManager() override;

    // The mapped name (sprite frame, font file or sound file), or null when the
    // mapping has no such key. Owned by the table; retain it to keep it longer.
    eng::String* getImageName(const std::string& key) const;

    // getImageName of "play1_" … "play4_" (Level_Index 2 … 5) + name + "" / "_m"
    // / "_s" (Icon_Type 0 or other / 1 / 2) + "_normal"; any other level looks
    // up the empty key.
    eng::String* getIconName(const std::string& name, int level, int type) const;

    // getImageName of "homepage_icon_" + name + "_normal".
    eng::String* getMenuIconName(const std::string& name) const;

    // The named design point "x,y" (origin bottom left); (0, 0) when absent. Each
    // part reads as strtod does; a missing or unreadable part is 0.
    eng::Vec2 getItemPosition(const std::string& key) const;
    // The same, telling an absent name (false, out untouched) from a point at (0, 0).
    bool findItemPosition(const std::string& key, eng::Vec2& out) const;

    // The key getIconName looks up (exposed for the asset checks).
    static std::string iconKey(const std::string& name, int level, int type);

private:
    eng::RefPtr<eng::Dictionary> names_;
    eng::RefPtr<eng::Dictionary> positions_;
};
