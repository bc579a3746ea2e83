/*
 * Keeps a tree of nodes sorted for drawing, moves subtrees on and off the stage, and ties each
 * node's timers, actions and listeners to that state. The scheduler, action manager and event
 * dispatcher are reached through the Director and keyed by the node pointer. Entering takes two
 * walks, enterStage and then finishEnterStage, and addChild catches a new child up when its parent
 * is already further along. Enter, exit and cleanup walk a copy of the child list because
 * callbacks may change the tree, while visit walks the list itself.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

namespace {
bool g_releaseRemovedAtOnce = false;
}  // namespace

namespace {
Scheduler& scheduler() {
    return Director::instance().getScheduler();
}
ActionManager& actions() {
    return Director::instance().getActionManager();
}
EventDispatcher& events() {
    return Director::instance().getEventDispatcher();
}
}  // namespace

Node* Node::create() {
    return createNode<Node>();
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child held by someone else outlives this node, so its parent_ is cleared before the
        // release; otherwise it would point at a destroyed node.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    scheduler().unscheduleAllForTarget(this);
    actions().forgetTarget(this);
    events().removeEventListenersForTarget(this);
}

// ---- children ----

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Misuse is refused in every build type: a node in two parents would be
    // released twice.
    if (!child || child->parent_ || child == this) {
        log("NODE: addChild refused: %s", !child          ? "child is null"
                                          : child == this ? "a node cannot be its own child"
                                                          : "child already has a parent; remove it first");
        return;
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZOrder);
    child->parent_ = this;
    // The child is linked in before it enters, so its onEnter can reach the parent. If this node
    // has finished entering, the child must catch up at once; if not, the finish walk still to
    // come will reach it.
    if (running_) {
        child->enterStage();
        if (finished_) child->finishEnterStage();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder, child ? child->tag_ : 0);
    // An enter callback may have removed the child again by now. On a running parent the child's
    // onEnter has already run, before the name is set.
    if (child && child->parent_ == this) child->setName(name);
}

void Node::insertChild(Node* child, int z) {
    child->localZOrder_ = z;
    // upper_bound finds the first child with a greater z: adding z 0 to {-1, 0, 0, 5} lands just
    // before the 5. The list has to be sorted already, and visit depends on it staying so.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Node* n) { return zz < n->localZOrder_; });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit and cleanup come before the erase, so onExit can still reach the parent and the scene.
    if (child->running_) child->exitStage();
    if (cleanup) child->cleanup();
    // An exit callback may already have taken it out.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    // The parent's reference goes to the pool: code still running inside the
    // removed node (its own button handler) may use it until the frame ends.
    if (g_releaseRemovedAtOnce)
        child->release();
    else
        child->autorelease();
}

void Node::setReleaseRemovedAtOnceForTesting(bool on) {
    g_releaseRemovedAtOnce = on;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    for (Node* child : snapshotChildren()) {
        if (child->parent_ == this) detachChild(child, cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    // parent_ == this implies the child is in the list, so find cannot give end() here. Reference
    // and stage state are left alone: the child does not exit and enter again.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

std::vector<Node*> Node::snapshotChildren() const {
    return children_;
}

// ---- geometry ----

void Node::setPosition(Vec2 position) {
    position_ = position;
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // A step up is taken only if the current node cascades, so a node with cascading off still
    // counts but shuts out its ancestors. Opacity 128 under a parent of 128 gives 128 * 128 / 255
    // = 64, rounded down.
    for (const Node* n = this; n->cascadeOpacity_ && n->parent_; n = n->parent_) {
        value = value * n->parent_->opacity_ / 255;
    }
    return static_cast<uint8_t>(value);
}

AffineTransform Node::nodeToParentTransform() const {
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        // Exact quarter turns keep axis-aligned layouts exact.
        float r = std::fmod(rotation_, 360.0f);
        // fmod keeps the sign, so -90 becomes 270 here and meets the exact case below; cos and sin
        // of a rounded pi could leave tiny errors in place of 0.
        if (r < 0) r += 360;
        if (r == 90) {
            cs = 0, sn = 1;
        } else if (r == 180) {
            cs = -1, sn = 0;
        } else if (r == 270) {
            cs = 0, sn = -1;
        } else if (r != 0) {
            double rad = rotation_ * M_PI / 180.0;
            cs = static_cast<float>(std::cos(rad));
            sn = static_cast<float>(std::sin(rad));
        }
    }
    // Clockwise in a y-up space: (x, y) -> (x cos + y sin, -x sin + y cos).
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // The offset is chosen so that the anchor lands on position_. At scale 2, unrotated, with size
    // 40 x 20, anchor (0.5, 0.5) and position (100, 50), the anchor is (20, 10) in points and the
    // origin goes to (100 - 40, 50 - 20) = (60, 30).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    AffineTransform t = nodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                             t.apply({0, contentSize_.height}),
                             t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared:
    // 40 x 20 turned by 90 degrees gives a box 20 wide and 40 high.
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action || action->getTarget()) {
        log("NODE: runAction refused: %s",
            action ? "the action is already running; create a new one" : "action is null");
        // A refused action is returned as well, so a non-null result does not prove that it
        // started.
        return action;
    }
    actions().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action && action->getTarget() == this) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// ---- timers ----

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kForever, 0, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned times, float delay,
                    const std::string& key) {
    // Off stage or paused, the timer is added in a paused state; enterStage or resume lets it go.
    scheduler().schedule(std::move(callback), this, key, interval, times, delay, !running_ || paused_);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 1, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_ || paused_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

// ---- pause ----

void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    events().pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    events().resumeEventListenersForTarget(this);
    // Off stage, timers and actions wait for enterStage, which resumes them because paused_ is now
    // false.
    if (running_) {
        scheduler().resumeTarget(this);
        actions().resumeTarget(this);
    }
}

// ---- lifecycle ----

void Node::enterStage() {
    // Set before the callbacks, so that timers and actions started in onEnter are not added as
    // paused.
    running_ = true;
    if (!paused_) {
        scheduler().resumeTarget(this);
        actions().resumeTarget(this);
    }
    didEnterStage();
    onEnter();
    for (Node* child : snapshotChildren()) {
        // onEnter may have taken this node off stage or moved a child away, and a child it added
        // has already entered through addChild; these cases must be skipped.
        if (running_ && child->parent_ == this && !child->running_) child->enterStage();
    }
}

void Node::finishEnterStage() {
    if (!running_ || finished_) return;
    // Set first, so a child added inside the callback is finished by addChild; the loop may reach
    // it again, and the check at the top then returns.
    finished_ = true;
    onEnterTransitionDidFinish();
    for (Node* child : snapshotChildren()) {
        if (finished_ && child->parent_ == this) child->finishEnterStage();
    }
}

void Node::exitStage() {
    std::vector<Node*> kids = snapshotChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Node* child = *it;
        if (child->parent_ == this && child->running_) child->exitStage();
    }
    onExit();
    willExitStage();
    running_ = false;
    finished_ = false;
    // Timers and actions are only paused, to go on after a later enterStage, but listeners are
    // removed and have to be added again.
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    events().removeEventListenersForTarget(this);
}

// An override has to call this one, or the work of the node and its children is left in place. The
// node itself stays in the tree.
void Node::cleanup() {
    actions().removeAllActionsFromTarget(this);
    scheduler().unscheduleAllForTarget(this);
    events().removeEventListenersForTarget(this);
    for (Node* child : snapshotChildren()) {
        if (child->parent_ == this) child->cleanup();
    }
}

// ---- drawing ----

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    uint8_t opacity =
        cascadeOpacity_ ? static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255) : opacity_;
    // One index serves both loops: with z {-2, 0, 3} the first draws child 0, then the node draws
    // itself, and the second goes on from child 1. A draw must not add or remove children here, as
    // no copy is made.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, world, opacity);
    draw(renderer, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, opacity);
}

}  // namespace eng
