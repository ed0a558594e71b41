#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Camera.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel::test {
namespace {

class PicieGoldTest : public GameFixture {
protected:
    PicieGold& gold() { return *lc().currentLevel->currentPicieGold; }
    PuzzlePC& puzzle() { return *lc().currentPuzzle; }

    // Builds the schedule as for a puzzle of n pieces (the list is only counted).
    void scheduleFor(int n) {
        std::vector<PiciePC*> real = puzzle().piciesGameList;
        puzzle().piciesGameList.assign(static_cast<std::size_t>(n), real.front());
        gold().firstSetting(&mc(), 0);
        puzzle().piciesGameList = std::move(real);
    }
    // Places the front of the dispatch queue as a worker would, and waits until the drops are booked.
    void place(int count) {
        WorkerPC& worker = *lc().currentLevel->animationWorker;
        for (int i = 0; i < count; ++i) {
            PiciePC* piece = puzzle().piciesGameRandomList.front();
            puzzle().piciesGameRandomList.erase(puzzle().piciesGameRandomList.begin());
            worker.piciesWorkerList.push_back(piece);
            worker.gotoPicieGroundToplace(puzzle().piciesGroundList[static_cast<std::size_t>(piece->index)]);
        }
        settlePlacements();
    }
    const Camera& camera() { return *mc().zBCamera->cam; }
    Vec3 screenOfGold() { return camera().worldToScreenPoint(gold().node().position()); }
    bool goldOnScreen() {
        const Vec3 p = screenOfGold();
        return p.z > 0.f && p.x > 50.f && p.y > 50.f && p.x < camera().screenSize().x - 50.f &&
               p.y < camera().screenSize().y - 50.f;
    }
    // Plays the flight and waits until the piece is well inside the screen.
    void playUntilOnScreen() {
        gold().play();
        ASSERT_TRUE(runUntil([&] { return goldOnScreen(); }, 60 * 30));
    }
    int logCount(std::string_view text) {
        const auto& lines = engine().log().lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
    }
};

TEST_F(PicieGoldTest, ScheduleFollowsThePuzzleSize) {
    startGame();
    struct Case {
        int pieces;
        int minCount;
        int maxCount;
        std::vector<int> fixedEntries;  // when the count is not drawn
    };
    for (const Case& c : {Case{299, 0, 0, {}}, Case{300, 3, 4, {}}, Case{400, 2, 2, {66, 199}},
                          Case{450, 2, 2, {74, 224}}, Case{600, 3, 4, {}}, Case{4000, 3, 10, {}}}) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces");
        std::set<int> counts;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            engine().random().seed(seed);
            scheduleFor(c.pieces);
            const PicieGold& g = gold();
            const int k = g.kacDefaCikacak;
            ASSERT_EQ(static_cast<int>(g.kacinciPiciestenSonraCikacak.size()), k);
            ASSERT_GE(k, c.minCount);
            ASSERT_LE(k, c.maxCount);
            counts.insert(k);
            if (!c.fixedEntries.empty()) {
                ASSERT_EQ(g.kacinciPiciestenSonraCikacak, c.fixedEntries);
            }
            // Half a spacing in, then a full spacing apart.
            const int d = c.pieces / (k + 1);
            for (int i = 0; i < k; ++i)
                ASSERT_EQ(g.kacinciPiciestenSonraCikacak[static_cast<std::size_t>(i)], d - d / 2 - 1 + i * d);
            EXPECT_EQ(g.kacDefaCikti, 0);
            EXPECT_EQ(g.picieCount, 0);
        }
        // Every count of the range comes up, and nothing outside it.
        EXPECT_EQ(static_cast<int>(counts.size()), c.maxCount - c.minCount + 1);
    }
}

