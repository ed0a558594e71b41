#include <vector>

#include "GameFixture.h"
#include "factory/LevelPC.h"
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
        for (PiciePC* p : puzzle().piciesGameList) p->isGem = false;  // one price per piece here
        auto& queue = puzzle().piciesGameRandomList;
        level().extraPicieGoldAnimation(level().currentPicieGold, 625 - c.leftInQueue);
        ASSERT_EQ(static_cast<int>(queue.size()), c.leftInQueue);
        const int placedBefore = puzzle().completedPiciesCount;
        const int goldBefore = gameJson().goldChain;
        const std::vector<PiciePC*> front(queue.begin(), queue.begin() + c.placed);

        level().extraPicieGoldAnimation(level().currentPicieGold, c.reward);

        EXPECT_EQ(puzzle().completedPiciesCount - placedBefore, c.placed);
        EXPECT_EQ(static_cast<int>(queue.size()), c.leftInQueue - c.placed);
        EXPECT_EQ(gameJson().goldChain - goldBefore, 5 * c.placed);
        EXPECT_EQ(mc().pm->panelGame->completedShown, puzzle().completedPiciesCount);
        EXPECT_TRUE(level().animationWorker->piciesWorkerList.empty());
        // The front of the queue, in its own slots at the slots' size.
        for (PiciePC* piece : front) {
            const PiciePC* slot = puzzle().piciesGroundList[static_cast<std::size_t>(piece->index)];
            ASSERT_EQ(piece->piciesStatusType, EnumPiciesStatusType::PiciesEnd);
            ASSERT_EQ(piece->node().parent(), slot->node().parent());
            ASSERT_EQ(piece->node().localPosition(), slot->node().localPosition());
            ASSERT_EQ(piece->node().localScale(), slot->node().localScale());
        }
        // A reward that takes the last piece ends the puzzle as usual.
        EXPECT_EQ(engine().loop().isInvoking(&level(), "completionPuzzle1"), queue.empty());
    }
}

TEST_F(LevelPCGoldTest, EveryPlacementRunsTheGoldCheck) {
    startGame();
    PicieGold& gold = *level().currentPicieGold;
    const int first = gold.kacinciPiciestenSonraCikacak.at(0);
    // Reward pieces count like any other: a burst that ends on the scheduled count releases the piece.
    level().extraPicieGoldAnimation(&gold, first);
    EXPECT_EQ(gold.kacDefaCikti, 1);
    EXPECT_TRUE(gold.isShown());
}

}  // namespace
}  // namespace pel::test
