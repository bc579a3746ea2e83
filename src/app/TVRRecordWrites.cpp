#include "app/TVRRecordWrites.h"

#include "engine/Director.h"
#include "store/GameDataMananger.h"

namespace {

// The manager is reached afresh each time: tests drop and rebuild it, and a
// frame must not be the thing that builds it.
void frameEnded() {
    if (GameDataMananger* m = GameDataMananger::existingInstance())
        m->frameEnded(eng::Director::instance().getDeltaTime());
}

void saveNow() {
    if (GameDataMananger* m = GameDataMananger::existingInstance()) m->commit();
}

}  // namespace

TVRRecordWrites::~TVRRecordWrites() {
    detach();
}

void TVRRecordWrites::attach() {
    if (isAttached()) return;
    eng::Director& director = eng::Director::instance();
    frameEndId_ = director.addFrameEndHandler(frameEnded);
    sceneChangeId_ = director.addSceneChangeHandler(saveNow);
    GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtFrameEnd);
}

void TVRRecordWrites::detach() {
    if (!isAttached()) return;
    eng::Director& director = eng::Director::instance();
    director.removeFrameEndHandler(frameEndId_);
    director.removeSceneChangeHandler(sceneChangeId_);
    frameEndId_ = 0;
    sceneChangeId_ = 0;
    GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtOnce);
}
