/*
 * Checks how a ZBCatch passes contacts on to its receiver, together with its own kind and the kind
 * of the other party. Volumes are placed along the x axis and the engine is stepped, so that enter
 * and exit come from real overlaps; solid and particle events are raised by calling the ZBCatch
 * directly. A Recorder stands in as the receiver and stores each call as an Event, which the tests
 * then compare by identity and kind. The last test clones a whole piece and checks which receivers
 * the copy is wired to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factory/ZBCatch.h"
#include "factory/ZbCatchReceiver.h"
#include "platform/engine/Engine.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/MemoryPrefsStore.h"

namespace pel::test {
namespace {

// The pointers are kept for comparing identity and are not dereferenced. `source` is null except
// for "enter", the one callback that is told which ZBCatch sent it.
struct Event {
    std::string what;
    const void* source;
    const void* other;
    EnumCatchType catchType;
    EnumCatchType catchTypeOther;
};

// Clonable, so that an instantiated node gets a Recorder of its own; the clone test depends on
// this.
class Recorder : public ClonableComponent<Recorder, ZbCatchReceiver> {
public:
    std::vector<Event> events;

    void catchEnter(ZBCatch* source, TriggerVolume* other, EnumCatchType t, EnumCatchType o) override {
        events.push_back({"enter", source, other, t, o});
    }
    void catchExit(TriggerVolume* other, EnumCatchType t, EnumCatchType o) override {
        events.push_back({"exit", nullptr, other, t, o});
    }
    void catchCollisionEnter(SceneNode* collision, EnumCatchType t, EnumCatchType o) override {
        events.push_back({"collision", nullptr, collision, t, o});
    }
    void catchParticleCollision(SceneNode* other, EnumCatchType t, EnumCatchType o) override {
        events.push_back({"particle", nullptr, other, t, o});
    }
    void catchParticleTrigger(SceneNode* other, EnumCatchType t, EnumCatchType o) override {
        events.push_back({"particleTrigger", nullptr, other, t, o});
    }
};

// Stays behind when its node is cloned.
class Unclonable : public Component {};

class ZBCatchTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<MemoryPrefsStore>(), 5};

    // A volume at x with a ZBCatch of `type` listening to it (none for Blank).
    TriggerVolume& volumeAt(const char* name, float x, EnumCatchType type, ZbCatchReceiver* receiver,
                            SceneNode* parent = nullptr) {
        SceneNode& n = engine.scene().createNode(name, parent);
        n.setLocalPosition(Vec3(x, 0.f, 0.f));
        auto& v = n.addComponent<TriggerVolume>();
        // Two such spheres overlap when their centres are less than 0.5 + 0.5 = 1 apart, which
        // explains the distances used in the tests.
        v.setSphere(0.5f);
        // A Blank volume still gets a ZBCatch if a receiver is given. A kind other than Blank gets
        // one even without a receiver, so that others can look its kind up.
        if (type != EnumCatchType::Blank || receiver) {
            auto& c = n.addComponent<ZBCatch>();
            c.catchType = type;
            c.catchReceiver = receiver;
            v.listener = &c;
        }
        return v;
    }
    // Needs a volume that has a ZBCatch; a Blank one made without a receiver would give a null
    // pointer here.
    ZBCatch& catchOf(TriggerVolume& v) { return *v.node().getComponent<ZBCatch>(); }
    Recorder& recorder(const char* name) { return engine.scene().createNode(name).addComponent<Recorder>(); }
    // Moves are noticed by stepping, so a test has to call this after placing or moving a volume
    // and before reading events.
    void step() { engine.step(FrameLoop::kFixedDeltaSeconds); }
};

TEST_F(ZBCatchTest, BothVolumesReportEnterAndExitWithBothKinds) {
    Recorder& workerR = recorder("worker");
    Recorder& machineR = recorder("machine");
    TriggerVolume& worker = volumeAt("w", 5.f, EnumCatchType::Worker, &workerR);
    TriggerVolume& machine = volumeAt("m", 0.f, EnumCatchType::Machine, &machineR);
    // At 5 apart nothing touches. This step shows that events come from the later move and not
    // from creating the volumes.
    step();
    ASSERT_TRUE(workerR.events.empty());
    // Now 0.5 apart, less than the sum of the radii, so both sides report the contact in the same
    // step.
    worker.node().setLocalPosition(Vec3(0.5f, 0.f, 0.f));
    step();
    ASSERT_EQ(workerR.events.size(), 1u);
    ASSERT_EQ(machineR.events.size(), 1u);
    const Event& w = workerR.events[0];
    EXPECT_EQ(w.what, "enter");
    EXPECT_EQ(w.source, &catchOf(worker));
    EXPECT_EQ(w.other, &machine);
    EXPECT_EQ(w.catchType, EnumCatchType::Worker);
    EXPECT_EQ(w.catchTypeOther, EnumCatchType::Machine);
    EXPECT_EQ(machineR.events[0].catchType, EnumCatchType::Machine);
    EXPECT_EQ(machineR.events[0].catchTypeOther, EnumCatchType::Worker);

    worker.node().setLocalPosition(Vec3(5.f, 0.f, 0.f));
    step();
    ASSERT_EQ(workerR.events.size(), 2u);
    EXPECT_EQ(workerR.events[1].what, "exit");
    EXPECT_EQ(workerR.events[1].other, &machine);
    EXPECT_EQ(workerR.events[1].catchTypeOther, EnumCatchType::Machine);
    EXPECT_EQ(machineR.events.back().what, "exit");
}

TEST_F(ZBCatchTest, ColliderWithoutZBCatchIsForwardedAsBlank) {
    Recorder& r = recorder("worker");
    TriggerVolume& worker = volumeAt("w", 0.f, EnumCatchType::Worker, &r);
    volumeAt("m", 0.5f, EnumCatchType::Machine, nullptr);
    step();
    // Sets a kind other than Blank first; otherwise the Blank expected at the end could simply be
    // a starting value.
    ASSERT_EQ(catchOf(worker).catchTypeOther, EnumCatchType::Machine);
    // The kind of the latest event is replaced, not kept.
    TriggerVolume& plain = volumeAt("plain", -0.5f, EnumCatchType::Blank, nullptr);
    step();
    // One event per new contact: the machine still overlaps in the second step but is not reported
    // again.
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[1].other, &plain);
    EXPECT_EQ(r.events[1].catchTypeOther, EnumCatchType::Blank);
    // The field describes the latest event, not what is touching now: it turns Blank although the
    // machine still overlaps.
    EXPECT_EQ(catchOf(worker).catchTypeOther, EnumCatchType::Blank);
}

TEST_F(ZBCatchTest, VolumeWithoutReceiverStillUpdatesTheOtherKind) {
    Recorder& r = recorder("machine");
    TriggerVolume& lonely = volumeAt("w", 0.f, EnumCatchType::Worker, nullptr);
    volumeAt("m", 0.5f, EnumCatchType::Machine, &r);
    step();
    EXPECT_EQ(catchOf(lonely).catchTypeOther, EnumCatchType::Machine);
    ASSERT_EQ(r.events.size(), 1u);  // only the other volume forwards
    EXPECT_EQ(r.events[0].catchTypeOther, EnumCatchType::Worker);
    // Without a receiver there is nobody to forward to, but the kind is still reset, because a
    // particle trigger names no other party.
    catchOf(lonely).particleTrigger();
    EXPECT_EQ(catchOf(lonely).catchTypeOther, EnumCatchType::Blank);
}

TEST_F(ZBCatchTest, ParticleAndSolidEventsLookUpTheOtherPartysKind) {
    Recorder& r = recorder("worker");
    ZBCatch& c = catchOf(volumeAt("w", 0.f, EnumCatchType::Worker, &r));
    // Has no receiver but does have a ZBCatch, and that is where the kind is looked up. The rock
    // has none and counts as Blank.
    SceneNode& machine = volumeAt("m", 10.f, EnumCatchType::Machine, nullptr).node();
    SceneNode& rock = engine.scene().createNode("rock");

    // Machine and Blank events are mixed on purpose: a kind left over from the event before would
    // show up as a wrong entry in the table below.
    c.collisionEnter(machine);
    c.particleTrigger();
    c.particleCollision(rock);
    c.collisionEnter(rock);
    c.particleCollision(machine);
    struct Expected {
        const char* what;
        const void* other;
        EnumCatchType kind;
    };
    const std::vector<Expected> expected{{"collision", &machine, EnumCatchType::Machine},
                                         {"particleTrigger", nullptr, EnumCatchType::Blank},
                                         {"particle", &rock, EnumCatchType::Blank},
                                         {"collision", &rock, EnumCatchType::Blank},
                                         {"particle", &machine, EnumCatchType::Machine}};
    // Has to stop the test on a mismatch, since the loop indexes both lists with the same counter.
    ASSERT_EQ(r.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.events[i].what, expected[i].what);
        EXPECT_EQ(r.events[i].other, expected[i].other);
        EXPECT_EQ(r.events[i].catchType, EnumCatchType::Worker);
        EXPECT_EQ(r.events[i].catchTypeOther, expected[i].kind);
    }
}

TEST_F(ZBCatchTest, CloneForwardsToItsOwnReceiver) {
    // A piece template: the receiver behind a component that does not clone, the volume in a child.
    SceneNode& piece = engine.scene().createNode("piece");
    piece.setLocalPosition(Vec3(20.f, 0.f, 0.f));
    // Added before the Recorder and dropped in the copy, so the receiver's place among the
    // components differs between the two. Matching receivers by position would pick the wrong one.
    piece.addComponent<Unclonable>();
    Recorder& templateR = piece.addComponent<Recorder>();
    // The piece's two volumes sit at -0.6 and 0.6, so they are 1.2 apart and do not touch each
    // other, while a worker at the piece's centre is 0.6 from each and touches both.
    ZBCatch& templateCatch = catchOf(volumeAt("catch", -0.6f, EnumCatchType::PicieGameGround, &templateR, &piece));
    Recorder& outside = recorder("outside");
    ZBCatch& outsideCatch = catchOf(volumeAt("catch2", 0.6f, EnumCatchType::PicieGround, &outside, &piece));

    SceneNode& copy = engine.scene().instantiate(piece);
    // 40 units from the template, so the worker placed at the copy cannot touch the template's
    // volumes.
    copy.setLocalPosition(Vec3(-20.f, 0.f, 0.f));
    Recorder* copyR = copy.getComponent<Recorder>();
    ASSERT_NE(copyR, nullptr);
    ZBCatch* copyCatch = copy.find("catch")->getComponent<ZBCatch>();
    ZBCatch* copyCatch2 = copy.find("catch2")->getComponent<ZBCatch>();
    // A receiver inside the cloned piece is redirected to its counterpart in the copy. Otherwise
    // the copy's contacts would be reported to the template.
    EXPECT_EQ(copyCatch->catchReceiver, copyR);
    EXPECT_EQ(templateCatch.catchReceiver, &templateR);
    EXPECT_EQ(copyCatch2->catchReceiver, &outside);  // outside the clone: stays
    EXPECT_EQ(outsideCatch.catchReceiver, &outside);

    // A worker walking into the copy reaches the copy's receiver only.
    Recorder& workerR = recorder("worker");
    volumeAt("w", -20.f, EnumCatchType::Worker, &workerR);
    step();
    // One event, not two: the contact of the second volume goes to the outside receiver.
    ASSERT_EQ(copyR->events.size(), 1u);
    EXPECT_EQ(copyR->events[0].source, copyCatch);
    EXPECT_EQ(copyR->events[0].catchTypeOther, EnumCatchType::Worker);
    EXPECT_TRUE(templateR.events.empty());
    ASSERT_EQ(workerR.events.size(), 2u);  // both volumes of the copy
    // The order of the two events is part of the check: "catch", added to the piece first, is
    // reported before "catch2".
    EXPECT_EQ(workerR.events[0].catchTypeOther, EnumCatchType::PicieGameGround);
    EXPECT_EQ(workerR.events[1].catchTypeOther, EnumCatchType::PicieGround);
}

}  // namespace
}  // namespace pel::test
