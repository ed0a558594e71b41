/*
 * Drives workers through small factory scenes and checks how they walk, take pieces from a
 * machine's output, stack them and drop them into their slots. A test builds its scene with the
 * CrewFixture helpers, then starts a worker through playGame, by setting its state directly or by
 * calling one of its methods, and advances time with stepSeconds or runUntil. Lambdas given to
 * runUntil often double as recorders that note times and states while they poll. In the Normal
 * format pieces go from machine output to slot; in the Double format workers first collect them
 * from the ground and bring them to a machine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CrewFixture.h"
#include "platform/scene/MeshRenderer.h"

namespace pel::test {

namespace {

// Two sixtieths of a second, about 0.033 s. Event times are noted only when a runUntil condition
// is polled, so both ends of a measured interval can be noted a little late.
constexpr double kFrameTolerance = 2.0 / 60.0;
using S = EnumWorkerStatusType;

// Slots in a row in front of the machines at the origin.
Vec3 slotRow(int k) { return Vec3(-4.f + 2.f * static_cast<float>(k), 0.f, -12.f); }

}  // namespace

// Adds a recorder for placement order, which the pieces themselves don't keep.
class WorkerPCTest : public CrewFixture {
protected:
    // Records the order in which pieces become placed.
    std::vector<PiciePC*> placedOrder(const std::vector<PiciePC*>& pieces, std::vector<PiciePC*>& order) {
        // Meant to be called on every poll with the same order vector: a piece is appended the
        // first time it is seen as PiciesEnd and skipped afterwards. Pieces that finish between
        // two polls are added in the sequence of the pieces argument, not in their true order.
        for (PiciePC* p : pieces)
            if (p->piciesStatusType == EnumPiciesStatusType::PiciesEnd &&
                std::find(order.begin(), order.end(), p) == order.end())
                order.push_back(p);
        return order;
    }
};

// The two speeds are added, not multiplied: a standard worker has 1 of its own, giving 1 + 1 = 2
// and 1 + 3 = 4 units a second. The extra worker's argument of 20 becomes a moveSpeed of 2, giving
// 2 + 1 = 3.
TEST_F(WorkerPCTest, WalkingSpeedIsOwnSpeedPlusGameSpeed) {
    struct Case {
        const char* name;
        bool extra;
        int speed;
        float gameSpeed;
        float unitsPerSecond;
    };
    for (const Case& c : {Case{"standard", false, 0, 1.f, 2.f}, Case{"standard, game speed 3", false, 0, 3.f, 4.f},
                          Case{"extra, speed 20", true, 20, 1.f, 3.f}}) {
        SCOPED_TRACE(c.name);
        restart();
        setSpeed(c.gameSpeed);
        WorkerPC& w = addWorker(Vec3(0.f, 0.f, 0.f), 2, c.extra, c.speed, 1);
        w.workerStatusType = S::BostaYuruyor;
        // The distance is the long side of a 30-40-50 triangle. The fastest case covers 4 units in
        // the second that follows, so arrival can't shorten the measured walk.
        w.targetPosition = Vec3(30.f, 0.f, 40.f);  // 50 units away
        const Vec3 start = w.node().position();
        stepSeconds(1.f);
        const Vec3 end = w.node().position();
        EXPECT_NEAR(glm::distance(start, end), c.unitsPerSecond, 0.02f * c.unitsPerSecond);
        EXPECT_FLOAT_EQ(end.y, start.y);
        // A dot product above 0.999 between unit vectors allows about 2.5 degrees of error.
        EXPECT_GT(glm::dot(w.node().forward(), glm::normalize(w.targetPosition - end)), 0.999f) << "faces the target";
    }
}

// At game speed 135 the worker could cover 136 * 0.5 = 68 units in the half second, while the
// target is only about 5.3 away. Ending within 1e-5 of it shows that the last step is cut to the
// remaining distance and not overshot.
TEST_F(WorkerPCTest, WalksOnlyInWalkingStatesAndStopsExactlyOnItsTarget) {
    setSpeed(135.f);
    WorkerPC& w = addWorker(Vec3(0.f), 2);
    w.targetPosition = Vec3(3.3f, 0.f, -4.1f);
    // The target is already set here, so standing still is due to the state alone.
    w.workerStatusType = S::MakinayaBaglanmisDurumda;
    stepSeconds(0.5f);
    EXPECT_LT(glm::length(w.node().position()), 1e-5f);
    w.workerStatusType = S::TasimaAsamasinda;
    stepSeconds(0.5f);
    EXPECT_LT(glm::distance(w.node().position(), w.targetPosition), 1e-5f);
}

TEST_F(WorkerPCTest, ExtraWorkerShowsItsOwnCharacterAndCarriesOnItsRig) {
    WorkerPC& extra = addWorker(Vec3(0.f), 3, true, 20, 2);
    ASSERT_EQ(extra.characters.size(), 12u);
    // All twelve characters hang under the worker, and the last argument of addWorker picks the
    // single active one.
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(extra.characters[static_cast<std::size_t>(i)]->isChildOf(&extra.node()));
        EXPECT_EQ(extra.characters[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
    }
    // The carry point has to come from the active character's rig; one taken from a hidden
    // character would not follow what the player sees.
    EXPECT_EQ(extra.parentPicieNode, extra.characters[2]->findPath(WorkerPC::kCarryPointPath));
    EXPECT_FLOAT_EQ(extra.moveSpeed, 2.f);
    EXPECT_EQ(extra.workerCapasity, 3);

    WorkerPC& standard = addWorker(Vec3(2.f, 0.f, 0.f), 1, false, 99, 0);
    EXPECT_FLOAT_EQ(standard.moveSpeed, 1.f) << "the speed argument is only for extra workers";
    ASSERT_NE(standard.materyelMesh, nullptr);
    EXPECT_TRUE(standard.materyelMesh->node().isChildOf(&standard.node()));
    EXPECT_TRUE(standard.parentPicieNode->isChildOf(&standard.node()));
    // The catch volume reports to this worker and is typed Worker, which is how contacts reach the
    // right object.
    EXPECT_EQ(standard.zBCatch->catchReceiver, &standard);
    EXPECT_EQ(standard.zBCatch->catchType, EnumCatchType::Worker);
}

// Five pieces wait for a worker with room for three, so it is capacity that ends the loading, and
// two pieces must stay behind in the output.
TEST_F(WorkerPCTest, CapacityThreeWorkerTakesThreeHandOversAndLeaves0_55sAfterTheLast) {
    keepPieces(6, slotRow);
    MachinePC& m = addMachine(false, 10, Vec3(0.f), false);
    std::vector<PiciePC*> ready;
    for (int k = 0; k < 5; ++k) {
        ready.push_back(takeFromQueue());
        putReady(m, ready.back());
    }
    WorkerPC& w = addWorker(Vec3(0.f, 0.f, -6.f), 3);
    w.playGame();
    ASSERT_EQ(w.workerStatusType, S::BostaYuruyor);
    ASSERT_TRUE(runUntil([&] { return w.connectedMachine != nullptr; }, 300));
    EXPECT_EQ(w.workerStatusType, S::MakinayaBaglanmisDurumda);

    std::vector<double> received;
    ASSERT_TRUE(runUntil(
        [&] {
            // Notes at most one time per poll, so received trails the list if two pieces were to
            // arrive together. The condition ends the run at the third time.
            if (w.piciesWorkerList.size() > received.size()) received.push_back(now());
            return received.size() == 3u;
        },
        120));
    // Three hand-overs have two gaps between them, so 0.3 s in total means 0.15 s from one to the
    // next.
    EXPECT_NEAR(received[2] - received[0], 0.3, kFrameTolerance);
    EXPECT_EQ(w.piciesWorkerList, std::vector<PiciePC*>(ready.begin(), ready.begin() + 3)) << "oldest first";
    EXPECT_EQ(m.loadPiciesList.size(), 2u);
    // The machine has already let go of the full worker here, while the worker's own
    // connectedMachine stays set for another 0.55 s. The two sides of the link don't end together.
    EXPECT_TRUE(m.connectedWorkers.empty());

    ASSERT_TRUE(runUntil([&] { return w.connectedMachine == nullptr; }, 120));
    EXPECT_NEAR(now() - received[2], 0.55, kFrameTolerance);
    EXPECT_EQ(w.workerStatusType, S::TasimaAsamasinda);
    // The first destination belongs to the piece received last, because the stack is emptied from
    // the top.
    const Vec3 slot = slotOf(ready[2])->node().position();
    EXPECT_FLOAT_EQ(w.targetPosition.x, slot.x);
    EXPECT_FLOAT_EQ(w.targetPosition.z, slot.z);
    // Carried pieces stack 0.35 apart on the carry point once their hand-over moves end.
    stepSeconds(0.3f);
    // Expected heights are 0, 0.35 and 0.7 in order of receipt.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ready[static_cast<std::size_t>(k)]->node().localPosition().y, 0.35f * static_cast<float>(k), 1e-4f);
}

// Pieces are received in the order 0, 1, 2 and placed in the order 2, 1, 0. The test also checks
// how a placed piece and its slot are left.
TEST_F(WorkerPCTest, DeliversTheLastReceivedPieceFirstAndBooksEachWhenItsDropEnds) {
    std::vector<PiciePC*> pieces = keepPieces(3, slotRow);
    MachinePC& m = addMachine(false, 10, Vec3(0.f), false);
    for (int k = 0; k < 3; ++k) putReady(m, takeFromQueue());
    WorkerPC& w = addWorker(Vec3(0.f, 0.f, -6.f), 3);
    w.playGame();
    const int before = puzzle->completedPiciesCount;

    std::vector<PiciePC*> order;
    double firstDrop = 0.0;
    ASSERT_TRUE(runUntil(
        [&] {
            // Zero stands for "not seen yet", so only the first poll that finds the unloading
            // state sets the time.
            if (firstDrop == 0.0 && w.workerStatusType == S::BosaltimaAsamasinde) firstDrop = now();
            return placedOrder(pieces, order).size() == 3u;
        },
        60 * 30));
    EXPECT_EQ(order, (std::vector<PiciePC*>{pieces[2], pieces[1], pieces[0]}));
    EXPECT_EQ(puzzle->completedPiciesCount, before + 3);
    for (PiciePC* p : pieces) {
        const PiciePC* slot = slotOf(p);
        EXPECT_FALSE(slot->node().activeSelf()) << "a filled slot is hidden";
        EXPECT_EQ(p->node().parent(), slot->node().parent());
        // The piece ends under the slot's parent, 0.1 above the slot's local position. Comparing
        // local positions is valid only because the parents were found equal just before.
        EXPECT_LT(glm::distance(p->node().localPosition(), slot->node().localPosition() + Vec3(0.f, 0.1f, 0.f)), 1e-4f);
    }
    EXPECT_TRUE(w.piciesWorkerList.empty());
    EXPECT_GT(firstDrop, 0.0);
}

// Shows that handing a piece over and counting it are separate moments: the piece leaves the
// worker's list at once, but the count and PiciesEnd follow when the drop animation is over.
TEST_F(WorkerPCTest, DropIsBookedWhenItsScaleCompletesNotBefore) {
    std::vector<PiciePC*> pieces = keepPieces(2, slotRow);
    WorkerPC& w = *level->animationWorker;  // never walks: the shortcuts and the gold reward use it
    PiciePC* piece = takeFromQueue();
    w.piciesWorkerList.push_back(piece);
    const int before = puzzle->completedPiciesCount;
    // A slot that belongs to a piece the worker doesn't carry must change nothing, or touching a
    // stranger's slot would cost the worker its load.
    w.gotoPicieGroundToplace(slotOf(pieces[1]));
    EXPECT_EQ(w.piciesWorkerList.size(), 1u) << "another piece's slot is refused";
    w.gotoPicieGroundToplace(slotOf(piece));
    EXPECT_TRUE(w.piciesWorkerList.empty());
    // The two steps bracket the end of the drop: not yet booked after 1.25 s, booked by 1.35 s.
    stepSeconds(1.25f);
    EXPECT_EQ(puzzle->completedPiciesCount, before);
    stepSeconds(0.1f);
    EXPECT_EQ(puzzle->completedPiciesCount, before + 1);
    EXPECT_EQ(piece->piciesStatusType, EnumPiciesStatusType::PiciesEnd);
    EXPECT_EQ(piece->node().localScale(), slotOf(piece)->node().localScale());
}

TEST_F(WorkerPCTest, CrossingAnOpenSlotThatIsNotItsNextKeepsItWalking) {
    // Slot of A lies on the straight way to slot of B; the worker carries A and then B, so B goes
    // first and the walk passes right over A's open slot.
    std::vector<PiciePC*> pieces = keepPieces(2, [](int k) { return Vec3(0.f, 0.f, k == 0 ? -5.f : -10.f); });
    PiciePC* a = takeFromQueue();
    PiciePC* b = takeFromQueue();
    WorkerPC& w = addWorker(Vec3(0.f), 2);
    w.piciesWorkerList = {a, b};
    // A's slot is opened by hand so that it can report the contact while the worker is really
    // heading for B's.
    slotOf(a)->openCatch();
    w.gotoPicieGround();
    ASSERT_EQ(w.workerStatusType, S::TasimaAsamasinda);

    bool crossed = false;
    ASSERT_TRUE(runUntil(
        [&] {
            const float z = w.node().position().z;
            // The slot of A is centred at z = -5, so below -5.2 the worker has passed its middle.
            // The flag makes the checks run once, on the first such poll.
            if (z < -5.2f && !crossed) {
                crossed = true;
                EXPECT_EQ(w.workerStatusType, S::TasimaAsamasinda);
                EXPECT_EQ(w.piciesWorkerList.size(), 2u);
            }
            // One piece left means B has gone into its slot; A is delivered on the way back.
            return w.piciesWorkerList.size() == 1u;
        },
        600));
    EXPECT_TRUE(crossed);
    // It drops on touching the slot's volume, so within reach of B's slot and well past A's. The
    // reach is the worker's ball plus the half depth of the slot's box at the slot's scale.
    const SceneNode& slotVolume = slotOf(b)->zBCatch->node();
    const float reach = w.zBCatch->node().getComponent<TriggerVolume>()->radius +
                        slotVolume.getComponent<TriggerVolume>()->halfExtents.z * slotVolume.lossyScale().z;
    EXPECT_LE(glm::distance(w.node().position(), slotOf(b)->node().position()), reach + 1e-4f);
    ASSERT_TRUE(runUntil([&] { return a->piciesStatusType == EnumPiciesStatusType::PiciesEnd; }, 600));
    EXPECT_EQ(b->piciesStatusType, EnumPiciesStatusType::PiciesEnd);
}

TEST_F(WorkerPCTest, IdleWorkerAlreadyInsideAnOutputConnectsWithoutANewContact) {
    // The queue is empty, so the dry machine keeps releasing the worker; it must still be there
    // to take the piece that lands afterwards.
    std::vector<PiciePC*> pieces = keepPieces(1, slotRow);
    PiciePC* late = takeFromQueue();
    MachinePC& m = addMachine(false, 2, Vec3(0.f), false);
    // Multiplying by (1, 0, 1) keeps x and z of the output point and puts the worker on the floor,
    // so it starts inside the output and no later entry can trigger the connection.
    WorkerPC& w = addWorker(m.tranformPiciesLoad->position() * Vec3(1.f, 0.f, 1.f), 2);
    w.playGame();
    stepSeconds(1.1f);
    EXPECT_TRUE(logHas("hiiiiiç picie kalmadı"));
    putReady(m, late);
    m.loadTheWorker();
    ASSERT_TRUE(runUntil([&] { return !w.piciesWorkerList.empty(); }, 60));
    ASSERT_TRUE(runUntil([&] { return late->piciesStatusType == EnumPiciesStatusType::PiciesEnd; }, 60 * 20));
}

TEST_F(WorkerPCTest, DoubleWorkerCollectsToCapacityPausing0_4sThenUnloadsLastFirst) {
    level->gameplayingFormat = EnumGameplayingFormat::Double;
    keepPieces(4, slotRow);
    layOutQueue([](int k) { return Vec3(3.f * static_cast<float>(k), 0.f, -8.f); });
    MachinePC& m = addMachine(true, 4, Vec3(0.f), false);
    // A copy, because the puzzle's own list shrinks as workers take pieces from it.
    const std::vector<PiciePC*> queued = puzzle->piciesGameRandomList;
    WorkerPC& w = addWorker(Vec3(-2.f, 0.f, -6.f), 2);
    w.playGame();
    ASSERT_EQ(w.workerStatusType, S::GroundAlanindanPiciesAlmayaGidiyor);
    // The piece is in the worker's list as soon as it sets out, before it is picked up. While
    // fetching, a list of one therefore means empty hands.
    EXPECT_EQ(w.piciesWorkerList, std::vector<PiciePC*>{queued[0]});
    EXPECT_TRUE(logHas("hattaa: picies aldı"));

    std::vector<double> pickUps;
    std::vector<double> departures;  // the moment the pause after each pick-up ends
    S last = w.workerStatusType;
    ASSERT_TRUE(runUntil(
        [&] {
            // State changes are found by comparing with the previous poll: entering
            // GroundAlanindanPiciesAliyor is a pick-up, leaving it is a departure. Since last is
            // updated only on a change, a state that lasts many polls is recorded once.
            const S state = w.workerStatusType;
            if (state != last) {
                if (state == S::GroundAlanindanPiciesAliyor) pickUps.push_back(now());
                if (last == S::GroundAlanindanPiciesAliyor) departures.push_back(now());
                last = state;
            }
            return state == S::GroundAlanindanPiciesAldiBosaltmayaGidiyor;
        },
        60 * 20));
    ASSERT_EQ(pickUps.size(), 2u);
    ASSERT_EQ(departures.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(departures[k] - pickUps[k], 0.4, kFrameTolerance);
    EXPECT_EQ(w.piciesWorkerList, (std::vector<PiciePC*>{queued[0], queued[1]}));
    EXPECT_EQ(puzzle->piciesGameRandomList.size(), 2u);
    EXPECT_FLOAT_EQ(w.targetPosition.x, m.targetFirst->position().x);
    EXPECT_FLOAT_EQ(w.targetPosition.z, m.targetFirst->position().z);

    ASSERT_TRUE(runUntil([&] { return w.piciesWorkerList.empty(); }, 60 * 10));
    // The worker collected 0 then 1, and the machine's waiting list holds 1 then 0, since
    // unloading also starts with the last piece.
    EXPECT_EQ(m.loadPiciesWaitList, (std::vector<PiciePC*>{queued[1], queued[0]}));
    // The output is empty, so after unloading it fetches the next piece instead of queuing.
    ASSERT_TRUE(runUntil([&] { return w.workerStatusType == S::GroundAlanindanPiciesAlmayaGidiyor; }, 60));
    EXPECT_EQ(w.piciesWorkerList, std::vector<PiciePC*>{queued[2]});
}

// Runs both formats at normal and at extreme speed with three workers sharing two machines. At 135
// a standard worker moves 136 units a second, about 2.3 in a sixtieth of a second, which is more
// than the 2 units between neighbouring slots. A lost or skipped piece would keep the count below
// the total until runUntil gives up.
TEST_F(WorkerPCTest, EveryPieceIsDeliveredEvenAtTheDeveloperSpeed) {
    struct Case {
        bool isDouble;
        float speed;
    };
    for (const Case& c : {Case{false, 1.f}, Case{false, 135.f}, Case{true, 1.f}, Case{true, 135.f}}) {
        SCOPED_TRACE(testing::Message() << (c.isDouble ? "Double" : "Normal") << " at " << c.speed);
        restart();
        setSpeed(c.speed);
        if (c.isDouble) level->gameplayingFormat = EnumGameplayingFormat::Double;
        // Six slots to a row: k = 7 gives x = -6 + 2 * 1 = -4 and z = -12 - 2 * 1 = -14. The
        // division k / 6 must stay in integers to yield the row.
        std::vector<PiciePC*> pieces = keepPieces(12, [](int k) {
            return Vec3(-6.f + 2.f * static_cast<float>(k % 6), 0.f, -12.f - 2.f * static_cast<float>(k / 6));
        });
        if (c.isDouble)
            layOutQueue([](int k) {
                return Vec3(-7.f + 2.f * static_cast<float>(k % 6), 0.f, -17.f - 1.5f * static_cast<float>(k / 6));
            });
        addMachine(c.isDouble, 2, Vec3(-4.f, 0.f, 0.f));
        addMachine(c.isDouble, 2, Vec3(4.f, 0.f, 0.f));
        for (int k = 0; k < 3; ++k) addWorker(Vec3(-2.f + 2.f * static_cast<float>(k), 0.f, -7.f), 2).playGame();
        const int total = static_cast<int>(puzzle->piciesGameList.size());
        ASSERT_TRUE(runUntil([&] { return puzzle->completedPiciesCount == total; }, 60 * 120));
        for (PiciePC* p : pieces) EXPECT_EQ(p->piciesStatusType, EnumPiciesStatusType::PiciesEnd);
    }
}

// The worker stands at z = 5, so the lines at z = 30 and z = -10 are 25 and 15 away and it heads
// for the second. Only z is taken from the exit: it ends at x = 3, not at the exit's 15.
TEST_F(WorkerPCTest, AtTheEndItWalksStraightToTheNearerExitLineKeepingItsX) {
    SceneNode& exitFar = engine().scene().createNode("ExitFar", &level->node());
    SceneNode& exitNear = engine().scene().createNode("ExitNear", &level->node());
    exitFar.setPosition(Vec3(-20.f, 0.f, 30.f));
    exitNear.setPosition(Vec3(15.f, 0.f, -10.f));
    level->startWorkerPoints = {&exitFar, &exitNear};
    WorkerPC& w = addWorker(Vec3(3.f, 0.f, 5.f), 2);
    // Faces the farther exit, so the choice can't come from the way the worker is looking.
    w.node().lookAt(Vec3(3.f, 0.f, 10.f));
    w.completionPuzzle(0);
    EXPECT_EQ(w.workerStatusType, S::OyunBitti_MutlulugaDogruYurusunler);
    EXPECT_TRUE(w.animator->isRun);
    stepSeconds(10.f);
    EXPECT_LT(glm::distance(w.node().position(), Vec3(3.f, 0.f, -10.f)), 1e-4f);

    // The centre is put far from the worker, so any walk towards it would show in the final
    // position.
    level->levelCenterPoint = &exitFar;
    w.completionPuzzle(1);
    EXPECT_EQ(w.workerStatusType, S::OyunBitti_MutluOlsunlar);
    EXPECT_TRUE(w.animator->isHappy);
    EXPECT_FALSE(w.animator->isRun);
    stepSeconds(1.f);
    EXPECT_LT(glm::distance(w.node().position(), Vec3(3.f, 0.f, -10.f)), 1e-4f) << "celebrates where it stands";
}

// The table gives the flags expected for each state. Only GroundAlanindanPiciesAlmayaGidiyor is
// tried with different loads: with one piece listed the worker runs empty-handed, as that piece is
// still being fetched; with two it runs loaded.
TEST_F(WorkerPCTest, AnimationFlagsFollowTheStateAndLeaveDashesAlone) {
    struct Case {
        S state;
        int carried;
        // -1: left as it was
        int isRun, isLoadIdle, isLoadRun, isHappy;
    };
    const Case cases[] = {
        {S::BostaBeklemede, 0, 0, 0, 0, -1},
        {S::BostaYuruyor, 0, 1, 0, 0, -1},
        {S::MakinayaBaglanmisDurumda, 0, 0, 1, -1, -1},
        {S::TasimaAsamasinda, 0, 0, 1, 1, -1},
        {S::BosaltimaAsamasinde, 0, -1, 1, 0, -1},
        {S::OyunBitti_MutluOlsunlar, 0, 0, 0, 0, 1},
        {S::OyunBitti_MutlulugaDogruYurusunler, 0, 1, 0, 0, 0},
        {S::BostaBeklemede_NereyeGitsin, 0, -1, -1, -1, -1},
        {S::BostaBeklemede_piciesAlmayaGitsin, 0, -1, -1, -1, -1},
        {S::GroundAlanindanPiciesAlmayaGidiyor, 0, -1, -1, -1, -1},
        {S::GroundAlanindanPiciesAlmayaGidiyor, 1, 1, 0, 0, -1},
        {S::GroundAlanindanPiciesAlmayaGidiyor, 2, 0, 1, 1, -1},
        {S::GroundAlanindanPiciesAliyor, 0, 0, 1, -1, -1},
        {S::GroundAlanindanPiciesAldiBosaltmayaGidiyor, 0, 0, 1, 1, -1},
        {S::GroundAlanindakiPiciesiMakineyeBosaltiyor, 0, -1, 1, 0, -1},
    };
    keepPieces(2, slotRow);
    WorkerPC& w = addWorker(Vec3(0.f), 2);
    for (const Case& c : cases) {
        // Starting from both values is what tells "left alone" from "written": a flag that is
        // wrongly set to false would pass unnoticed if it began as false.
        for (const bool before : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(c.state) << " carrying " << c.carried << " from " << before);
            *w.animator = WorkerAnimator{before, before, before, before};
            // Fills the list straight from the puzzle, which needs at least as many game pieces as
            // the largest carried value, 2.
            w.piciesWorkerList.assign(puzzle->piciesGameList.begin(), puzzle->piciesGameList.begin() + c.carried);
            w.workerStatusType = c.state;
            w.setAnimation();
            const auto expect = [&](int want, bool got, const char* flag) {
                // A want of -1 expects the starting value back; otherwise 1 expects true and 0
                // expects false.
                EXPECT_EQ(got, want < 0 ? before : want == 1) << flag;
            };
            expect(c.isRun, w.animator->isRun, "isRun");
            expect(c.isLoadIdle, w.animator->isLoadIdle, "isLoadIdle");
            expect(c.isLoadRun, w.animator->isLoadRun, "isLoadRun");
            expect(c.isHappy, w.animator->isHappy, "isHappy");
        }
    }
}

}  // namespace pel::test
