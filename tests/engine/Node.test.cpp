/*
 * Pins down the node tree: child order, lookup, coordinate conversion, opacity, drawing order,
 * enter and exit callbacks, and how long nodes, timers and actions live. The plain tests build
 * trees outside any scene, hold the root in a RefPtr and drain the autorelease pool themselves.
 * The fixture tests use a running scene and step it with frames(), which advances timers and
 * actions and drains the pool. Callback order is read from a trace vector the nodes share, drawing
 * order from a renderer that logs quads instead of drawing them.
 */
#include "engine/Node.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestSupport.h"
#include "engine/ActionInterval.h"
#include "engine/Renderer.h"

using namespace eng;
using engine_test::DeathProbe;
using engine_test::EngineTest;
using engine_test::TraceNode;

namespace {

// Rotated and scaled coordinates carry rounding errors, so they are compared with a tolerance, one
// axis at a time.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
}

// Until a parent takes the node, only the pool holds it, so it must be added before the next
// drain.
Node* tagged(int tag) {
    Node* n = Node::create();
    n->setTag(tag);
    return n;
}

std::vector<int> tags(const Node* parent) {
    std::vector<int> out;
    for (const Node* c : parent->getChildren()) out.push_back(c->getTag());
    return out;
}

// Records which nodes draw, in order, and with what opacity.
class DrawLog : public Renderer {
public:
    void beginFrame(Size) override {}
    void drawTexturedQuad(Texture2D*, const DrawQuad&) override {}
    // Red comes back as the node's tag. Both vectors grow together, so the same index in each
    // describes the same quad.
    void drawSolidQuad(const DrawQuad& q) override { drawn.push_back(q.color.r), alpha.push_back(q.color.a); }
    void endFrame() override {}
    std::vector<int> drawn;
    std::vector<int> alpha;
};

// Draws one solid quad whose red channel carries its tag.
class Box : public Node {
public:
    static Box* create(int tag) {
        Box* b = createNode<Box>();
        b->setTag(tag);
        return b;
    }
    // The transform is ignored, as only order and opacity are checked. The tag is cut to 8 bits,
    // so tags must stay within 0 to 255 to be told apart.
    void draw(Renderer& r, const AffineTransform&, uint8_t opacity) override {
        DrawQuad q;
        q.color = Color4B(static_cast<uint8_t>(getTag()), 0, 0, opacity);
        r.drawSolidQuad(q);
    }
};

}  // namespace

// Sorted by z, the arrivals give 4 at -1, then 2 and 5 at 0, then 1 and 3 at 1.
TEST(NodeTree, ChildrenSortByZAndKeepArrivalOrderForEqualZ) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(tagged(1), 1);
    parent->addChild(tagged(2), 0);
    parent->addChild(tagged(3), 1);
    parent->addChild(tagged(4), -1);
    parent->addChild(tagged(5), 0);
    EXPECT_EQ(tags(parent.get()), (std::vector<int>{4, 2, 5, 1, 3}));

    // Reordering to the same z puts it behind the others of that z: it counts as a new arrival.
    parent->reorderChild(parent->getChildByTag(1), 1);
    EXPECT_EQ(tags(parent.get()), (std::vector<int>{4, 2, 5, 3, 1}));
    // Changing z on the child itself must re-sort its parent too: 4 moves from the front to the
    // end.
    parent->getChildByTag(4)->setLocalZOrder(2);
    EXPECT_EQ(tags(parent.get()), (std::vector<int>{2, 5, 3, 1, 4}));
    // Gives up the pool's references inside the test, so none carry over into the next one. The
    // RefPtr keeps the root until the scope closes.
    AutoreleasePool::current().drain();
}

TEST(NodeTree, LookupByTagAndName) {
    RefPtr<Node> parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, std::string("reel"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("reel"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // a has no parent now but may still be read, because the pool has not been drained yet.
    EXPECT_EQ(a->getParent(), nullptr);
    AutoreleasePool::current().drain();
}

TEST(NodeGeometry, PositionAnchorScaleAndClockwiseRotation) {
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    // The anchor sits on the position.
    expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 300));
    // The corner lies 50, 25 from the central anchor, which gives 200 + 50, 300 + 25.
    expectNear(n->convertToWorldSpace(Vec2(100, 50)), Vec2(250, 325));

    // 90 degrees clockwise: the top-right corner swings down to the right.
    n->setRotation(90);
    // The offset 50, 25 turns into 25, -50, which gives 200 + 25, 300 - 50.
    expectNear(n->convertToWorldSpace(Vec2(100, 50)), Vec2(225, 250));
    // The upright box around the turned node has its sides swapped: 50 wide and 100 high about
    // 200, 300, so its origin is 200 - 25, 300 - 50.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-4);
    EXPECT_NEAR(box.size.height, 100, 1e-4);
    expectNear(box.origin, Vec2(175, 250));

    n->setRotation(0);
    n->setScale(2, 3);
    // Scaling also works from the anchor: the offset becomes 50 * 2, 25 * 3, that is 100, 75.
    expectNear(n->convertToWorldSpace(Vec2(100, 50)), Vec2(300, 375));
    expectNear(n->convertToNodeSpace(Vec2(300, 375)), Vec2(100, 50));
    AutoreleasePool::current().drain();
}

