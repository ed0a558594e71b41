/*
 * Tests how PhysicsWorld finds overlaps between trigger volumes, reports them to listeners and
 * answers ray casts. A test places spheres and boxes in a scene, moves or switches them, calls
 * step() and compares the logged events, including their order, or the stored pairs with what the
 * geometry demands. Moves and switches show at the next step, while a freed node drops its pairs
 * at once and a ray cast reads the scene as it stands. The last test checks the pairs against a
 * plain comparison of all shapes over many random changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/Intersect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerListener.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"

using namespace pel;

namespace {

using Log = std::vector<std::string>;

// Logs "enter <self> <other>" by node names; `onEnter` runs after logging, to change the scene.
struct Recorder : TriggerListener {
    explicit Recorder(Log& target) : log(target) {}
    Log& log;
    // Runs in the middle of dispatch, so whatever it does to the scene happens while later events
    // of the same step are still to be delivered.
    std::function<void(TriggerVolume& self, TriggerVolume& other)> onEnter;

    void onTriggerEnter(TriggerVolume& self, TriggerVolume& other) override {
        log.push_back("enter " + self.node().name() + " " + other.node().name());
        if (onEnter) onEnter(self, other);
    }
    void onTriggerExit(TriggerVolume& self, TriggerVolume& other) override {
        log.push_back("exit " + self.node().name() + " " + other.node().name());
    }
};

// What a game component beside a volume would be: logs under its own node's name.
struct Catch : ClonableComponent<Catch>, TriggerListener {
    // Held as a pointer so that a clone takes over the template's value and writes to the same
    // log. It must be set before the first event, as it is used without a check.
    Log* log = nullptr;
    void onTriggerEnter(TriggerVolume&, TriggerVolume& other) override {
        log->push_back(node().name() + " caught " + other.node().name());
    }
};

// Member order matters: world is built from scene and recorder from log, so each must come after
// what it refers to. On destruction the world therefore goes before the scene.
struct Rig {
    Scene scene;
    PhysicsWorld world{scene};
    Log log;
    Recorder recorder{log};

    // The position is local, so under a parent it is moved, turned and scaled with that parent.
    // Each volume reports to the shared recorder, which is why one overlap gives two log lines,
    // one from each side.
    TriggerVolume& sphere(const std::string& name, Vec3 pos, float radius, SceneNode* parent = nullptr) {
        SceneNode& n = scene.createNode(name, parent);
        n.setLocalPosition(pos);
        auto& v = n.addComponent<TriggerVolume>();
        v.setSphere(radius);
        v.listener = &recorder;
        return v;
    }
    // `half` holds half extents: {1, 1, 1} is a box two units wide. The angles are in degrees and
    // add to any turn of the parent.
    TriggerVolume& box(const std::string& name, Vec3 pos, Vec3 half, Vec3 euler = Vec3(0.f),
                       SceneNode* parent = nullptr) {
        SceneNode& n = scene.createNode(name, parent);
        n.setLocalPosition(pos);
        n.setLocalEulerAngles(euler);
        auto& v = n.addComponent<TriggerVolume>();
        v.setBox(half);
        v.listener = &recorder;
        return v;
    }
    // The events of one step.
    Log step() {
        log.clear();
        world.step();
        return log;
    }
};

}  // namespace

TEST(PhysicsWorld, ReportsEnterAndExitToBothVolumesOnce) {
    Rig rig;
    auto& a = rig.sphere("a", {0, 0, 0}, 0.5f);
    auto& w = rig.sphere("w", {5, 0, 0}, 0.5f);
    EXPECT_EQ(rig.world.volumeCount(), 2u);
    EXPECT_EQ(rig.step(), Log{});

    // The radii add up to 1, so at 0.8 the spheres overlap and at 1.5 they are apart. Within a
    // pair the volume registered first, here a, is told first.
    w.node().setPosition({0.8f, 0, 0});
    EXPECT_EQ(rig.step(), (Log{"enter a w", "enter w a"}));
    EXPECT_EQ(rig.step(), Log{});
    EXPECT_TRUE(rig.world.isOverlapping(a, w));
    EXPECT_TRUE(rig.world.isOverlapping(w, a));
    // The pair is stored once, whichever way round it is asked for, although it produced two
    // events.
    EXPECT_EQ(rig.world.overlapCount(), 1u);

    w.node().setPosition({1.5f, 0, 0});
    EXPECT_EQ(rig.step(), (Log{"exit a w", "exit w a"}));
    EXPECT_EQ(rig.step(), Log{});
    EXPECT_FALSE(rig.world.isOverlapping(a, w));
    EXPECT_EQ(rig.world.overlapCount(), 0u);
}

TEST(PhysicsWorld, SwitchingOffEndsOverlapSilentlyAndSwitchingOnEntersAgain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(TriggerVolume& v, bool on);
    };
    const Case cases[] = {
        {"node active flag", [](TriggerVolume& v, bool on) { v.node().setActive(on); }},
        {"parent active flag", [](TriggerVolume& v, bool on) { v.node().parent()->setActive(on); }},
        {"volume enabled flag", [](TriggerVolume& v, bool on) { v.setEnabled(on); }},
        {"ray-cast only flag", [](TriggerVolume& v, bool on) { v.setRaycastOnly(!on); }},
    };
    const Log entered{"enter slot w", "enter w slot"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        SceneNode& frame = rig.scene.createNode("frame");
        // The extra parent gives the parent case a node to switch that does not carry w as well; w
        // stays active throughout.
        auto& slot = rig.sphere("slot", {0, 0, 0}, 0.5f, &frame);
        auto& w = rig.sphere("w", {0.5f, 0, 0}, 0.5f);

        // A slot opened under a worker that already stands in it.
        c.set(slot, false);
        EXPECT_EQ(rig.step(), Log{});
        c.set(slot, true);
        EXPECT_EQ(rig.step(), entered);

        // Switching off drops the pair without an exit event, so a listener that counts enters
        // against exits would not balance here. Switching on again gives a full enter even though
        // neither volume moved.
        c.set(slot, false);
        EXPECT_EQ(rig.step(), Log{});
        EXPECT_FALSE(rig.world.isOverlapping(slot, w));
        // Leaving while it is off is no exit either.
        w.node().setPosition({3, 0, 0});
        EXPECT_EQ(rig.step(), Log{});
        w.node().setPosition({0.5f, 0, 0});
        EXPECT_EQ(rig.step(), Log{});
        c.set(slot, true);
        EXPECT_EQ(rig.step(), entered);
        EXPECT_EQ(rig.world.overlapCount(), 1u);
    }
}

TEST(PhysicsWorld, TurnedBoxMeetsSphereOnlyNearItsCorner) {
    struct Case {
        Vec3 probe;
        bool overlap;
    };
    // 30 + 15 degrees through the parent chain: the box's corner points along +x at 1.4142.
    for (const Case& c : {Case{{1.45f, 0, 0}, true}, Case{{1.55f, 0, 0}, false}, Case{{1.05f, 0, 0.95f}, false},
                          Case{{0.75f, 0, 0.75f}, true}}) {
        SCOPED_TRACE(testing::Message() << c.probe.x << "," << c.probe.z);
        Rig rig;
        SceneNode& turntable = rig.scene.createNode("turntable");
        turntable.setLocalEulerAngles({0, 30, 0});
        auto& machine = rig.box("machine", {0, 0, 0}, {1, 1, 1}, {0, 15, 0}, &turntable);
        // Turned 45 degrees in all, the box covers |x| + |z| up to 1.4142. The probe at 1.45 is
        // 0.036 from the corner, within its radius of 0.1, and at 1.55 it is 0.136 away. The point
        // (1.05, 0.95) lies about 0.41 outside the slanted face, though it would touch an unturned
        // box; (0.75, 0.75) is only 0.06 outside.
        auto& probe = rig.sphere("probe", c.probe, 0.1f);
        rig.step();
        EXPECT_EQ(rig.world.isOverlapping(machine, probe), c.overlap);
    }
}

TEST(PhysicsWorld, ScaledParentsScaleTheirVolumes) {
    struct Case {
        const char* name;
        Vec3 parentScale;
        bool box;
        Vec3 probe;
        bool overlap;
    };
    const Case cases[] = {
        {"sphere radius 0.5 x3 reaches 1.5", {3, 3, 3}, false, {1.7f, 0, 0}, true},
        {"sphere stops at 1.5", {3, 3, 3}, false, {1.8f, 0, 0}, false},
        {"sphere takes the largest axis", {1, -3, 0.5f}, false, {1.7f, 0, 0}, true},
        {"box stretched along z", {1, 1, 4}, true, {0, 0, 2.2f}, true},
        {"box not stretched along x", {1, 1, 4}, true, {0.8f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        SceneNode& parent = rig.scene.createNode("parent");
        parent.setLocalScale(c.parentScale);
        auto& v = c.box ? rig.box("v", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {}, &parent)
                        : rig.sphere("v", {0, 0, 0}, 0.5f, &parent);
        // The probe adds 0.25 to the reach. A sphere of 0.5 scaled by 3 meets it up to 1.75, so
        // 1.7 hits and 1.8 misses; a scale of -3 counts by its size. The box reaches 2 + 0.25
        // along z, past 2.2, but only 0.5 + 0.25 along x, short of 0.8.
        auto& probe = rig.sphere("probe", c.probe, 0.25f);
        rig.step();
        EXPECT_EQ(rig.world.isOverlapping(v, probe), c.overlap);
    }
}

TEST(PhysicsWorld, RaycastReturnsNearestActiveVolumeAndFiltersByTag) {
    Rig rig;
    auto& near = rig.sphere("near", {0, 0, 5}, 0.5f);
    near.tag = "Piece";
    // Turned 45 degrees, so its corner faces the ray 1.4142 before its centre.
    auto& far = rig.box("far", {0, 0, 10}, {1, 1, 1}, {0, 45, 0});
    far.tag = "PicieGoldTag";
    const Ray ray{{0, 0, 0}, {0, 0, 2}};  // need not be unit length
    const float farDistance = 10.f - 1.41421f;

    // Reads the scene as it is: no step needed.
    auto hit = rig.world.raycast(ray, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, &near);
    // The distance is in world units, not in multiples of the direction: the sphere's front is at
    // 5 - 0.5 = 4.5, where a direction of length 2 left as it is would give 2.25.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);

    hit = rig.world.raycast(ray, 100.f, "PicieGoldTag");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, &far);
    EXPECT_NEAR(hit->distance, farDistance, 1e-4f);
    // Tags must match as a whole, so a mere prefix finds nothing. The next check stops the ray at
    // 4.4, just short of the sphere's front at 4.5.
    EXPECT_FALSE(rig.world.raycast(ray, 100.f, "Picie"));
    EXPECT_FALSE(rig.world.raycast(ray, 4.4f));

    struct Case {
        const char* name;
        void (*change)(TriggerVolume& near, TriggerVolume& far);
        const char* expected;  // node name of the hit, nullptr for none
    };
    const Case cases[] = {
        {"near disabled", [](TriggerVolume& n, TriggerVolume&) { n.setEnabled(false); }, "far"},
        {"near deactivated", [](TriggerVolume& n, TriggerVolume&) { n.node().setActive(false); }, "far"},
        {"near waiting for destruction", [](TriggerVolume& n, TriggerVolume&) { n.node().destroy(); }, "far"},
        {"both deactivated",
         [](TriggerVolume& n, TriggerVolume& f) {
             n.node().setActive(false);
             f.node().setActive(false);
         },
         nullptr},
        {"near ray-cast only", [](TriggerVolume& n, TriggerVolume&) { n.setRaycastOnly(true); }, "near"},
        {"near moved aside",
         [](TriggerVolume& n, TriggerVolume&) {
             // The centre is now 0.6 off the ray and the radius is 0.5, so the ray passes 0.1
             // below the sphere.
             n.node().setPosition({0, 0.6f, 5});
         },
         "far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps one change from leaking into the next, and leaves the
        // outer near and far as they were for the check after the loop.
        Rig r;
        auto& n = r.sphere("near", {0, 0, 5}, 0.5f);
        auto& f = r.box("far", {0, 0, 10}, {1, 1, 1}, {0, 45, 0});
        c.change(n, f);
        const auto h = r.world.raycast(ray, 100.f);
        ASSERT_EQ(h.has_value(), c.expected != nullptr);
        if (h) {
            EXPECT_EQ(h->volume->node().name(), c.expected);
        }
    }

    // Starting inside a volume hits it at once.
    hit = rig.world.raycast(Ray{{0, 0.2f, 5}, {0, 0, 1}}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, &near);
    // The start is 0.2 from the centre, inside the radius of 0.5, so the hit is reported at the
    // ray's own origin and not at the surface where the ray leaves the sphere.
    EXPECT_EQ(hit->distance, 0.f);
    EXPECT_EQ(hit->point, Vec3(0, 0.2f, 5));
}

TEST(PhysicsWorld, ScreenRayFromCameraHitsTheVolumeUnderThatPoint) {
    Rig rig;
    SceneNode& eye = rig.scene.createNode("camera");
    eye.setLocalPosition({0, 10, 0});
    eye.setLocalEulerAngles({90, 0, 0});  // looking straight down
    auto& cam = eye.addComponent<Camera>();
    auto& below = rig.sphere("below", {0, 0, 0}, 0.5f);
    below.tag = "PicieGoldTag";
    auto& aside = rig.box("aside", {3, 0, 1}, {0.5f, 0.5f, 0.5f});

    auto hit = rig.world.raycastFromScreen(cam, cam.screenSize() * 0.5f, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, &below);
    // Counted from the near plane, 0.3 below the camera, to the top of the sphere.
    EXPECT_NEAR(hit->distance, 10.f - cam.nearClip - 0.5f, 1e-3f);
    EXPECT_TRUE(rig.world.raycastFromScreen(cam, cam.screenSize() * 0.5f, 100.f, "PicieGoldTag"));
    EXPECT_FALSE(rig.world.raycastFromScreen(cam, cam.screenSize() * 0.5f, 100.f, "Other"));

    // Projects the middle of the box's top face to the screen and casts back through that pixel,
    // so both camera conversions have to agree. The screen corner tested last looks past both
    // volumes.
    const Vec3 onAside = cam.worldToScreenPoint({3, 0.5f, 1});
    hit = rig.world.raycastFromScreen(cam, {onAside.x, onAside.y}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, &aside);
    EXPECT_FALSE(rig.world.raycastFromScreen(cam, {0, 0}, 100.f));
}

TEST(PhysicsWorld, ListenerChangingTheSceneDuringDispatchStaysSafe) {
    // Both pieces registered before the worker: the p1 pair is dispatched first, and the worker's
    // listener acts on "enter w p1" before the p2 pair is delivered.
    const Log all{"enter p1 w", "enter w p1", "enter p2 w", "enter w p2"};
    const Log p1Only{"enter p1 w", "enter w p1"};
    struct Case {
        const char* name;
        void (*act)(Rig& rig, TriggerVolume& w, TriggerVolume& p2);
        // `during` is what the step containing the change logs, and `next` what the step after it
        // logs. A third step must be silent in every case.
        Log during, next;
        std::size_t overlapsAfter, volumesAfter;
    };
    const Case cases[] = {
        {"destroy the other, freed at once",
         [](Rig& rig, TriggerVolume&, TriggerVolume& p2) {
             // Freeing p2 inside the dispatch removes its volume before its pair is delivered, so
             // both of that pair's events are dropped, including the one meant for w.
             p2.node().destroy();
             rig.scene.flushDestroyed();
         },
         p1Only,
         {},
         1,
         2},
        // Still there when its turn comes: the contact happened. It then ends silently.
        {"destroy the other, freed at frame end",
         [](Rig&, TriggerVolume&, TriggerVolume& p2) { p2.node().destroy(); },
         all,
         {},
         1,
         2},
        {"deactivate the other",
         [](Rig&, TriggerVolume&, TriggerVolume& p2) { p2.node().setActive(false); },
         all,
         {},
         1,
         3},
        {"destroy itself",
         [](Rig& rig, TriggerVolume& w, TriggerVolume&) {
             w.node().destroy();
             rig.scene.flushDestroyed();
         },
         p1Only,
         {},
         0,
         2},
        {"step again from inside", [](Rig& rig, TriggerVolume&, TriggerVolume&) { rig.world.step(); }, all, {}, 2, 3},
        {"walk away",
         [](Rig&, TriggerVolume& w, TriggerVolume&) {
             // The pairs of a step are settled before its events go out, so p2 is still reported
             // although w has already left. The following step sees w at 9 and logs ordinary
             // exits.
             w.node().setPosition({9, 0, 0});
         },
         all,
         {"exit p1 w", "exit w p1", "exit p2 w", "exit w p2"},
         0,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Each piece is 0.5 from w and the radii add up to 0.6, so both touch it. The pieces are 1
        // apart with radii adding up to 0.8, so they form no pair with each other.
        rig.sphere("p1", {-0.5f, 0, 0}, 0.4f);
        auto& p2 = rig.sphere("p2", {0.5f, 0, 0}, 0.4f);
        rig.sphere("w", {0, 0, 0}, 0.2f);
        rig.recorder.onEnter = [&rig, &p2, act = c.act](TriggerVolume& self, TriggerVolume& other) {
            // The filter makes the change happen once, at a known point of the dispatch. The
            // nested case calls world.step() and not Rig::step(), which would clear the log being
            // filled; each event must still appear only once.
            if (self.node().name() == "w" && other.node().name() == "p1") act(rig, self, p2);
        };
        EXPECT_EQ(rig.step(), c.during);
        // The callback holds a reference to p2, which some cases have freed by now, so it must not
        // run again.
        rig.recorder.onEnter = nullptr;
        EXPECT_EQ(rig.step(), c.next);
        // Frees nodes that were only marked by destroy(), so the volume count can be checked. A
        // deactivated volume stays registered: that case keeps 3 volumes but only 1 overlap.
        rig.scene.flushDestroyed();
        EXPECT_EQ(rig.step(), Log{});
        EXPECT_EQ(rig.world.overlapCount(), c.overlapsAfter);
        EXPECT_EQ(rig.world.volumeCount(), c.volumesAfter);
    }
}

TEST(PhysicsWorld, FreedNodesDropTheirVolumesWithoutEvents) {
    Rig rig;
    SceneNode& pile = rig.scene.createNode("pile");
    rig.sphere("a", {0, 0, 0}, 0.5f, &pile);
    rig.sphere("b", {0.2f, 0, 0}, 0.5f, rig.scene.root().find("pile"));
    auto& c = rig.sphere("c", {5, 0, 0}, 0.5f);
    auto& w = rig.sphere("w", {0.3f, 0, 0}, 0.5f);
    auto& v = rig.sphere("v", {5.2f, 0, 0}, 0.5f);
    // Each of the four pairs gives two events. The group around 0 and the pair around 5 are too
    // far apart to touch, so freeing the pile must leave c-v alone.
    EXPECT_EQ(rig.step().size(), 8u);  // a-b, a-w, b-w, c-v
    EXPECT_EQ(rig.world.overlapCount(), 4u);

    // Freed between steps, children with their parent: gone at once, nobody told.
    pile.destroy();
    rig.scene.flushDestroyed();
    EXPECT_EQ(rig.world.volumeCount(), 3u);
    EXPECT_EQ(rig.world.overlapCount(), 1u);
    EXPECT_EQ(rig.step(), Log{});
    // Moving where they were finds nothing left of them.
    w.node().setPosition({0.25f, 0, 0});
    EXPECT_EQ(rig.step(), Log{});
    EXPECT_EQ(rig.world.overlapCount(), 1u);

    // Waiting for the end of the frame already counts as gone.
    c.node().destroy();
    EXPECT_EQ(rig.step(), Log{});
    // The pair is gone after the step although c's node has not been freed yet; the volume itself
    // leaves the count with the flush below.
    EXPECT_EQ(rig.world.overlapCount(), 0u);
    rig.scene.flushDestroyed();
    EXPECT_EQ(rig.world.volumeCount(), 2u);

    // The freed slots are reused without inheriting pairs.
    rig.sphere("d", {5.2f, 0, 0}, 0.5f);
    EXPECT_EQ(rig.step(), (Log{"enter v d", "enter d v"}));
    EXPECT_FALSE(rig.world.isOverlapping(w, v));
}

TEST(PhysicsWorld, ClonedVolumesRegisterAndReportToTheirCopiedListeners) {
    Rig rig;
    SceneNode& tpl = rig.scene.createNode("tpl");
    // The inactive template still counts as a registered volume, but its zone takes no part in
    // overlaps. Otherwise w, placed next to it at 0.5, would meet it as well.
    tpl.setActive(false);
    auto& catcher = tpl.addComponent<Catch>();
    catcher.log = &rig.log;
    SceneNode& zone = rig.scene.createNode("zone", &tpl);
    auto& v = zone.addComponent<TriggerVolume>();
    v.setSphere(0.5f);
    // The listener points at a component on the zone's parent, inside the cloned tree. Each
    // clone's volume must end up with the Catch of its own tree; a pointer copied unchanged would
    // log "tpl caught w".
    v.listener = &catcher;
    EXPECT_EQ(rig.world.volumeCount(), 1u);

    SceneNode& c1 = rig.scene.instantiate(tpl);
    c1.setName("c1");
    c1.setActive(true);
    SceneNode& c2 = rig.scene.instantiate(tpl);
    c2.setName("c2");
    c2.setActive(true);
    c2.setLocalPosition({10, 0, 0});
    EXPECT_EQ(rig.world.volumeCount(), 3u);
    EXPECT_EQ(c1.find("zone")->getComponent<TriggerVolume>()->world(), &rig.world);

    auto& w = rig.sphere("w", {0.5f, 0, 0}, 0.5f);
    EXPECT_EQ(rig.step(), (Log{"c1 caught w", "enter w zone"}));
    w.node().setPosition({10.5f, 0, 0});
    // Exits come before enters within a step. Catch does not handle exits, so leaving c1 is logged
    // only from w's side.
    EXPECT_EQ(rig.step(), (Log{"exit w zone", "c2 caught w", "enter w zone"}));
}

TEST(PhysicsWorld, WalkerCrossingARowEntersAndExitsEachInTurn) {
    Rig rig;
    for (int i = 0; i < 4; ++i) rig.box("s" + std::to_string(i), {2.f * i, 0, 0}, {0.6f, 0.6f, 0.6f});
    auto& w = rig.sphere("w", {-1.25f, 0, 0}, 0.3f);
    // Touching within 0.9 of a box centre; 1.25 strides leave one box and reach the next in one step.
    Log all;
    // At x 2.5 the walker is still 0.5 from s1 and nothing is logged. At x 5 it is 1 away from
    // both s2 and s3, beyond 0.9, so that step has only exits and s3 is entered one step later.
    for (int i = 0; i <= 7; ++i) {
        w.node().setPosition({-1.25f + 1.25f * i, 0, 0});
        for (const std::string& e : rig.step()) all.push_back(e);
    }
    const Log expected{
        "enter s0 w", "enter w s0",                              // x 0
        "exit s0 w",  "exit w s0",  "enter s1 w", "enter w s1",  // x 1.25
        "exit s1 w",  "exit w s1",  "enter s2 w", "enter w s2",  // x 3.75
        "exit s2 w",  "exit w s2",                               // x 5
        "enter s3 w", "enter w s3",                              // x 6.25
        "exit s3 w",  "exit w s3",                               // x 7.5
    };
    EXPECT_EQ(all, expected);
}

TEST(PhysicsWorld, SameStepEventsFollowRegistrationOrderNotSlotOrPlace) {
    Rig rig;
    auto& gone = rig.sphere("gone", {50, 0, 0}, 0.5f);
    rig.sphere("c", {1.5f, 0, 0}, 0.5f);
    rig.sphere("a", {-1.5f, 0, 0}, 0.5f);
    gone.node().destroy();
    rig.scene.flushDestroyed();
    auto& w = rig.sphere("w", {20, 0, 0}, 2.f);  // takes the freed first slot
    rig.sphere("b", {0, 0, 1.5f}, 0.5f);
    EXPECT_EQ(rig.step(), Log{});
    w.node().setPosition({0, 0, 0});
    // In each pair the volume registered earlier speaks first, so w comes second to c and a but
    // ahead of b. The c pair precedes the a pair because c was registered first, although a lies
    // at the lower x.
    EXPECT_EQ(rig.step(), (Log{"enter c w", "enter w c", "enter a w", "enter w a", "enter w b", "enter b w"}));
}

TEST(PhysicsWorld, VolumesAddedDuringDispatchJoinOnTheNextStep) {
    Rig rig;
    rig.sphere("a", {0, 0, 0}, 0.5f);
    auto& w = rig.sphere("w", {0.5f, 0, 0}, 0.5f);
    bool added = false;
    rig.recorder.onEnter = [&](TriggerVolume& self, TriggerVolume&) {
        // Only w's own enter event adds the volume. Without the flag, "enter w late" in the next
        // step would add another one, and so on with every step.
        if (added || &self != &w) return;
        added = true;
        rig.sphere("late", w.node().position(), 0.5f);
    };
    EXPECT_EQ(rig.step(), (Log{"enter a w", "enter w a"}));
    // The new volume is registered at once, but its overlaps with a and w are found only by the
    // next step.
    EXPECT_EQ(rig.world.volumeCount(), 3u);
    EXPECT_EQ(rig.step(), (Log{"enter a late", "enter late a", "enter w late", "enter late w"}));
}

TEST(PhysicsWorld, WorldAndSceneMayBeDestroyedInEitherOrder) {
    {
        SCOPED_TRACE("world first");
        auto scene = std::make_unique<Scene>();
        // Created before the world exists, so the world has to find it by looking through the
        // scene; "late" below tests the other way in, being told of a new volume.
        auto& early = scene->createNode("early").addComponent<TriggerVolume>();
        auto world = std::make_unique<PhysicsWorld>(*scene);
        EXPECT_EQ(world->volumeCount(), 1u);  // found in the scene it was given
        EXPECT_EQ(early.world(), world.get());
        scene->createNode("late").addComponent<TriggerVolume>();
        world->step();
        EXPECT_EQ(world->overlapCount(), 1u);
        world.reset();
        EXPECT_EQ(early.world(), nullptr);
        // The scene's listeners must have gone quiet.
        scene->createNode("after").addComponent<TriggerVolume>();
        // With the world gone, adding a volume and freeing one must not call back into it. That is
        // why its destructor has to clear the volumes' world pointer and stop listening to the
        // scene.
        early.node().destroy();
        scene->flushDestroyed();
        scene.reset();
    }
    {
        SCOPED_TRACE("scene first");
        auto scene = std::make_unique<Scene>();
        auto world = std::make_unique<PhysicsWorld>(*scene);
        SceneNode& parent = scene->createNode("parent");
        parent.addComponent<TriggerVolume>();
        scene->createNode("child", &parent).addComponent<TriggerVolume>();
        world->step();
        EXPECT_EQ(world->overlapCount(), 1u);
        // Destroying the scene unregisters its volumes from the surviving world, parent and child
        // alike. The world must then still accept a step and a ray cast, and find nothing.
        scene.reset();
        EXPECT_EQ(world->volumeCount(), 0u);
        EXPECT_EQ(world->overlapCount(), 0u);
        world->step();
        EXPECT_FALSE(world->raycast(Ray{}, 100.f));
        world.reset();
    }
}

TEST(PhysicsWorld, OverlapsMatchBruteForceAcrossRandomMoves) {
    Rig rig;
    ASSERT_TRUE(rig.world.setCellSize(0.75f));
    // The fixed seed repeats the same moves on every run of a build, so a failure can be
    // reproduced from its step and pair numbers.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-5.f, 5.f), size(0.05f, 1.2f), angle(0.f, 360.f), unit(0.f, 1.f);
    std::vector<SceneNode*> parents{nullptr};
    // One even scale, one uneven, and one uneven with a mirrored axis, so turned boxes and spheres
    // are tested under each kind of parent.
    for (const Vec3 scale : {Vec3(2, 2, 2), Vec3(0.5f, 1.5f, 1), Vec3(1, -1, 3)}) {
        SceneNode& p = rig.scene.createNode("parent");
        p.setLocalPosition({pos(rng), pos(rng), pos(rng)});
        p.setLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
        p.setLocalScale(scale);
        parents.push_back(&p);
    }
    // A chain two deep whose top goes on and off: switching it on must bring back volumes that sat
    // out meanwhile, including those moved in while it was off.
    SceneNode& grand = rig.scene.createNode("grand");
    SceneNode& nested = rig.scene.createNode("nested", &grand);
    nested.setLocalPosition({1.f, 0.f, -1.f});
    parents.push_back(&nested);
    std::vector<TriggerVolume*> volumes;
    for (int i = 0; i < 250; ++i) {
        // The list has five entries, the null one meaning no parent, so each of them starts with
        // 50 volumes.
        SceneNode* parent = parents[i % parents.size()];
        const Vec3 at(pos(rng), pos(rng), pos(rng));
        auto& v = unit(rng) < 0.5f ? rig.sphere("v", at, size(rng), parent)
                                   : rig.box("v", at, {size(rng), size(rng), size(rng)},
                                             {angle(rng), angle(rng), angle(rng)}, parent);
        v.center = Vec3(unit(rng) - 0.5f);
        // Only the stored pairs are compared here, so stepping must also cope with volumes that
        // have no listener.
        v.listener = nullptr;
        volumes.push_back(&v);
    }
    auto takesPart = [](const TriggerVolume& v) { return v.enabled() && v.node().activeInHierarchy(); };
    for (int s = 0; s < 20; ++s) {
        SCOPED_TRACE(s);
        // Most volumes stay put, as resting pieces do; their pairs must carry over unchanged.
        for (TriggerVolume* v : volumes) {
            // One roll picks at most one change: 20% move by up to 0.5 on each axis, 3% toggle the
            // enabled flag, 3% change size, 3% get a new parent and 2% toggle their node. The
            // other 69% are left alone.
            const float roll = unit(rng);
            if (roll < 0.2f) {
                v->node().setPosition(v->node().position() + Vec3(unit(rng), unit(rng), unit(rng)) - 0.5f);
            } else if (roll < 0.23f) {
                v->setEnabled(!v->enabled());
            } else if (roll < 0.26f) {
                // Written straight to the fields, with no setter call, so the step itself has to
                // notice the new size. Both fields change because the volume may be a sphere or a
                // box.
                v->radius *= 1.5f;  // reshaped in place
                v->halfExtents *= 0.7f;
            } else if (roll < 0.29f) {
                // Scaling by 4.99 and cutting off the fraction gives an index from 0 to 4, so even
                // a roll of 1 stays inside the five entries.
                v->node().setParent(parents[static_cast<std::size_t>(unit(rng) * 4.99f)], unit(rng) < 0.5f);
            } else if (roll < 0.31f) {
                v->node().setActive(!v->node().activeSelf());
            }
        }
        // This parent goes off at steps 4 and 14 and on again at 9 and 19, while the top of the
        // chain flips every third step from step 1. The two overlap in different ways during the
        // run.
        if (s % 5 == 4) parents[1]->setActive(!parents[1]->activeSelf());
        if (s % 3 == 1) grand.setActive(!grand.activeSelf());
        if (s == 9)  // a whole pile moved at once, as when a board is laid out
            for (TriggerVolume* v : volumes) v->node().setParent(parents[static_cast<std::size_t>(unit(rng) * 4.99f)]);
        if (s == 7) parents[2]->setLocalEulerAngles({0, 30.f, 0});  // moves its children only
        if (s == 12) {
            // Changing the cell size in the middle of the run must not lose or invent pairs: the
            // checks below stay the same.
            ASSERT_TRUE(rig.world.setCellSize(2.f));
        }
        rig.world.step();
        std::size_t expected = 0;
        // Compares each of the 31125 pairs directly from the world shapes, without the cells, so a
        // mistake in the world's search cannot hide in the expected result.
        for (std::size_t i = 0; i < volumes.size(); ++i)
            for (std::size_t j = i + 1; j < volumes.size(); ++j) {
                const TriggerVolume &a = *volumes[i], &b = *volumes[j];
                const bool overlap = takesPart(a) && takesPart(b) && shapesOverlap(a.worldShape(), b.worldShape());
                expected += overlap;
                ASSERT_EQ(rig.world.isOverlapping(a, b), overlap) << i << " " << j;
            }
        // The pair checks above would not notice a pair stored twice or left over from elsewhere;
        // the total does.
        EXPECT_EQ(rig.world.overlapCount(), expected);
        // Guards against a run where hardly anything touches, which would pass without testing
        // much.
        EXPECT_GT(expected, 20u);
    }
}