TEST_F(PicieGoldTest, LogsTheScheduleAsItIsBuilt) {
    startGame();
    scheduleFor(400);
    EXPECT_EQ(logCount("max 1"), 1);
    EXPECT_EQ(logCount("nerde cikacak:133 - toplam : 400  kacdefa çıkacak: 2, min: 3 , max: 4"), 1);
    EXPECT_EQ(logCount("Burda çıkacak : 1 : 66"), 1);
    EXPECT_EQ(logCount("Burda çıkacak : 2 : 199"), 1);
    EXPECT_EQ(logCount("Burda çıkacak : 2 : 332"), 1);  // logged, but the schedule is full
    scheduleFor(4000);
    EXPECT_EQ(logCount("max 13"), 1);  // logged before the clamp to 10
    EXPECT_TRUE(logHas(" , max: 10"));
}

TEST_F(PicieGoldTest, SmallPuzzleNeverShowsIt) {
    startGame();
    scheduleFor(299);
    puzzle().completedPiciesCount = 0;
    place(30);
    EXPECT_FALSE(gold().isShown());
    EXPECT_EQ(gold().kacDefaCikti, 0);
    EXPECT_FALSE(logHas("picie Gold Control : "));
}

TEST_F(PicieGoldTest, ShowsUpExactlyAtEachScheduledCount) {
    startGame();  // 625 pieces: 3 or 4 appearances
    const std::vector<int> schedule = gold().kacinciPiciestenSonraCikacak;
    ASSERT_GE(schedule.size(), 3u);
    EXPECT_FALSE(gold().isShown());
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testing::Message() << "appearance " << k);
        place(schedule[k] - puzzle().completedPiciesCount - 1);
        EXPECT_EQ(gold().kacDefaCikti, static_cast<int>(k));
        if (k == 0) {
            EXPECT_FALSE(gold().isShown());
        }
        place(1);
        EXPECT_EQ(gold().kacDefaCikti, static_cast<int>(k) + 1);
        EXPECT_TRUE(gold().isShown());
        EXPECT_TRUE(gold().isFlying());
        EXPECT_TRUE(
            logHas("picie Gold Control : " + std::to_string(schedule[k]) + " - " + std::to_string(schedule[k])));
        gold().stop();
    }
    EXPECT_EQ(logCount("şimdi çıkartalım artık :"), 2);
}

TEST_F(PicieGoldTest, PassedEntriesAreSkippedOnePerPlacementAndNeverShown) {
    startGame();
    const std::vector<int> schedule = gold().kacinciPiciestenSonraCikacak;
    ASSERT_GE(schedule.size(), 3u);
    // As in a resumed level that is already past two appearances.
    puzzle().completedPiciesCount = schedule[1] + 5;
    for (const int expected : {1, 2, 2, 2}) {
        place(1);
        EXPECT_EQ(gold().kacDefaCikti, expected);
        EXPECT_FALSE(gold().isShown());
    }
    EXPECT_FALSE(gold().isFlying());
}

TEST_F(PicieGoldTest, DeveloperKeyReleasesItWithoutUsingAnEntry) {
    startGame();
    engine().input().pressKey(Key::U);
    stepFrames(1);
    engine().input().releaseKey(Key::U);
    EXPECT_TRUE(gold().isShown());
    EXPECT_TRUE(gold().isFlying());
    EXPECT_EQ(gold().kacDefaCikti, 0);
}

