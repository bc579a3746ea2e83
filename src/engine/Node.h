#pragma once
// The node tree: every visible thing (scene, layer, sprite, label, menu) is a
// Node. A node owns its children (it retains them), places them with its
// transform and draws them in z order.
//
// Lifecycle, all on the main thread:
//   - A node is "on stage" (isRunning) from the moment it, or an ancestor,
//     enters the running scene until it leaves it. onEnter runs parent first,
//     then children in draw order; onExit runs in the reverse order (children
//     last-drawn first, the parent last). Overrides need not call the base.
//   - Timers and actions of a node only advance while it is on stage and not
//     paused. Listeners bound to it only receive events while it is on stage;
//     they are removed when it leaves the stage.
//   - removeFromParent(cleanup = true) stops the node's actions and timers and
//     removes its listeners, for the whole subtree. The parent's reference is
//     handed to the autorelease pool, so a node removed from inside one of its
//     own callbacks (a dialog closing from its button handler) stays valid
//     until the end of the frame.
//   - Children may be added and removed while the tree is being walked (from
//     enter/exit callbacks, timers, actions or input handlers): walks iterate
//     over a snapshot and skip nodes that left meanwhile.
//
// Coordinates: design points, origin bottom left, y up. A node's position is
// where its anchor point sits in its parent's space; the anchor is a fraction
// of the content size ((0, 0) bottom left, (0.5, 0.5) centre). Rotation is in
// degrees, clockwise.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Timer callbacks get the seconds since they last ran.
    using TimerCallback = std::function<void(float dt)>;
    // "times" of a timer that never ends by itself.
    static constexpr unsigned kForever = 0xffffffffu;

    // New empty node, autoreleased.
    static Node* create();

    Node();
    ~Node() override;

    // One-time set-up after construction; createNode() discards a node
    // whose init returns false.
    virtual bool init() { return true; }

    // ---- children ----
    // Adds child (not null, without a parent) in front of every child of the
    // same or lower z; equal z keep their order of arrival.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Does nothing when child is not a child of this node.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // For tests: while on, a removed node loses its parent's reference at once
    // instead of at the frame's end, so code that needs a removed node alive
    // must hold it itself (with Ref's wipe mode, a missing hold shows).
    static void setReleaseRemovedAtOnceForTesting(bool on);
    // Moves child behind every later child of z (as if it had just arrived).
    void reorderChild(Node* child, int localZOrder);
    // First child with this tag / name in draw order, or null. Not recursive.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order (back to front). Do not keep the reference
    // across tree changes.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or null.
    Scene* getScene() const;
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // ---- identity ----
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- geometry ----
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    // The anchor in points of the content size.
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The x scale (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // ---- colour ----
    // Opacity 0-255. With cascading on (the default) a node draws with its
    // opacity multiplied by its ancestors'.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Tint; drawables multiply their texture with it. Not cascaded.
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    // This node's opacity times its ancestors' (where they cascade).
    uint8_t getDisplayedOpacity() const;

    // ---- transforms (parent space / world = design space) ----
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle transformed into the parent's space (axis-aligned
    // bounds when rotated).
    Rect getBoundingBox() const;

    // ---- actions ----
    // Starts action (not null, not running elsewhere) on this node; it first
    // advances on the next frame. Returns action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----
    // Runs callback every interval seconds (0: every frame); the first run
    // comes after delay, or after interval when delay is 0; times: how many
    // runs in all (kForever). A key already scheduled on this node is
    // replaced. Scheduled from inside a frame, it first runs on the next one.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned times, float delay,
                  const std::string& key);
    // One run, delay seconds from now.
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void unscheduleAllCallbacks();

    // ---- pause ----
    // Stops this node's timers, actions and listeners (not its children's)
    // until resume().
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- lifecycle ----
    bool isRunning() const { return running_; }
    // Called when the node (or an ancestor) joins the running scene.
    virtual void onEnter() {}
    // Called after the whole tree that entered has entered (for a new scene:
    // once it is fully on stage).
    virtual void onEnterTransitionDidFinish() {}
    // Called when the node leaves the stage.
    virtual void onExit() {}
    // Stops actions and timers and removes listeners, for the whole subtree.
    virtual void cleanup();

    // ---- drawing ----
    // Draws this node only (children are drawn by visit). world maps the
    // node's own space to design space; opacity is getDisplayedOpacity()'s
    // value for this frame. The default draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity);
    // Draws the subtree: children with z < 0, the node, then the others.
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity);

    // Engine plumbing: walks the subtree into/out of the stage.
    void enterStage();
    void exitStage();
    void finishEnterStage();

protected:
    // Hooks for engine subclasses (before onEnter / after onExit).
    virtual void didEnterStage() {}
    virtual void willExitStage() {}

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    std::vector<Node*> snapshotChildren() const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    Color3B color_;
    bool running_ = false;
    bool finished_ = false;  // onEnterTransitionDidFinish ran for this stay
    bool paused_ = false;
};

// Makes a T, runs its init() and returns it autoreleased; null (and the
// object destroyed) when init fails.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace eng
