#pragma once
// Sprite frames by name, filled from sprite sheets. Main thread only.
//
// A sheet is a ".plist" next to its texture, in any of the frame-list
// formats 0-3 sheet packers write (SpriteSheetFormat.h), e.g.
//
//   <plist version="1.0"><dict>
//     <key>frames</key>
//     <dict>
//       <key>play2_cherry_normal</key>
//       <dict>
//         <key>frame</key>      <string>{{2,2},{120,110}}</string>
//         <key>offset</key>     <string>{0,-3}</string>
//         <key>rotated</key>    <true/>
//         <key>sourceSize</key> <string>{132,120}</string>
//       </dict>
//       ...
//     </dict>
//     <key>metadata</key>
//     <dict>
//       <key>format</key>          <integer>2</integer>
//       <key>textureFileName</key> <string>play2_icons.pvr.ccz</string>
//     </dict>
//   </dict></plist>
//
// The texture (PNG, PVR, ".pvr.ccz", ".pvr.gz") is looked up next to the
// plist first, then through the search paths. A trimmed frame shows at its
// original size with the trimmed part in its place; a rotated one upright.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads a sheet, with the texture its metadata names. A sheet already
    // loaded costs nothing; a frame name already present keeps its frame.
    // Missing or damaged plist or texture: false and a log line naming the
    // file; damaged frame entries are skipped with one log line each.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given by file name (also looked up next to
    // the plist first).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null and one log line when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Null, without logging (for callers that test for a frame).
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    // The name this very frame is cached under ("" when the cache does not
    // hold it, as for a sprite made from a whole image file). A frame cached
    // under several names gives its own first name when that is one of them.
    std::string nameOf(const SpriteFrame* frame) const;

    // Removes every frame a sheet lists (by the plist's name).
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops each sheet none of whose frames anybody else holds (a scene
    // change does this, so that only the sheets the running screen shows
    // stay in memory). A frame of a dropped sheet asked for later loads its
    // sheet again. Returns how many sheets went.
    size_t dropUnusedSheets();
    // Drops every frame nobody else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }
    bool isSheetLoaded(const std::string& plist) const;

private:
    std::string keyFor(const std::string& plist) const;
    // Loads again the dropped sheet a frame name came from; false when the
    // name came from none.
    bool reloadDropped(const std::string& name);
    void forgetFrame(const std::string& name);
    void dropSheetRecord(std::string key);
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // The loaded sheets listing each frame name, and each sheet's names. A
    // sheet that loses any of its frames counts as not loaded, so loading it
    // again brings the missing ones back.
    std::map<std::string, std::set<std::string>> sheetsOfFrame_;
    std::map<std::string, std::vector<std::string>> framesOfSheet_;
    // The texture file each loaded sheet was given ("" for its own).
    std::map<std::string, std::string> textureOfSheet_;
    // Frames of dropped sheets: name -> the sheet's key and texture file.
    std::map<std::string, std::pair<std::string, std::string>> dropped_;
};

// What screens ask for when they go: frames nobody uses, then textures
// nobody uses (frames hold their textures), then fonts.
void purgeUnusedResources();
// What a scene change drops: whole sheets nobody uses (dropUnusedSheets),
// then unused fonts and textures.
void dropUnusedSheets();

}  // namespace eng
