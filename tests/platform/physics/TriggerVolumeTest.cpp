/*
 * Checks how a TriggerVolume turns its local sphere or box into a world shape, and where its
 * listener points after cloning. The first test runs a table of parent and child transforms
 * through worldShape. The second hangs one volume per kind of listener on a template's child,
 * instantiates the template, and pairs the copied volumes with the originals by position, so the
 * order in which components are added matters.
 */
#include <gtest/gtest.h>

#include "platform/physics/TriggerListener.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Scene.h"

using namespace pel;

namespace {

void expectVecNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A component and a listener in one, so cloning its node makes a new object the listener pointer
// can move to.
struct Catcher : ClonableComponent<Catcher>, TriggerListener {};
// Not clonable: left off clones.
struct Fixed : Component, TriggerListener {};
// Not a component, so a clone has no counterpart to offer and keeps the pointer.
struct Plain : TriggerListener {};

}  // namespace

TEST(TriggerVolume, WorldShapeFollowsNodePositionRotationAndLossyScale) {
    struct Case {
        const char* name;
        Vec3 parentPos, parentEuler, parentScale, childScale;
        TriggerShape shape;
        Vec3 localCenter;
        Vec3 center;
        float radius;      // sphere
        Vec3 halfExtents;  // box, along its own axes
        Vec3 xAxis;        // box
    };
    // Both shapes start at 0.5. First row: 0.5 * |-3| gives radius 1.5, and (1, 2, 3) + (2 * 1, -3
    // * 1, 0) gives centre (3, -1, 3). Box row: the two scales multiply to (2, 1, 4), so the half
    // extents are (1, 0.5, 2).
    const Case cases[] = {
        // Largest absolute scale axis wins, negative scale included.
        {"sphere, mirrored scale",
         {1, 2, 3},
         {0, 0, 0},
         {2, -3, 1},
         {1, 1, 1},
         TriggerShape::Sphere,
         {1, 1, 0},
         {3, -1, 3},
         1.5f,
         {},
         {}},
        // Yaw 90 turns local +x into world -z; the offset is scaled before it is turned.
        {"sphere, offset turned",
         {0, 0, 0},
         {0, 90, 0},
         {2, 2, 2},
         {1, 1, 0.5f},
         TriggerShape::Sphere,
         {1, 0, 0},
         {0, 0, -2},
         1.f,
         {},
         {}},
        {"box, turned and stretched",
         {5, 0, 0},
         {0, 90, 0},
         {1, 1, 4},
         {2, 1, 1},
         TriggerShape::Box,
         {0, 0, 0},
         {5, 0, 0},
         0.f,
         {1, 0.5f, 2},
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        SceneNode& parent = scene.createNode("parent");
        parent.setLocalPosition(c.parentPos);
        parent.setLocalEulerAngles(c.parentEuler);
        parent.setLocalScale(c.parentScale);
        // The child has no offset or turn of its own, so apart from scale its placement comes from
        // the parent alone.
        SceneNode& child = scene.createNode("child", &parent);
        child.setLocalScale(c.childScale);
        auto& v = child.addComponent<TriggerVolume>();
        if (c.shape == TriggerShape::Sphere)
            v.setSphere(0.5f, c.localCenter);
        else
            v.setBox({0.5f, 0.5f, 0.5f}, c.localCenter);
        const WorldShape s = v.worldShape();
        EXPECT_EQ(s.kind, c.shape);
        expectVecNear(s.center, c.center);
        if (c.shape == TriggerShape::Sphere) {
            EXPECT_NEAR(s.radius, c.radius, 1e-4f);
            // A sphere's bounds reach one radius along each world axis, whatever the turn.
            expectVecNear(s.boundsMax - s.center, Vec3(c.radius));
        } else {
            expectVecNear(s.halfExtents, c.halfExtents);
            // The axis stays unit length; the stretch shows only in halfExtents.
            expectVecNear(s.axes[0], c.xAxis);
        }
    }
}

TEST(TriggerVolume, CloneMovesListenersInsideTheSubtreeToTheirCopies) {
    Scene scene;
    Plain shared;
    SceneNode& outside = scene.createNode("manager");
    auto& outsideCatcher = outside.addComponent<Catcher>();

    SceneNode& tpl = scene.createNode("tpl");
    // Comes first so that secondCatcher has rank 1: picking the first Catcher by type would fail.
    tpl.addComponent<Catcher>();
    auto& secondCatcher = tpl.addComponent<Catcher>();
    auto& fixed = tpl.addComponent<Fixed>();
    SceneNode& child = scene.createNode("child", &tpl);
    auto& childCatcher = child.addComponent<Catcher>();

    struct Case {
        const char* name;
        TriggerListener* listener;
        const char* copyNode;  // path below the copy whose listener the copy should use; "" for the copy itself
        int rank;              // which Catcher on that node, -1 when the copy keeps `listener`
    };
    const Case cases[] = {
        {"second of two on the same node", &secondCatcher, "", 1},
        {"on a child", &childCatcher, "child", 0},
        {"outside the template", &outsideCatcher, nullptr, -1},
        {"not a component", &shared, nullptr, -1},
    };
    std::vector<TriggerVolume*> volumes;
    for (const Case& c : cases) {
        auto& v = child.addComponent<TriggerVolume>();
        v.listener = c.listener;
        volumes.push_back(&v);
    }
    auto& orphan = child.addComponent<TriggerVolume>();
    // Added last, so its copy is copies.back().
    orphan.listener = &fixed;

    SceneNode& copy = scene.instantiate(tpl);
    std::vector<TriggerVolume*> copies;
    for (const auto& comp : copy.find("child")->components())
        if (auto* v = dynamic_cast<TriggerVolume*>(comp.get())) copies.push_back(v);
    // One extra for the orphan; the indexing below relies on this count.
    ASSERT_EQ(copies.size(), volumes.size() + 1);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // These rows have a null copyNode, so they must leave before it is dereferenced.
        if (c.rank < 0) {
            EXPECT_EQ(copies[i]->listener, c.listener);
            continue;
        }
        const SceneNode* on = *c.copyNode ? copy.findPath(c.copyNode) : &copy;
        // Held as TriggerListener pointers to match the listener field; rank counts Catchers only
        // and skips other components.
        std::vector<TriggerListener*> catchers;
        for (const auto& comp : on->components())
            if (auto* k = dynamic_cast<Catcher*>(comp.get())) catchers.push_back(k);
        ASSERT_LT(c.rank, static_cast<int>(catchers.size()));
        EXPECT_EQ(copies[i]->listener, catchers[c.rank]);
        EXPECT_EQ(volumes[i]->listener, c.listener);  // the template keeps its own
    }
    // Its listener did not come along, and the template's must not be borrowed.
    EXPECT_EQ(copies.back()->listener, nullptr);
}
