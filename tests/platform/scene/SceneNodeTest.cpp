#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/base/Checks.h"
#include "platform/scene/Scene.h"

using namespace pel;

namespace {

void expectVecNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Tagged : ClonableComponent<Tagged> {
    int value = 0;
    SceneNode* partner = nullptr;  // a node inside the same template
    int* destroyed = nullptr;
    void onCloned(const CloneMap& map) override { partner = map.map(partner); }
    void onDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

// Destroys another node when its own goes.
struct Destroyer : ClonableComponent<Destroyer> {
    SceneNode* victim = nullptr;
    void onDestroy() override {
        if (victim) victim->destroy();
    }
};

}  // namespace

TEST(Euler, RoundTripsAndReadsBackInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    for (const Case& c :
         {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}}, Case{{0, 370, 0}, {0, 10, 0}},
          Case{{45, 0, 0}, {45, 0, 0}}, Case{{0, 0, 720}, {0, 0, 0}}, Case{{89, 179, 5}, {89, 179, 5}}}) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vec3 e = eulerFromQuat(quatFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
            const float d = std::fmod(std::abs(e[i] - c.out[i]), 360.f);
            EXPECT_LT(std::min(d, 360.f - d), 1e-2f);
        }
    }
}

TEST(Euler, AppliesZThenXThenY) {
    // z 90 turns +x into +y; then x 90 turns +y into +z; then y 90 turns +z into +x.
    expectVecNear(quatFromEuler({90, 90, 90}) * Vec3(1, 0, 0), {1, 0, 0});
    expectVecNear(quatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    // Positive x pitches the view (+z) down.
    EXPECT_LT((quatFromEuler({30, 0, 0}) * Vec3(0, 0, 1)).y, 0.f);
    // Positive y turns +z towards +x (left-handed, seen from above: clockwise).
    expectVecNear(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
}

TEST(SceneNode, WorldPlacementFollowsParentChain) {
    Scene scene;
    SceneNode& a = scene.createNode("a");
    SceneNode& b = scene.createNode("b", &a);
    a.setLocalPosition({10, 0, 0});
    a.setLocalEulerAngles({0, 90, 0});
    a.setLocalScale({2, 2, 2});
    b.setLocalPosition({0, 0, 1});
    expectVecNear(b.position(), {12, 0, 0});
    expectVecNear(b.lossyScale(), {2, 2, 2});
    expectVecNear(b.eulerAngles(), {0, 90, 0});
    // Changing the parent after a read must invalidate the child's cache.
    a.setLocalPosition({0, 5, 0});
    expectVecNear(b.position(), {2, 5, 0});
    b.setPosition({0, 0, 0});
    expectVecNear(b.localPosition(), {0, -2.5f, 0});
    expectVecNear(b.position(), {0, 0, 0});
}

TEST(SceneNode, ReparentKeepsOrResetsWorldPlacement) {
    Scene scene;
    SceneNode& p1 = scene.createNode("p1");
    SceneNode& p2 = scene.createNode("p2");
    p1.setLocalPosition({1, 2, 3});
    p2.setLocalPosition({-5, 0, 0});
    p2.setLocalEulerAngles({0, 0, 90});
    p2.setLocalScale({0.5f, 0.5f, 0.5f});
    SceneNode& n = scene.createNode("n", &p1);
    n.setLocalPosition({1, 0, 0});
    const Vec3 world = n.position();
    n.setParent(&p2, true);
    expectVecNear(n.position(), world);
    EXPECT_EQ(n.parent(), &p2);
    EXPECT_EQ(p1.childCount(), 0);
    n.setParent(&p1, false);
    expectVecNear(n.localPosition(), n.localPosition());
    expectVecNear(n.position(), p1.transformPoint(n.localPosition()));
    // A node cannot become its own descendant's child.
    p1.setParent(&n);
    EXPECT_EQ(p1.parent(), &scene.root());
}

// The cached world placement against one composed from scratch, over random edits, reads and
// moves in a small forest: the cache skips walks it believes needless, and this is where a wrong
// belief would show.
TEST(SceneNode, CachedWorldPlacementMatchesAFreshComposition) {
    Scene scene;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-2.f, 2.f);
    std::uniform_int_distribution<int> op(0, 5);
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < 40; ++i) {
        SceneNode* parent = nodes.empty() || i % 7 == 0 ? nullptr : nodes[rng() % nodes.size()];
        nodes.push_back(&scene.createNode("n", parent));
    }
    auto composed = [](const SceneNode& n) {
        Vec3 p = n.localPosition();
        for (const SceneNode* a = n.parent(); a; a = a->parent())
            p = a->localPosition() + a->localRotation() * (a->localScale() * p);
        return p;
    };
    for (int round = 0; round < 3000; ++round) {
        SceneNode& n = *nodes[rng() % nodes.size()];
        const int o = op(rng);
        switch (o) {
        case 0: n.setLocalPosition({u(rng), u(rng), u(rng)}); break;
        case 1: n.setLocalEulerAngles({u(rng) * 90.f, u(rng) * 90.f, u(rng) * 90.f}); break;
        case 2: n.setLocalScale(Vec3(1.f + 0.2f * u(rng))); break;
        // Moves keep local placements: keeping world ones compounds scales until floats give out.
        case 3: n.setParent(nodes[rng() % nodes.size()], false); break;
        case 4: {
            std::vector<SceneNode*> some{nodes[rng() % nodes.size()], nodes[rng() % nodes.size()]};
            n.adoptAll(some, false);
            break;
        }
        default: break;  // a read only
        }
        const SceneNode& probe = *nodes[rng() % nodes.size()];
        const Vec3 expected = composed(probe);
        ASSERT_NEAR(glm::length(probe.position() - expected), 0.f, 1e-3f * (1.f + glm::length(expected)))
            << "round " << round << " op " << o;
    }
}