TEST(NodeGeometry, NestedSpacesRoundTrip) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setPosition(10, 20);
    mid->setPosition(100, 0);
    mid->setScale(2);
    mid->setRotation(-90);  // counter-clockwise
    // mid's origin is at 110, 20 in the world, so this offset has to come out as 0, 10.
    leaf->setPosition(5, 0);
    // leaf's origin: 5 along mid's x, which points up after -90 and counts double.
    expectNear(leaf->convertToWorldSpace(Vec2(0, 0)), Vec2(110, 30));
    const Vec2 samples[] = {{0, 0}, {3, -7}, {120, 45}};
    // Going out and back must undo both parents' translation, rotation and scale, also for points
    // with negative coordinates.
    for (Vec2 p : samples) expectNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p);
    AutoreleasePool::current().drain();
}

// The displayed value is the product over 255: 128 * 128 / 255 is about 64. The switch sits on the
// child and cuts it off from its parent's opacity, leaving its own 128.
TEST(NodeColour, OpacityCascadesUnlessSwitchedOff) {
    RefPtr<Node> root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    root->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    AutoreleasePool::current().drain();
}

// A node draws after its children of negative z and before the others: 3, then the root 1, then 2
// and 6 in arrival order. Hiding 4 also keeps its visible child 5 from drawing.
TEST(NodeDraw, VisitDrawsBackToFrontAndSkipsHiddenSubtrees) {
    RefPtr<Box> root = Box::create(1);
    root->addChild(Box::create(2), 1);
    root->addChild(Box::create(3), -1);
    Box* hidden = Box::create(4);
    hidden->addChild(Box::create(5));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    root->addChild(Box::create(6), 1);
    root->setOpacity(102);

    DrawLog log;
    // 255 is the opacity handed in from above, so the root keeps its 102 and its fully opaque
    // children take over the same value.
    root->visit(log, AffineTransform::identity(), 255);
    EXPECT_EQ(log.drawn, (std::vector<int>{3, 1, 2, 6}));
    EXPECT_EQ(log.alpha, (std::vector<int>{102, 102, 102, 102}));
    AutoreleasePool::current().drain();
}

// Entering takes two passes: the whole subtree enters before the first node is told it is ready,
// so a ready handler finds its children already entered. On exit the last child goes first and the
// parent last.
TEST_F(EngineTest, EnterRunsParentFirstAndExitRunsInReverse) {
    TraceNode* a = TraceNode::create("a", &trace);
    a->addChild(TraceNode::create("a1", &trace));
    a->addChild(TraceNode::create("a2", &trace));
    scene->addChild(a);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:enter", "a1:enter", "a2:enter", "a:ready", "a1:ready",
                                               "a2:ready"}));
    trace.clear();
    a->removeFromParent();
    EXPECT_EQ(trace, (std::vector<std::string>{"a2:exit", "a1:exit", "a:exit"}));
    EXPECT_FALSE(a->isRunning());
}

