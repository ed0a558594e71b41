/*
 * Steps a simulated factory frame by frame and checks when a machine takes pieces in, lands them
 * and hands them to workers. In the normal form a piece leaves the puzzle queue and ends on the
 * ready list; in the double form it leaves a wait list filled by workers and passes inner
 * waypoints first. Most tests place pieces and workers straight into the state under study, so the
 * lists, parents and links have to be set by hand before time advances. Progress is read from list
 * sizes, node positions and the simulated clock.
 */
#include <gtest/gtest.h>

#include "CrewFixture.h"
#include "platform/physics/Intersect.h"

namespace pel::test {

namespace {

// Events are only noticed on frame boundaries, so times may be off by two frames at 60 per second,
// about 0.033 s.
constexpr double kFrameTolerance = 2.0 / 60.0;

// Gives each index its own spot two units apart along x: piece 0 at x = 20, piece 3 at x = 26.
Vec3 farAway(int k) { return Vec3(20.f + 2.f * static_cast<float>(k), 0.f, -20.f); }

// A sphere of radius zero turns the overlap query into a point containment test.
bool inside(const WorldShape& shape, const Vec3& p) { return shapesOverlap(shape, WorldShape::sphere(p, 0.f)); }

}  // namespace

class MachinePCTest : public CrewFixture {};

TEST_F(MachinePCTest, LoadsEveryTwoSecondsAndTravelsFasterWithTheGameSpeed) {
    struct Case {
        float speed;
        double interval;  // 2 s / speed
        double travel;    // 0.5 T + T + 0.3 s, T = 1.5 s / speed
    };
    // At speed 1 the travel is 0.75 + 1.5 + 0.3 = 2.55 s. At speed 2 it is 0.375 + 0.75 + 0.3 =
    // 1.425 s, because the last 0.3 s does not scale.
    for (const Case& c : {Case{1.f, 2.0, 2.55}, Case{2.f, 1.0, 1.425}}) {
        SCOPED_TRACE(c.speed);
        restart();
        setSpeed(c.speed);
        // Five pieces against a capacity of 10 keep the ready list from ever blocking a load here.
        keepPieces(5, farAway);
        MachinePC& m = addMachine(false, 10, Vec3(0.f));
        auto& queue = puzzle->piciesGameRandomList;
        // Taken before the first load, which removes this piece from the queue.
        PiciePC* first = queue.front();

        ASSERT_TRUE(runUntil([&] { return queue.size() == 4u; }, 10));
        const double firstLoad = now();
        EXPECT_FALSE(first->node().activeSelf()) << "hidden while the moving part rises";
        ASSERT_TRUE(runUntil([&] { return first->node().activeSelf(); }, 600));
        EXPECT_NEAR(now() - firstLoad, 0.75 / c.speed, kFrameTolerance);

        // The second load comes before the first landing at both speeds (2.0 against 2.55 s, 1.0
        // against 1.425 s), so waiting for it first does not miss the landing checked next.
        ASSERT_TRUE(runUntil([&] { return queue.size() == 3u; }, 600));
        // The countdown reaches 0 on one frame and the load comes on the next.
        EXPECT_NEAR(now() - firstLoad, c.interval + 1.0 / 60.0, kFrameTolerance);

        ASSERT_TRUE(runUntil([&] { return !m.loadPiciesList.empty(); }, 600));
        EXPECT_NEAR(now() - firstLoad, c.travel, kFrameTolerance);
        EXPECT_EQ(m.loadPiciesList.front(), first);
        EXPECT_LT(glm::distance(first->node().localPosition(), Vec3(0.f, -0.35f, 0.f)), 1e-4f);
    }
}

TEST_F(MachinePCTest, ReadyListOverrunsCapacityByPiecesInFlightAndReloadsOnceThereIsRoom) {
    keepPieces(8, farAway);
    MachinePC& m = addMachine(false, 2, Vec3(0.f));
    auto& queue = puzzle->piciesGameRandomList;
    // Loads at 0, 2 and 4 s while each piece needs 2.55 s to land, so the third starts with one
    // piece on the stack and the list ends up one above capacity.
    stepSeconds(8.f);
    // Landings fall at about 2.55, 4.55 and 6.55 s. The load at 4 s sees one ready piece and goes
    // ahead; by 6 s two are ready, so no fourth load starts, yet the third piece still lands.
    EXPECT_EQ(m.loadPiciesList.size(), 3u);
    EXPECT_EQ(queue.size(), 5u);
    stepSeconds(2.f);
    EXPECT_EQ(queue.size(), 5u) << "no load while the ready list is full";

    // Leaves one ready piece, below the capacity of 2. The interval has already run out while the
    // list was full, so no new 2 s wait is due.
    m.loadPiciesList.erase(m.loadPiciesList.begin(), m.loadPiciesList.begin() + 2);
    stepFrames(1);
    EXPECT_EQ(queue.size(), 4u) << "loads on the first frame with room";
}

TEST_F(MachinePCTest, WorkersAtAMachineThatRunsDryLeaveAQuarterSecondApart) {
    keepPieces(1, farAway);
    MachinePC& m = addMachine(false, 5, Vec3(0.f), false);
    // Moves the only queued piece to the ready list, so nothing can refill the machine.
    putReady(m, takeFromQueue());
    std::vector<WorkerPC*> workers;
    for (int k = 0; k < 3; ++k) {
        WorkerPC& w = addWorker(Vec3(-6.f + 3.f * static_cast<float>(k), 0.f, -8.f), 5);
        w.workerStatusType = EnumWorkerStatusType::MakinayaBaglanmisDurumda;
        // The link is held on both sides: the worker's pointer here and the machine's own list
        // through the call below.
        w.connectedMachine = &m;
        m.setConnectedWorkers(&w, true);
        workers.push_back(&w);
    }
    // The one ready piece goes to the first worker; then the queue and the stack are both empty.
    ASSERT_TRUE(runUntil([&] { return m.loadPiciesList.empty(); }, 60));
    const double dry = now();
    EXPECT_EQ(workers[0]->piciesWorkerList.size(), 1u);
    // The machine's list is emptied at once, while each worker keeps its pointer until its own
    // turn to leave.
    EXPECT_TRUE(m.connectedWorkers.empty());
    for (std::size_t k = 0; k < workers.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(runUntil([&] { return workers[k]->connectedMachine == nullptr; }, 120));
        // Departures are expected 0.25, 0.5 and 0.75 s after the machine runs dry.
        EXPECT_NEAR(now() - dry, 0.25 * static_cast<double>(k + 1), kFrameTolerance);
    }
    int lines = 0;
    for (const auto& line : engine().log().lines())
        if (line.text == "hiiiiiç picie kalmadı, artık ayrılalım") ++lines;
    EXPECT_EQ(lines, 3);
    // The first worker holds the one piece, so it goes on to the carrying state.
    EXPECT_EQ(workers[0]->workerStatusType, EnumWorkerStatusType::TasimaAsamasinda);
}

TEST_F(MachinePCTest, DoubleLoadRunsThroughBothInnerWaypointsBeforeLanding) {
    level->gameplayingFormat = EnumGameplayingFormat::Double;
    keepPieces(2, farAway);
    MachinePC& m = addMachine(true, 2, Vec3(0.f), false);
    PiciePC* piece = takeFromQueue();
    piece->node().setParent(m.pointsDoubleTrf[0], false);
    piece->node().setLocalPosition(Vec3(0.f));
    m.loadPiciesWaitList.push_back(piece);
    // Called directly to skip the random start delay that playGame adds, so the load follows
    // within a few frames.
    m.playGame2();
    ASSERT_TRUE(runUntil([&] { return m.loadPiciesWaitList.empty(); }, 10));
    const double load = now();
    // T = 1.5 s: waypoint 1 at T, waypoint 2 at 2T, the output at 3T, landed 0.3 s later.
    stepSeconds(2.f * 1.5f);
    EXPECT_LT(glm::distance(piece->node().position(), m.pointsDoubleTrf[2]->position()), 0.05f);
    ASSERT_TRUE(runUntil([&] { return !m.loadPiciesList.empty(); }, 600));
    // Three legs of 1.5 s plus the 0.3 s landing make 4.8 s.
    EXPECT_NEAR(now() - load, 3.0 * 1.5 + 0.3, kFrameTolerance);
    EXPECT_NEAR(piece->node().localPosition().y, -0.45f, 1e-4f);
}

TEST_F(MachinePCTest, FullInputKeepsAWorkerWaitingAndUnloadingResumesWithinAFifthOfASecond) {
    level->gameplayingFormat = EnumGameplayingFormat::Double;
    keepPieces(4, farAway);
    MachinePC& m = addMachine(true, 2, Vec3(0.f), false);
    // Two waiting pieces fill the capacity of 2, so the worker set up below has no room to unload
    // into.
    for (int k = 0; k < 2; ++k) {
        PiciePC* p = takeFromQueue();
        p->node().setParent(m.pointsDoubleTrf[0], false);
        m.loadPiciesWaitList.push_back(p);
    }
    WorkerPC& w = addWorker(Vec3(-6.f, 0.f, -8.f), 2);
    PiciePC* carried = takeFromQueue();
    w.piciesWorkerList.push_back(carried);
    w.workerStatusType = EnumWorkerStatusType::GroundAlanindakiPiciesiMakineyeBosaltiyor;
    w.connectedMachine = &m;
    m.setConnectedWorkers2(&w, true);

    stepSeconds(1.f);
    EXPECT_EQ(w.piciesWorkerList.size(), 1u);
    EXPECT_FALSE(m.boslatimDevamEDiyor);

    m.picieload2();  // the machine takes one in: the input has room again
    const double room = now();
    ASSERT_TRUE(runUntil([&] { return m.boslatimDevamEDiyor; }, 60));
    // A waiting worker may notice the free place up to 0.2 s late, so this is an upper bound, not
    // an exact time.
    EXPECT_LE(now() - room, 0.2 + kFrameTolerance);
    EXPECT_EQ(carried->node().parent(), m.pointsDoubleTrf[0]);

    ASSERT_TRUE(runUntil([&] { return !m.boslatimDevamEDiyor; }, 120));
    // One of the two original pieces is still waiting, and the delivered piece joins behind it.
    EXPECT_EQ(m.loadPiciesWaitList.back(), carried);
    EXPECT_TRUE(w.piciesWorkerList.empty());
    EXPECT_TRUE(m.connextedWorkersFirst.empty()) << "an emptied worker leaves the input";
}

TEST_F(MachinePCTest, StartsByNameAfterADelayOfATenthToOneAndAHalfSeconds) {
    MachinePC& m = addMachine(false, 2, Vec3(0.f), false);
    m.playGame();
    // The pending call is looked up by its string name, so renaming the method means changing this
    // text too.
    EXPECT_TRUE(engine().loop().isInvoking(&m, "playGame2"));
    // Stops just short of the shortest delay of 0.1 s; the second step brings the total to 1.54 s,
    // just past the longest of 1.5 s.
    stepSeconds(0.09f);
    EXPECT_FALSE(m.isPlay);
    stepSeconds(1.45f);
    EXPECT_TRUE(m.isPlay);
}

TEST_F(MachinePCTest, ClonesUseTheirOwnPointsAndVolumes) {
    for (const bool isDouble : {false, true}) {
        SCOPED_TRACE(isDouble ? "Double" : "Normal");
        MachinePC& m = addMachine(isDouble, 2, Vec3(5.f, 0.f, 5.f), false);
        EXPECT_TRUE(m.node().activeSelf());
        for (SceneNode* p :
             {m.emptyNode, m.targetFirst, m.targetEnd, m.startPiciesPoint, m.endPiciesPoint, m.tranformPiciesLoad,
              m.pointsDoubleTrf[0], m.pointsDoubleTrf[1], m.pointsDoubleTrf[2], m.movingMachinePart}) {
            ASSERT_NE(p, nullptr);
            // A pointer still aimed at another machine's node would fail here, even if it were
            // valid and well placed.
            EXPECT_TRUE(p->isChildOf(&m.node())) << p->name();
        }
        ASSERT_NE(m.zBCatch, nullptr);
        EXPECT_TRUE(m.zBCatch->node().isChildOf(&m.node()));
        EXPECT_EQ(m.zBCatch->catchReceiver, &m);
        EXPECT_EQ(m.zBCatch->catchType, EnumCatchType::Machine);
        // Where a worker stops to be loaded lies inside the output volume.
        const auto* output = m.zBCatch->node().getComponent<TriggerVolume>();
        ASSERT_NE(output, nullptr);
        const WorldShape shape = output->worldShape();
        // The stopping point depends on the form: targetEnd for a double machine,
        // tranformPiciesLoad for a normal one. Its height is dropped to 0 for the volume tests.
        const Vec3 stand = isDouble ? m.targetEnd->position() : m.tranformPiciesLoad->position();
        EXPECT_TRUE(inside(shape, Vec3(stand.x, 0.f, stand.z)));
        if (isDouble) {
            ASSERT_NE(m.zBCatch1, nullptr);
            EXPECT_EQ(m.zBCatch1->catchType, EnumCatchType::Machine_2_First);
            EXPECT_EQ(m.zBCatch1->catchReceiver, &m);
            const WorldShape input = m.zBCatch1->node().getComponent<TriggerVolume>()->worldShape();
            EXPECT_TRUE(inside(input, Vec3(m.targetFirst->position().x, 0.f, m.targetFirst->position().z)));
            // The collecting spot must stay outside the input volume, or a worker fetching pieces
            // would also touch the input.
            EXPECT_FALSE(inside(input, Vec3(stand.x, 0.f, stand.z)));
        }
    }
}

}  // namespace pel::test
