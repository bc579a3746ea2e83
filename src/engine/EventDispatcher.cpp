/*
 * Turns injected input into listener callbacks. Each inject call tells the observer, builds an
 * event, asks ordered() for a sorted snapshot of the live listeners of one type and walks it,
 * testing isLive again before each call, since an earlier callback may have removed, paused or
 * disabled a later listener. Touches first pass through touches_, which keeps one Touch object per
 * finger id while that finger is down; dispatchTouchPhase then offers them to the one-by-one
 * listeners and gives the rest to the all-at-once ones. The registered_ flag is what tells a
 * running dispatch that a listener in its snapshot has since left.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

namespace {

// Draw order of every node of the running scene: the front-most gets the
// highest number.
void numberDrawOrder(const Node* node, int& next, std::unordered_map<const Node*, int>& order) {
    // The first loop stops at the first child with a z of 0 or more, so this relies on
    // getChildren() being in ascending z order. Counting from 0, a node with children at z -1, 0
    // and 2 yields: child -1 gets 0, the node itself 1, child 0 gets 2, child 2 gets 3.
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberDrawOrder(kids[i], next, order);
    order[node] = next++;
    for (; i < kids.size(); ++i) numberDrawOrder(kids[i], next, order);
}

void eraseId(std::vector<int>& ids, int id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

// Others may hold references to a listener and outlive the dispatcher; with the flag cleared such
// a listener can be registered again.
EventDispatcher::~EventDispatcher() {
    for (auto& l : listeners_) l->registered_ = false;
}

void EventDispatcher::add(EventListener* listener) {
    // A listener registered again starts without the claims of its last stay.
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    listener->registered_ = true;
    // Grows with each registration, so a listener that is removed and added again counts as the
    // newest when priorities tie.
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) {
        log("EVENTS: listener refused: %s", listener && node
                                                ? "already registered; create one per registration"
                                                : "needs a listener and a node");
        return;
    }
    // A plain pointer: registering does not keep the node alive, so the listener has to be removed
    // before the node is destroyed, or isLive would read a dead node.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Copies the node's state at this moment only; later changes have to arrive through the pause
    // and resume calls below.
    listener->paused_ = node->isPaused();
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_ || priority == 0) {
        log("EVENTS: listener refused: %s", !listener ? "listener is null"
                                            : listener->registered_
                                                ? "already registered; create one per registration"
                                                : "fixed priority 0 is the scene graph's");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    // Clears what an earlier node-bound registration may have left. With no node, forTargets can
    // never match this listener, so nothing else would unpause it.
    listener->paused_ = false;
    add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Cleared before the list changes: a dispatch under way still holds this listener in its
    // snapshot and skips it from now on because of the flag.
    listener->registered_ = false;
    // Dispatch works on snapshots holding references, so erasing is safe.
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    // Released only once the list is whole again: the listener's callbacks may
    // hold the last reference to a node, whose destructor removes listeners.
    RefPtr<EventListener> keep = std::move(*it);
    listeners_.erase(it);
}

void EventDispatcher::forTargets(Node* node, bool recursive, const std::function<void(EventListener&)>& f) {
    if (!node) return;
    // Every node leaving the stage comes here; most have no listeners.
    if (hasListenersFor(node)) {
        // The callback f may remove listeners and so change listeners_ under the loop. The
        // registered_ test then passes over those that have left since the copy was made.
        std::vector<RefPtr<EventListener>> snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l->registered_ && l->node_ == node) f(*l);
        }
    }
    if (recursive) {
        for (Node* child : std::vector<Node*>(node->getChildren())) forTargets(child, true, f);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forTargets(node, recursive, [this](EventListener& l) { removeEventListener(&l); });
}

void EventDispatcher::removeAllEventListeners() {
    // Nothing is released until this local goes out of scope, after every flag is cleared. A
    // destructor that calls back into the dispatcher then finds an empty list, not a half-cleared
    // one.
    std::vector<RefPtr<EventListener>> gone;
    gone.swap(listeners_);
    for (auto& l : gone) l->registered_ = false;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // Claims stay in place, so a listener resumed before its touch ends goes on receiving that
    // touch's moves.
    forTargets(node, recursive, [](EventListener& l) { l.paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forTargets(node, recursive, [](EventListener& l) { l.paused_ = false; });
}

// Paused and disabled listeners count too, which forTargets needs in order to resume them.
bool EventDispatcher::hasListenersFor(const Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const RefPtr<EventListener>& l) { return l->node_ == node; });
}

size_t EventDispatcher::listenerCount() const {
    return listeners_.size();
}

bool EventDispatcher::isLive(const EventListener* l) {
    return l->registered_ && l->enabled_ && !l->paused_ && (!l->node_ || l->node_->isRunning());
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type) const {
    struct Item {
        RefPtr<EventListener> listener;
        int band;  // 0 negative fixed, 1 scene graph, 2 positive fixed
        int key;   // ascending within the band
        unsigned long order;
    };
    std::vector<Item> items;
    std::unordered_map<const Node*, int> drawOrder;
    bool numbered = false;
    for (const auto& l : listeners_) {
        if (l->type_ != type || !isLive(l.get())) continue;
        if (l->node_) {
            // Numbering walks the whole scene, so it is done at most once per call and only when a
            // live node-bound listener of this type turns up.
            if (!numbered) {
                numbered = true;
                int next = 0;
                if (Scene* s = Director::instance().getRunningScene()) numberDrawOrder(s, next, drawOrder);
            }
            auto it = drawOrder.find(l->node_);
            if (it == drawOrder.end()) continue;  // not part of the running scene
            // Negated so that the front-most node sorts first: draw number 7 becomes -7 and comes
            // before draw number 2, which becomes -2.
            items.push_back({l, 1, -it->second, l->order_});
        } else {
            items.push_back({l, l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, l->order_});
        }
    }
    // Fixed priorities -5, -1 and 3 with nodes drawn as 2 and 7 come out as -5, -1, node 7, node
    // 2, 3. Registration numbers differ, so no two items compare equal and the result does not
    // depend on std::sort being stable.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.key != b.key) return a.key < b.key;
        return a.order > b.order;
    });
    std::vector<RefPtr<EventListener>> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(std::move(i.listener));
    return out;
}

void EventDispatcher::injectTouches(TouchPhase phase, const std::vector<TouchInput>& inputs) {
    // The observer gets the raw input, including ids that are ignored below. The cancel made up
    // for a lost end goes straight to dispatchTouchPhase and is not reported.
    if (observer_) observer_->onTouches(phase, inputs);
    // Holds the references behind the plain pointers in touches: an ended or cancelled touch has
    // already left touches_ when its callbacks run.
    std::vector<RefPtr<Touch>> keep;
    std::vector<Touch*> touches;
    for (const TouchInput& in : inputs) {
        auto it = touches_.find(in.id);
        if (phase == TouchPhase::Began) {
            if (it != touches_.end()) {
                // The host lost an end: close the old touch before the new one.
                RefPtr<Touch> old = it->second;
                touches_.erase(it);
                dispatchTouchPhase(TouchPhase::Cancelled, {old.get()});
            }
            RefPtr<Touch> t = adopt(new Touch(in.id, in.location));
            touches_[in.id] = t;
            keep.push_back(t);
            touches.push_back(t.get());
        } else {
            if (it == touches_.end()) continue;
            RefPtr<Touch> t = it->second;
            t->moveTo(in.location);
            // Removed before dispatch, so a callback sees the finger as up: with two fingers down
            // and one ending, touchesDown() is already 1 inside onTouchEnded.
            if (phase != TouchPhase::Moved) touches_.erase(it);
            keep.push_back(t);
            touches.push_back(t.get());
        }
    }
    if (!touches.empty()) dispatchTouchPhase(phase, touches);
}

void EventDispatcher::dispatchTouchPhase(TouchPhase phase, const std::vector<Touch*>& touches) {
    std::vector<Touch*> unswallowed;
    std::vector<RefPtr<EventListener>> single = ordered(EventListener::Type::TouchOneByOne);
    for (Touch* touch : touches) {
        bool swallowed = false;
        // A new event per touch, so stopping one finger's event does not hold back the others.
        EventTouch event(phase, {touch});
        for (auto& ref : single) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
            if (!isLive(l)) continue;
            RefPtr<Node> keepNode(l->node_);
            event.setCurrentTarget(l->node_);
            bool claimant = false;
            if (phase == TouchPhase::Began) {
                // A listener removed by its own began (a dialog closing) still
                // claimed the touch, and still swallows it.
                claimant = l->onTouchBegan && l->onTouchBegan(touch, &event);
                if (claimant && l->registered_) l->claimed_.push_back(touch->getId());
            } else if (std::find(l->claimed_.begin(), l->claimed_.end(), touch->getId()) !=
                       l->claimed_.end()) {
                claimant = true;
                if (phase != TouchPhase::Moved) eraseId(l->claimed_, touch->getId());
                auto& cb = phase == TouchPhase::Moved   ? l->onTouchMoved
                           : phase == TouchPhase::Ended ? l->onTouchEnded
                                                        : l->onTouchCancelled;
                if (cb) cb(touch, &event);
            }
            // Without swallowing, several listeners can claim one touch. If A in front claims it
            // and B behind claims and swallows it, both get its moves and its end, while listeners
            // behind B and the all-at-once ones get nothing. A stopped event is withheld from the
            // all-at-once listeners as well.
            if ((claimant && l->swallow_) || event.isStopped()) {
                swallowed = claimant && l->swallow_;
                break;
            }
        }
        if (!swallowed && !event.isStopped()) unswallowed.push_back(touch);
        // A claimant that was paused or disabled meanwhile missed the end;
        // its claim must not pass to the next touch with this id.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetClaims(touch->getId());
    }
    if (unswallowed.empty()) return;
    // One event carries all the remaining touches: if three fingers go down in one input and one
    // is swallowed, these listeners get a single call with two touches.
    EventTouch event(phase, unswallowed);
    for (auto& ref : ordered(EventListener::Type::TouchAllAtOnce)) {
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
        if (!isLive(l)) continue;
        RefPtr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        auto& cb = phase == TouchPhase::Began   ? l->onTouchesBegan
                   : phase == TouchPhase::Moved ? l->onTouchesMoved
                   : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                : l->onTouchesCancelled;
        if (cb) cb(unswallowed, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::forgetClaims(int touchId) {
    // Goes through listeners_ and not an ordered() result, which leaves out paused and disabled
    // listeners that may still hold a claim.
    for (auto& ref : listeners_) {
        if (ref->type_ == EventListener::Type::TouchOneByOne)
            eraseId(static_cast<EventListenerTouchOneByOne*>(ref.get())->claimed_, touchId);
    }
}

void EventDispatcher::cancelAllTouches() {
    // Collected first because injectTouches erases from touches_. Each touch is cancelled at its
    // last known location, and sorting by id gives a fixed order that the unordered map does not.
    std::vector<TouchInput> all;
    for (auto& kv : touches_) all.push_back({kv.first, kv.second->getLocation()});
    std::sort(all.begin(), all.end(), [](const TouchInput& a, const TouchInput& b) { return a.id < b.id; });
    if (!all.empty()) injectTouches(TouchPhase::Cancelled, all);
}

// No record of held keys is kept: a repeated press is dispatched again, and a release needs no
// earlier press.
void EventDispatcher::injectKeyPressed(int keyCode) {
    if (observer_) observer_->onKey(keyCode, true);
    EventKeyboard event(keyCode, true);
    for (auto& ref : ordered(EventListener::Type::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(ref.get());
        if (!isLive(l)) continue;
        RefPtr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        if (l->onKeyPressed) l->onKeyPressed(keyCode, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::injectKeyReleased(int keyCode) {
    if (observer_) observer_->onKey(keyCode, false);
    EventKeyboard event(keyCode, false);
    // The order is worked out anew, so the release may reach other listeners than the press did,
    // for instance when the press changed the scene's nodes.
    for (auto& ref : ordered(EventListener::Type::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(ref.get());
        if (!isLive(l)) continue;
        RefPtr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        if (l->onKeyReleased) l->onKeyReleased(keyCode, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::injectAcceleration(double x, double y, double z, double timestamp) {
    // The observer receives the three axes only; the timestamp reaches listeners through acc.
    if (observer_) observer_->onAcceleration(x, y, z);
    Acceleration acc{x, y, z, timestamp};
    EventAcceleration event(acc);
    for (auto& ref : ordered(EventListener::Type::Acceleration)) {
        auto* l = static_cast<EventListenerAcceleration*>(ref.get());
        if (!isLive(l)) continue;
        RefPtr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        if (l->onAcceleration) l->onAcceleration(acc, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace eng
