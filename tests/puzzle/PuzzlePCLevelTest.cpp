#include <algorithm>
#include <numeric>
#include <vector>

#include "GameFixture.h"
#include "core/GameJson.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "factory/LevelPC.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/store/RecordJson.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel::test {
namespace {

// The puzzle as level construction builds and restores it.
class PuzzlePCLevelTest : public GameFixture {
protected:
    // A relaunch that finds level 0 ("cadi", 25 x 25 jigsaw) in progress with `completed` placed.
    void storeLevelZeroInProgress(const std::vector<int>& completed) {
        storeSettings(0);
        Log log;
        Random random(3);
        JsonLevelPuzzleSave r;
        // The record is first filled as for a new level 0, so that its other fields are
        // consistent, and the placed pieces are added afterwards.
        r.setFirstSetting(log, random, ZbFunc::stringToArray(LevelCatalogue::text(), "*").at(0), 0, 0);
        r.sv_completed_picies = completed;
        JsonLevelPuzzleSave::saveJson(prefs(), r);
    }
};

TEST_F(PuzzlePCLevelTest, ResumedLevelPromotesExactlyTheCellsWhoseNeighbourhoodIsPlaced) {
    std::vector<int> all(625);
    std::iota(all.begin(), all.end(), 0);
    Random r(21);
    // Shuffles from the back, swapping each position with one at or before it; the fixed seed
    // keeps the 450 chosen pieces the same on each run.
    for (int i = 624; i > 0; --i)
        std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(r.range(0, i + 1))]);
    const std::vector<int> completed(all.begin(), all.begin() + 450);  // stored in no particular order
    makeSession();
    // The record has to be stored before startGame, which decides whether the level is resumed.
    storeLevelZeroInProgress(completed);
    startGame();
    // Without this check a level started afresh would fail later with a less clear message.
    ASSERT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    const PuzzlePC& puzzle = *lc().currentPuzzle;
    ASSERT_FALSE(puzzle.isDiamond());
    ASSERT_EQ(puzzle.completedPiciesCount, 450);
    int promoted = 0;
    for (const PiciePC* p : puzzle.piciesGameList) {
        // Columns and rows 0 and 24 have no full ring of neighbours. Leaving them out also keeps
        // the lookups below inside the board, because the loops stop as soon as whole is false.
        bool whole = p->x >= 1 && p->y >= 1 && p->x <= 23 && p->y <= 23;
        for (int x = p->x - 1; whole && x <= p->x + 1; ++x)
            for (int y = p->y - 1; whole && y <= p->y + 1; ++y)
                whole = puzzle.piciesGame(x, y)->piciesStatusType == EnumPiciesStatusType::PiciesEnd;
        EXPECT_EQ(puzzle.piciesGameOptimized[static_cast<std::size_t>(p->index)], whole) << p->x << "," << p->y;
        promoted += whole ? 1 : 0;
    }
    // Makes sure the stored set contains some complete blocks; otherwise the comparison would pass
    // with nothing switched.
    EXPECT_GT(promoted, 0);
}

// While pieces are missing the outer ring keeps its jigsaw shapes; the finished picture shows every
// piece as its flat quad, so no tab outline is left on it (the border's on the wall too).
TEST_F(PuzzlePCLevelTest, FinishedPictureShowsEveryPieceFlatTheBorderToo) {
    startGame();
    PuzzlePC& puzzle = *lc().currentPuzzle;
    const auto flat = [](const PiciePC& p) { return p.puzzleObjOptimize->activeSelf() && !p.puzzleObj->activeSelf(); };
    puzzle.optimizeBorderPicies();  // nothing placed yet: nothing changes
    for (const PiciePC* p : puzzle.piciesGameList) ASSERT_FALSE(flat(*p)) << p->x << "," << p->y;
    engine().input().pressKey(Key::Digit6);
    stepFrames(30);
    engine().input().releaseKey(Key::Digit6);
    ASSERT_TRUE(runUntil([&] { return !lc().isPlay; }, 600));
    int border = 0;
    for (const PiciePC* p : puzzle.piciesGameList) {
        EXPECT_TRUE(flat(*p)) << p->x << "," << p->y;
        EXPECT_TRUE(puzzle.piciesGameOptimized[static_cast<std::size_t>(p->index)]);
        border += (p->x == 0 || p->y == 0 || p->x == 24 || p->y == 24) ? 1 : 0;
    }
    EXPECT_EQ(border, 96);
}

TEST_F(PuzzlePCLevelTest, LevelConstructionQueuesEveryPieceInTheRecordedOrder) {
    startGame();
    const PuzzlePC& puzzle = *lc().currentPuzzle;
    // The record holds the order as a number and the puzzle as an enum, hence the cast.
    EXPECT_EQ(static_cast<int>(puzzle.piciesShortType), lc().currentJsonLevelPuzzle.piciesShortType);
    EXPECT_EQ(puzzle.piciesGameRandomList.size(), puzzle.piciesGameList.size());
    EXPECT_EQ(puzzle.piciesGroundList.front()->node().parent(), lc().currentLevel->puzzleGroundParent);
}

}  // namespace
}  // namespace pel::test
