/*
 * Turns a screen node into compact JSON text: the input state the screen reports and, nested under
 * "live", what rules::liveInput derives from that same state. The node's dynamic type picks the
 * screen, whose inputState() goes to one shared writer, so the three screens differ only in which
 * keys they get. Nothing is kept between calls.
 */
#include "desktop/game/ScreenStateDump.h"

#include <cjson/cJSON.h>

#include "play/TVRPlayScene.h"
#include "rules/LiveInput.h"
#include "screens/TVRChoseLevelScene.h"
#include "screens/TVRMainScene.h"

namespace desktop {

namespace {

std::string stateJson(const rules::ScreenInputState& s) {
    const rules::LiveInput in = rules::liveInput(s);
    cJSON* obj = cJSON_CreateObject();
    cJSON_AddNumberToObject(obj, "dialogsOpen", s.dialogsOpen);
    cJSON_AddBoolToObject(obj, "leaving", s.leaving);
    // Keys that don't apply to a screen are left out rather than written as false, so a reader
    // must treat them as optional.
    if (s.screen == rules::InputScreen::Machine) {
        cJSON_AddBoolToObject(obj, "reelsTurning", s.reelsTurning);
        cJSON_AddBoolToObject(obj, "flash", s.flash);
        cJSON_AddBoolToObject(obj, "inFreeSpins", s.inFreeSpins);
        cJSON_AddNumberToObject(obj, "freeSpinsLeft", s.freeSpinsLeft);
    }
    if (s.screen != rules::InputScreen::Home) cJSON_AddBoolToObject(obj, "countingUp", s.countingUp);
    // The nested object belongs to obj, so deleting obj frees it too.
    cJSON* live = cJSON_AddObjectToObject(obj, "live");
    cJSON_AddBoolToObject(live, "menu", in.menu);
    if (s.screen == rules::InputScreen::Machine) {
        cJSON_AddBoolToObject(live, "coin", in.coin);
        cJSON_AddBoolToObject(live, "line", in.line);
        cJSON_AddBoolToObject(live, "betMax", in.betMax);
        cJSON_AddBoolToObject(live, "spin", in.spin);
        cJSON_AddBoolToObject(live, "turningReelTouch", in.turningReelTouch);
    }
    if (s.screen == rules::InputScreen::Selection) {
        cJSON_AddBoolToObject(live, "bonus", in.bonus);
        cJSON_AddBoolToObject(live, "carousel", in.carousel);
    } else {
        // Reached by the home screen as well as the machine.
        cJSON_AddBoolToObject(live, "reelTouch", in.reelTouch);
    }
    cJSON_AddBoolToObject(live, "backKey", in.backKey);
    char* text = cJSON_PrintUnformatted(obj);
    // Printing yields null when memory runs out; the result is then "", as for a node that is no
    // screen.
    std::string out = text ? text : "";
    // The printed text is an allocation separate from the tree, so each needs its own release.
    cJSON_free(text);
    cJSON_Delete(obj);
    return out;
}

}  // namespace

std::string screenStateJson(const eng::Node& node) {
    if (auto* play = dynamic_cast<const TVRPlayScene*>(&node)) return stateJson(play->inputState());
    if (auto* selection = dynamic_cast<const TVRChoseLevelScene*>(&node))
        return stateJson(selection->inputState());
    if (auto* home = dynamic_cast<const TVRMainScene*>(&node)) return stateJson(home->inputState());
    return "";
}

}  // namespace desktop
