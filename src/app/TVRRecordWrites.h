#pragma once
// Ties the player record's saves to the frame loop. While attached, the
// record's setters only change its document in memory; what changed is saved
// once at the end of a frame (no more often than the data-file manager's
// spacing), and at once right after the running scene changed or the director
// ended. detach() saves what is pending and goes back to saving at every
// setter, which is what code outside the frame loop expects. Main thread only.
class TVRRecordWrites {
public:
    TVRRecordWrites() = default;
    // Detaches.
    ~TVRRecordWrites();
    TVRRecordWrites(const TVRRecordWrites&) = delete;
    TVRRecordWrites& operator=(const TVRRecordWrites&) = delete;

    // Idempotent.
    void attach();
    // Idempotent; saves what is pending first.
    void detach();
    bool isAttached() const { return frameEndId_ != 0; }

private:
    int frameEndId_ = 0;
    int sceneChangeId_ = 0;
};