TEST_F(EngineTest, RemoveWithCleanupStopsActionsTimersAndListeners) {
    Node* n = Node::create();
    scene->addChild(n);
    // Timer, action and listener belong to the child, while its parent is the one removed, so the
    // cleanup has to reach down the subtree.
    Node* child = Node::create();
    n->addChild(child);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, 0, "t");
    child->runAction(MoveBy::create(1, Vec2(100, 0)));
    auto* l = EventListenerKeyboard::create();
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, child);
    frames(1);
    EXPECT_EQ(ticks, 1);

    n->removeFromParent(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_FALSE(director().getEventDispatcher().hasListenersFor(child));
    // With interval 0 the timer fires once a frame, so a surviving one would bring ticks to 3.
    frames(2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(EngineTest, RemoveWithoutCleanupHoldsActionsUntilReAdded) {
    // The RefPtr keeps n alive while it is off stage, since each frame drains the pool.
    RefPtr<Node> n = Node::create();
    scene->addChild(n.get());
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Half of the one-second move: 30 of 60 units.
    frames(30);
    float x = n->getPositionX();
    EXPECT_NEAR(x, 30, 1e-3);
    n->removeFromParent(false);
    frames(30);  // off stage: nothing moves
    EXPECT_EQ(n->getPositionX(), x);
    scene->addChild(n.get());
    frames(30);
    // The held action carries on with its second half. The end point is compared exactly, without
    // a tolerance.
    EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(EngineTest, RemovedNodeLivesUntilTheEndOfTheFrame) {
    // A dialog that removes itself and then reads its own members, as a
    // button handler does when it closes the dialog and calls its listener.
    struct Dialog : Node {
        bool* dead = nullptr;
        int closedCount = 0;
        // Writes through dead unchecked, so the flag must be set before the dialog can be
        // destroyed.
        ~Dialog() override { *dead = true; }
        void closePress() {
            removeFromParent(true);
            ++closedCount;  // still valid
        }
    };
    bool dead = false;
    auto* d = createNode<Dialog>();
    d->dead = &dead;
    scene->addChild(d);
    // The cleanup drops the dialog's timers while one of them is running, so the scheduler must
    // cope with losing a timer during its own call.
    d->scheduleOnce([d](float) { d->closePress(); }, 0, "close");
    frames(1);  // the timer fires, the pool drains at the frame's end
    EXPECT_TRUE(dead);

    bool dead2 = false;
    auto* d2 = createNode<Dialog>();
    d2->dead = &dead2;
    scene->addChild(d2);
    // Called outside a frame, so no drain has happened when dead2 is first checked.
    d2->closePress();
    EXPECT_FALSE(dead2);
    EXPECT_EQ(d2->closedCount, 1);
    frames(1);
    EXPECT_TRUE(dead2);
}

TEST_F(EngineTest, TreeMayChangeInsideEnterAndExitCallbacks) {
    // On entering, a node removes its next sibling and adds a new child.
    struct Rearranger : Node {
        std::vector<std::string>* trace = nullptr;
        Node* victim = nullptr;
        void onEnter() override {
            // The sibling leaves while the holder is still bringing its children on stage, so that
            // walk must not go on to enter it.
            if (victim) victim->removeFromParent();
            auto* late = TraceNode::create("late", trace);
            // Added while its own parent is entering: either the insertion or the parent's walk
            // may enter it, but not both.
            addChild(late);
        }
    };
    RefPtr<Node> holder = Node::create();
    auto* r = createNode<Rearranger>();
    r->trace = &trace;
    TraceNode* victim = TraceNode::create("victim", &trace);
    holder->addChild(r);
    holder->addChild(victim);
    r->victim = victim;
    // The tree is complete before it joins the scene, so one call sets off the whole chain of
    // callbacks.
    scene->addChild(holder.get());
    // The victim never entered; "late" entered once and finished once.
    EXPECT_EQ(trace, (std::vector<std::string>{"late:enter", "late:ready"}));
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(r->getChildrenCount(), 1u);
}

TEST_F(EngineTest, DestroyedNodeLeavesNoTimersOrActions) {
    bool dead = false;
    {
        RefPtr<DeathProbe> p = DeathProbe::create(&dead);
        p->schedule([](float) {}, 0.5f, "x");
        p->runAction(MoveBy::create(1, Vec2(1, 1)));
        // Drops the pool's reference and leaves p as the only owner, so the end of the block
        // destroys the node. A timer or action that kept a reference to it would leave dead false.
        AutoreleasePool::current().drain();
    }
    EXPECT_TRUE(dead);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, MisuseIsRefusedWithALogLineInEveryBuild) {
    testing_support::LogCapture logs;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(child);
    b->addChild(child);  // already has a parent
    a->addChild(a);
    a->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    // One line for each refusal: a child that has a parent, a node added to itself, and null.
    EXPECT_EQ(logs.count("NODE: addChild refused"), 3u);

    Action* move = MoveBy::create(1, Vec2(1, 0));
    a->runAction(move);
    b->runAction(move);  // one action, one node
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), a);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    // The null inner action yields a null action here, and runAction is the call that refuses it
    // and logs.
    b->runAction(RepeatForever::create(nullptr));
    EXPECT_TRUE(logs.contains("NODE: runAction refused: action is null"));
    frames(1);
}