// Its long side on a 540 x 960 phone screen, in pixels: the corners of its model projected.
TEST_F(PicieGoldTest, FlyingPieceIsAFingertipTargetAndPulsesUntilItHides) {
    startGame();
    playUntilOnScreen();
    SceneNode& model = *gold().gmGold;
    const Mesh& mesh = *model.getComponent<MeshRenderer>()->mesh;
    const auto longSide = [&] {
        Vec2 lo(1e9f), hi(-1e9f);
        for (int c = 0; c < 8; ++c) {
            const Vec3 local((c & 1) ? mesh.boundsMax.x : mesh.boundsMin.x, (c & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                             (c & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            const Vec3 p = camera().worldToScreenPoint(model.transformPoint(local));
            lo = glm::min(lo, Vec2(p.x, p.y));
            hi = glm::max(hi, Vec2(p.x, p.y));
        }
        const Vec2 extent = (hi - lo) * (540.f / camera().screenSize().x);
        return std::max(extent.x, extent.y);
    };
    float smallest = 1e9f, scaleLo = 1e9f, scaleHi = 0.f;
    while (goldOnScreen() && gold().isShown()) {
        smallest = std::min(smallest, longSide());
        scaleLo = std::min(scaleLo, model.localScale().x);
        scaleHi = std::max(scaleHi, model.localScale().x);
        stepFrames(6);
    }
    EXPECT_GE(smallest, 44.f);
    EXPECT_GT(scaleHi, scaleLo * 1.15f);  // it swells and shrinks back while shown
    // Hidden, it rests at its own scale, so the next appearance swells from the same size.
    gold().stop();
    EXPECT_FLOAT_EQ(model.localScale().x, scaleLo);
    stepSeconds(1.f);
    EXPECT_FLOAT_EQ(model.localScale().x, scaleLo);
}

TEST_F(PicieGoldTest, UntappedFlightLoopsOverTheLevelAndEndsHiddenAfter30SecondsPayingNothing) {
    startGame();
    const int goldBefore = gameJson().goldChain;
    const int placedBefore = puzzle().completedPiciesCount;
    gold().play();
    SceneNode& n = gold().node();
    const float y = n.position().y;
    EXPECT_FLOAT_EQ(y, 6.f);
    EXPECT_NEAR(glm::distance(n.position(), Vec3(15.f, y, 15.f)), 0.f, 1e-4f);
    // It sets off toward the first control point (5, y, 35): north, a little west.
    stepSeconds(0.5f);
    const Vec3 early = n.position() - Vec3(15.f, y, 15.f);
    EXPECT_GT(early.z, 0.f);
    EXPECT_LT(early.x, 0.f);
    EXPECT_GT(early.z, -early.x);
    float minX = 15.f, maxZ = 15.f;
    while (engine().loop().time() < 29.5) {
        stepFrames(1);
        ASSERT_TRUE(gold().isShown());
        ASSERT_NEAR(n.position().y, y, 1e-3f);
        minX = std::min(minX, n.position().x);
        maxZ = std::max(maxZ, n.position().z);
    }
    // It bends toward (5, y, 35) and (-30, y, 10).
    EXPECT_LT(minX, -5.f);
    EXPECT_GT(maxZ, 20.f);
    stepSeconds(1.f);
    EXPECT_FALSE(gold().isShown());
    EXPECT_FALSE(gold().isFlying());
    EXPECT_NEAR(glm::distance(n.position(), Vec3(15.f, y, 15.f)), 0.f, 1e-3f);
    EXPECT_EQ(gameJson().goldChain, goldBefore);
    EXPECT_EQ(puzzle().completedPiciesCount, placedBefore);
}

TEST_F(PicieGoldTest, SecondReleaseDuringAFlightRestartsItVisible) {
    startGame();
    gold().play();
    stepSeconds(20.f);
    ASSERT_TRUE(gold().isFlying());
    gold().play();
    EXPECT_NEAR(glm::distance(gold().node().position(), Vec3(15.f, 6.f, 15.f)), 0.f, 1e-4f);
    EXPECT_TRUE(gold().isShown());
    stepSeconds(15.f);  // past the end of the first flight
    EXPECT_TRUE(gold().isShown());
    EXPECT_TRUE(gold().isFlying());
    stepSeconds(15.5f);
    EXPECT_FALSE(gold().isShown());
    EXPECT_FALSE(gold().isFlying());
}

TEST_F(PicieGoldTest, TapOnTheFlyingPiecePaysOneBurstOnce) {
    struct Case {
        const char* name;
        bool pointer;
        int fingers;  // the tapping finger and the others resting far away
        bool pays;
    };
    for (const Case& c : {Case{"pointer press", true, 0, true}, Case{"one finger held", false, 1, true},
                          Case{"two fingers", false, 2, false}}) {
        SCOPED_TRACE(c.name);
        makeSession();
        startGame();
        // Plain pieces and no scheduled appearance, so the burst itself neither pays triple nor
        // releases the piece again.
        for (PiciePC* p : puzzle().piciesGameList) p->isGem = false;
        gold().kacDefaCikacak = 0;
        playUntilOnScreen();
        const Vec3 s = screenOfGold();
        const Vec2 at(s.x, s.y);
        const int goldBefore = gameJson().goldChain;
        const int placedBefore = puzzle().completedPiciesCount;
        Input& input = engine().input();
        if (c.pointer) input.setPointer(at, true);
        if (c.fingers == 1) input.setTouches({at});
        if (c.fingers == 2) input.setTouches({at, Vec2(5.f, 5.f)});
        stepFrames(1);
        // Held, the finger keeps casting rays; the piece is gone, so they miss.
        for (int i = 0; i < 10; ++i) {
            if (c.fingers)
                input.setTouches(c.fingers == 1 ? std::vector<Vec2>{at} : std::vector<Vec2>{at, Vec2(5.f, 5.f)});
            stepFrames(1);
        }
        input.setPointer(at, false);
        input.setTouches({});
        stepFrames(1);
        settlePlacements();
        const int placed = puzzle().completedPiciesCount - placedBefore;
        if (!c.pays) {
            EXPECT_EQ(placed, 0);
            EXPECT_TRUE(gold().isShown());
            EXPECT_EQ(logCount("heyyoPicieGoldTag"), 0);
            continue;
        }
        EXPECT_EQ(logCount("heyyoPicieGoldTag"), 1);
        EXPECT_FALSE(gold().isShown());
        EXPECT_TRUE(gold().isFlying());  // runs on unseen
        EXPECT_GE(placed, 15);
        EXPECT_LE(placed, 99);
        EXPECT_EQ(placed, gold().picieCount);
        EXPECT_EQ(gameJson().goldChain - goldBefore, 5 * placed);
    }
}

TEST_F(PicieGoldTest, RewardSizeCoversFifteenToNinetyNine) {
    startGame();
    std::set<int> sizes;
    // Once the queue is empty the rewards place nothing; the draws go on.
    for (int i = 0; i < 1000; ++i) {
        gold().addPicie();
        sizes.insert(gold().picieCount);
    }
    EXPECT_TRUE(puzzle().piciesGameRandomList.empty());
    settlePlacements();
    EXPECT_EQ(*sizes.begin(), 15);
    EXPECT_EQ(*sizes.rbegin(), 99);
    EXPECT_EQ(sizes.size(), 85u);
    EXPECT_EQ(puzzle().completedPiciesCount, 625);
}

TEST_F(PicieGoldTest, DestroyedLevelsFlightAndTapTestNeverFireInTheNextLevel) {
    startGame();
    playUntilOnScreen();
    const void* oldNode = &gold().node();
    PicieGold* oldGold = &gold();
    lc().restartGame();
    stepFrames(1);  // the old level goes at the end of this frame
    ASSERT_NE(&gold(), oldGold);
    EXPECT_FALSE(engine().animator().isTweening(oldNode));
    EXPECT_FALSE(gold().isShown());

    // Only the new level's tap test sees the new piece.
    playUntilOnScreen();
    const Vec3 s = screenOfGold();
    engine().input().setPointer(Vec2(s.x, s.y), true);
    stepFrames(1);
    engine().input().setPointer(Vec2(s.x, s.y), false);
    EXPECT_EQ(logCount("heyyoPicieGoldTag"), 1);
    settlePlacements();
    EXPECT_EQ(puzzle().completedPiciesCount, gold().picieCount);
    // Long past both flights' ends: nothing of the old level wakes up.
    stepSeconds(35.f);
    EXPECT_FALSE(gold().isShown());
    EXPECT_EQ(puzzle().completedPiciesCount, gold().picieCount);
}

}  // namespace
}  // namespace pel::test
