#pragma once
// The scene changes that cross the game's folders: the splash to the home
// screen, the selection's carousel to the machine screen, the machine screen
// back to the selection. A screen asks this table for the next scene instead
// of naming the other screen's class, so app/ knows neither the menu screens
// nor the machine screen, and the machine screen does not know the
// selection's. The start-up hook fills it, once (TVRFillSceneTable in
// TVRStartUp.h). Main thread only.
namespace eng {
class Scene;
}

enum class TVRSceneId {
    Home,       // the home screen
    Selection,  // the machine selection screen
    Machine,    // the machine screen, for GameApp's PlayType
};

namespace TVRScenes {

// Builds a new scene (autoreleased), or null when it could not be built.
using Maker = eng::Scene* (*)();

// Sets (or, with null, clears) what builds id's scene.
void set(TVRSceneId id, Maker make);
// A new scene for id; null, with one log line, when nothing is set for it.
eng::Scene* make(TVRSceneId id);
// Replaces the running scene with a new one for id; false when none was made.
bool show(TVRSceneId id);

}  // namespace TVRScenes