TEST(SceneNode, AdoptAllMatchesOneMoveAtATime) {
    Scene scene;
    SceneNode& from = scene.createNode("from");
    SceneNode& other = scene.createNode("other");
    from.setLocalPosition({1, 2, 3});
    other.setLocalEulerAngles({0, 45, 0});
    SceneNode& to = scene.createNode("to");
    to.setLocalScale({2, 2, 2});
    to.setLocalEulerAngles({0, 0, 30});
    std::vector<SceneNode*> moving;
    std::vector<Vec3> world;
    for (int i = 0; i < 6; ++i) {
        SceneNode& n = scene.createNode(i % 2 ? "odd" : "even", i % 2 ? &other : &from);
        n.setLocalPosition({static_cast<float>(i), 0, 1});
        moving.push_back(&n);
        world.push_back(n.position());
    }
    SceneNode& stays = scene.createNode("stays", &from);
    moving.push_back(&to);  // never its own child: skipped
    to.adoptAll(moving);
    ASSERT_EQ(to.childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(to.child(i), moving[static_cast<std::size_t>(i)]);
        expectVecNear(moving[static_cast<std::size_t>(i)]->position(), world[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(from.childCount(), 1);
    EXPECT_EQ(from.child(0), &stays);
    EXPECT_EQ(other.childCount(), 0);
    EXPECT_EQ(to.parent(), &scene.root());
}

TEST(SceneNode, FindsChildrenByNameAndPath) {
    Scene scene;
    SceneNode& a = scene.createNode("a");
    SceneNode& b = scene.createNode("b", &a);
    SceneNode& c = scene.createNode("c", &b);
    scene.createNode("spine.001", &c);
    EXPECT_EQ(a.find("b"), &b);
    EXPECT_EQ(a.find("c"), nullptr);
    EXPECT_EQ(a.findPath("b/c"), &c);
    EXPECT_EQ(a.findPath("b/c/spine.001"), c.find("spine.001"));
    EXPECT_EQ(a.findPath("b/x/c"), nullptr);
    EXPECT_EQ(a.findPath("b/"), &b);
    EXPECT_EQ(a.findPath(""), &a);
}

TEST(SceneNode, ActiveInHierarchyNeedsEveryAncestor) {
    Scene scene;
    SceneNode& a = scene.createNode("a");
    SceneNode& b = scene.createNode("b", &a);
    EXPECT_TRUE(b.activeInHierarchy());
    a.setActive(false);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    a.setActive(true);
    b.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_TRUE(a.activeInHierarchy());
}

TEST(SceneNode, LookAtPointsForwardAtTarget) {
    Scene scene;
    SceneNode& n = scene.createNode("n");
    n.setLocalPosition({1, 1, 1});
    for (const Vec3 target : {Vec3(5, 1, 1), Vec3(1, 1, -7), Vec3(3, 4, 5), Vec3(1, 9, 1)}) {
        n.lookAt(target);
        expectVecNear(n.forward(), glm::normalize(target - n.position()));
    }
}

TEST(Scene, CloneCopiesSubtreeComponentsAndRemapsInnerReferences) {
    Scene scene;
    SceneNode& tpl = scene.createNode("tpl");
    tpl.setActive(false);
    SceneNode& inner = scene.createNode("inner", &tpl);
    inner.setLocalPosition({0, 3, 0});
    SceneNode& outside = scene.createNode("outside");
    auto& t1 = tpl.addComponent<Tagged>();
    t1.value = 7;
    t1.partner = &inner;
    auto& t2 = inner.addComponent<Tagged>();
    t2.partner = &outside;

    SceneNode& parent = scene.createNode("parent");
    SceneNode& copy = scene.instantiate(tpl, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_FALSE(copy.activeSelf());
    SceneNode* copyInner = copy.find("inner");
    ASSERT_NE(copyInner, nullptr);
    EXPECT_NE(copyInner, &inner);
    EXPECT_FLOAT_EQ(copyInner->localPosition().y, 3.f);
    auto* c1 = copy.getComponent<Tagged>();
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->value, 7);
    EXPECT_EQ(&c1->node(), &copy);
    EXPECT_EQ(c1->partner, copyInner);
    EXPECT_EQ(copyInner->getComponent<Tagged>()->partner, &outside);
    EXPECT_EQ(parent.getComponentInChildren<Tagged>(), c1);
}

TEST(Scene, DestructionWaitsForTheEndOfTheFrame) {
    Scene scene;
    int destroyed = 0;
    std::vector<std::string> told;
    scene.addDestroyListener([&](SceneNode& n) { told.push_back(n.name()); });
    SceneNode& a = scene.createNode("a");
    SceneNode& b = scene.createNode("b", &a);
    b.addComponent<Tagged>().destroyed = &destroyed;
    SceneNode& keep = scene.createNode("keep");
    const auto before = scene.liveNodeCount();

    b.destroy();
    a.destroy();
    a.destroy();
    EXPECT_EQ(a.find("b"), &b);  // still there during the frame
    EXPECT_EQ(destroyed, 0);
    scene.flushDestroyed();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.liveNodeCount(), before - 2);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(scene.root().find("a"), nullptr);
    EXPECT_EQ(scene.root().find("keep"), &keep);

    // Freed nodes are reused without leftovers.
    SceneNode& fresh = scene.createNode("fresh");
    EXPECT_EQ(fresh.childCount(), 0);
    EXPECT_EQ(fresh.getComponent<Tagged>(), nullptr);
    EXPECT_TRUE(fresh.activeSelf());
    EXPECT_FALSE(fresh.isDestroyPending());
}

// A pooled node that once held a long child or component list gives its buffer back when it is
// freed: a node taken from the pool later (as a leaf, mostly) would otherwise carry the largest list
// its slot ever held, and a long session's memory would grow with every level.
TEST(Scene, AFreedNodeKeepsNoGrownListForItsNextUse) {
    Scene scene;
    SceneNode& wide = scene.createNode("wide");
    for (int i = 0; i < 1000; ++i) scene.createNode("leaf", &wide);
    for (int i = 0; i < 40; ++i) wide.addComponent<Tagged>();
    ASSERT_GT(wide.children().capacity(), 1000u);
    wide.destroy();
    scene.flushDestroyed();

    std::vector<SceneNode*> reused;
    for (int i = 0; i < 1001; ++i) reused.push_back(&scene.createNode("again"));
    std::size_t widestChildren = 0, widestComponents = 0;
    for (const SceneNode* n : reused) {
        widestChildren = std::max(widestChildren, n->children().capacity());
        widestComponents = std::max(widestComponents, n->components().capacity());
    }
    EXPECT_EQ(widestChildren, 1u);
    EXPECT_EQ(widestComponents, 1u);
}

TEST(Scene, DestroyCalledFromOnDestroyIsCarriedOutInTheSameFlush) {
    Scene scene;
    struct Chain : Component {
        SceneNode* next = nullptr;
        void onDestroy() override {
            if (next) next->destroy();
        }
    };
    SceneNode& a = scene.createNode("a");
    SceneNode& b = scene.createNode("b");
    a.addComponent<Chain>().next = &b;
    a.destroy();
    scene.flushDestroyed();
    EXPECT_EQ(scene.root().childCount(), 0);
    EXPECT_FALSE(scene.hasPendingDestroys());
}

// A sibling destroyed from an onDestroy while their parent is going anyway is freed with the parent
// and must not be freed a second time in the next pass, nor take a node handed out meanwhile.
TEST(Scene, ANodeDestroyedWhileItsSubtreeGoesIsFreedOnce) {
    Scene scene;
    SceneNode& parent = scene.createNode("parent");
    SceneNode& first = scene.createNode("first", &parent);
    SceneNode& second = scene.createNode("second", &parent);
    scene.createNode("grandchild", &second);
    first.addComponent<Destroyer>().victim = &second;
    const std::size_t before = scene.liveNodeCount();
    parent.destroy();
    scene.flushDestroyed();
    EXPECT_EQ(scene.liveNodeCount(), before - 4);
    SceneNode& a = scene.createNode("a");
    SceneNode& b = scene.createNode("b");
    SceneNode& c = scene.createNode("c");
    EXPECT_NE(&a, &b);
    EXPECT_NE(&b, &c);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(scene.liveNodeCount(), before - 1);
}

// A child that destroys its own node while its parent goes queues a slot that is freed at once;
// a later onDestroy in the same flush takes that slot back for a new node and destroys it too.
// The slot is queued twice, and only the second entry names a live node.
TEST(Scene, ASlotQueuedAgainAfterReuseIsFreedOnce) {
    struct DestroysOwnNode : Component {
        void onDestroy() override { node().destroy(); }
    };
    struct SpawnsAndDestroys : Component {
        void onDestroy() override { node().scene().createNode("spawned").destroy(); }
    };
    Scene scene;
    SceneNode& keep = scene.createNode("keep");
    SceneNode& parent = scene.createNode("parent");
    SceneNode& selfish = scene.createNode("selfish", &parent);
    scene.createNode("spawner", &parent).addComponent<SpawnsAndDestroys>();
    selfish.addComponent<DestroysOwnNode>();
    const std::size_t before = scene.liveNodeCount();

    parent.destroy();
    scene.flushDestroyed();
    EXPECT_EQ(scene.liveNodeCount(), before - 3);
    ASSERT_EQ(scene.root().childCount(), 1);
    EXPECT_EQ(scene.root().child(0), &keep);

    // The pool holds each freed slot once: fresh nodes are distinct and the count stays true.
    std::vector<SceneNode*> fresh;
    for (int i = 0; i < 4; ++i) fresh.push_back(&scene.createNode("fresh"));
    for (std::size_t i = 0; i < fresh.size(); ++i)
        for (std::size_t j = i + 1; j < fresh.size(); ++j) EXPECT_NE(fresh[i], fresh[j]);
    EXPECT_NE(fresh[0], &scene.root());
    EXPECT_EQ(scene.liveNodeCount(), before + 1);
    EXPECT_EQ(scene.root().childCount(), 5);
}

#if PEL_ASAN
// The sanitizer build keeps the node pool and the component pool running and poisons what they
// take back: a pointer kept past the end of the frame is caught on its first use.
TEST(SceneDeathTest, UseOfAFreedNodeOrComponentIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Scene scene;
            SceneNode& n = scene.createNode("gone");
            n.destroy();
            scene.flushDestroyed();
            volatile int count = n.childCount();
            (void)count;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            Scene scene;
            SceneNode& n = scene.createNode("gone");
            Tagged& t = n.addComponent<Tagged>();
            n.destroy();
            scene.flushDestroyed();
            volatile int value = t.value;
            (void)value;
        },
        "use-after-poison");
}
#endif
