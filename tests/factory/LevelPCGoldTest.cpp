#include <vector>

#include "GameFixture.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

class LevelPCGoldTest : public GameFixture {
protected:
    LevelPC& level() { return *lc().currentLevel; }
    PuzzlePC& puzzle() { return *lc().currentPuzzle; }
    // Keeps the queue to what the rewards take: a running machine would take from it too.
    void stopMachines() {
        for (MachinePC* m : level().currentMachines) {
            engine().loop().cancelOwner(m);
            m->isPlay = false;
        }
    }
};

TEST_F(LevelPCGoldTest, GoldRewardPlacesUpToWhatIsLeftInTheQueue) {
    struct Case {
        const char* name;
        int leftInQueue;
        int reward;
        int placed;
    };
    for (const Case& c : {Case{"ordinary burst", 625, 20, 20}, Case{"more than is left", 25, 40, 25},
                          Case{"nothing asked", 625, 0, 0}, Case{"negative", 625, -3, 0}}) {
        SCOPED_TRACE(c.name);
        makeSession();
        startGame();
        stopMachines();
        for (PiciePC* p : puzzle().piciesGameList) p->isGem = false;  // one price per piece here
        auto& queue = puzzle().piciesGameRandomList;
        level().extraPicieGoldAnimation(level().currentPicieGold, 625 - c.leftInQueue);
        ASSERT_EQ(static_cast<int>(queue.size()), c.leftInQueue);
        settlePlacements();
        const int placedBefore = puzzle().completedPiciesCount;
        const int goldBefore = gameJson().goldChain;
        const std::vector<PiciePC*> front(queue.begin(), queue.begin() + c.placed);

        level().extraPicieGoldAnimation(level().currentPicieGold, c.reward);

        // Taken from the queue at once, booked as each drop ends.
        EXPECT_EQ(static_cast<int>(queue.size()), c.leftInQueue - c.placed);
        EXPECT_TRUE(level().animationWorker->piciesWorkerList.empty());
        settlePlacements();
        EXPECT_EQ(puzzle().completedPiciesCount - placedBefore, c.placed);
        EXPECT_EQ(gameJson().goldChain - goldBefore, 5 * c.placed);
        EXPECT_EQ(mc().pm->panelGame->completedShown, puzzle().completedPiciesCount);
        // The front of the queue, in its own slots (the drop ends just above the slot) at the slots' size.
        for (PiciePC* piece : front) {
            const PiciePC* slot = puzzle().piciesGroundList[static_cast<std::size_t>(piece->index)];
            ASSERT_EQ(piece->piciesStatusType, EnumPiciesStatusType::PiciesEnd);
            ASSERT_EQ(piece->node().parent(), slot->node().parent());
            ASSERT_LT(glm::distance(piece->node().localPosition(), slot->node().localPosition() + Vec3(0.f, 0.1f, 0.f)),
                      1e-5f);
            ASSERT_EQ(piece->node().localScale(), slot->node().localScale());
        }
        // A reward that takes the last piece ends the puzzle as usual (the second step is due 2.1 s
        // after the last booking).
        EXPECT_EQ(engine().loop().isInvoking(&level(), "completionPuzzle2"), queue.empty());
    }
}

TEST_F(LevelPCGoldTest, EveryPlacementRunsTheGoldCheck) {
    startGame();
    PicieGold& gold = *level().currentPicieGold;
    const int first = gold.kacinciPiciestenSonraCikacak.at(0);
    // Reward pieces count like any other: a burst that ends on the scheduled count releases the piece.
    level().extraPicieGoldAnimation(&gold, first);
    EXPECT_EQ(gold.kacDefaCikti, 0);  // the check runs as each piece is booked
    settlePlacements();
    EXPECT_EQ(gold.kacDefaCikti, 1);
    EXPECT_TRUE(gold.isShown());
}

}  // namespace
}  // namespace pel::test
