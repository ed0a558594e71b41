/*
 * Checks that a part-played level comes back with the upgrades, gold and placed pieces it was
 * saved with. Each case makes a session, writes a settings record and a saved level of the same
 * number into its prefs, and then starts the game, which reads both. The restored state is
 * compared in LevelControl, in the machines and workers of the level, on the game panel and in the
 * piece meshes.
 */
#include <numeric>

#include "GameFixture.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/store/RecordJson.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

class LevelCreateTest : public GameFixture {
protected:
    // Upgrade steps, not the factors or capacities they lead to. The cases fill this struct by
    // position, so the order of the members matters.
    struct Steps {
        int workers, workerCapacity, speed, income, machines, machineCapacity;
    };
    // Settings at `level` and a saved level of the catalogue entry of the same number, as a
    // relaunch finds them.
    void storeResumable(int level, const Steps& s, int gold, int completed) {
        // The settings and the saved level must carry the same number, otherwise the start takes
        // the saved level for a finished one and makes a fresh one.
        storeSettings(level);
        Log log;
        Random random(3);
        JsonLevelPuzzleSave r;
        r.setFirstSetting(log, random,
                          ZbFunc::stringToArray(LevelCatalogue::text(), "*").at(static_cast<std::size_t>(level)), level,
                          level);
        r.sv_completed_picies.resize(static_cast<std::size_t>(completed));
        // Pieces 0 to completed - 1 count as placed.
        std::iota(r.sv_completed_picies.begin(), r.sv_completed_picies.end(), 0);
        r.sv_workerCount = s.workers;
        r.sv_workerCapasity = s.workerCapacity;
        r.sv_speed = s.speed;
        r.sv_income = s.income;
        r.sv_machineCount = s.machines;
        r.sv_machineCapasity = s.machineCapacity;
        r.sv_gold = gold;
        JsonLevelPuzzleSave::saveJson(prefs(), r);
    }
};

TEST_F(LevelCreateTest, ResumedLevelIsRestoredAsItWasPlayed) {
    // `speed` and `income` are the expected factors: step 4 gives 2.2 and step 3 gives 2.0, while
    // step 1 leaves the factor at 1. In these cases the number of machines equals its step and
    // their capacity is one more, so steps 2 and 2 give two machines of capacity 3.
    struct Case {
        const char* name;
        Steps steps;
        float speed, income;
        std::size_t machines;
        int machineCapacity;
    };
    // Entry 5 is pa_castle, Normal format, 29 x 29 = 841 pieces.
    for (const Case& c : {Case{"bought steps", {3, 2, 4, 4, 2, 2}, 2.2f, 2.2f, 2, 3},
                          Case{"starting steps keep the fresh factors", {0, 1, 1, 1, 1, 1}, 1.f, 1.f, 1, 2},
                          Case{"each factor follows its own step", {1, 1, 1, 3, 1, 1}, 1.f, 2.f, 1, 2}}) {
        SCOPED_TRACE(c.name);
        makeSession();
        storeResumable(5, c.steps, 640, 120);
        startGame();
        ASSERT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
        const LevelPC& level = *lc().currentLevel;
        EXPECT_FLOAT_EQ(lc().globalSpeed, c.speed);
        // The original speed has to be restored too, because a temporary speed-up falls back to
        // it.
        EXPECT_FLOAT_EQ(lc().globalSpeedOrijinal, c.speed);
        EXPECT_FLOAT_EQ(lc().globalIncome, c.income);
        ASSERT_EQ(level.currentMachines.size(), c.machines);
        for (const MachinePC* m : level.currentMachines) EXPECT_EQ(m->maxPiciesCount, c.machineCapacity);
        ASSERT_EQ(level.currentWorkers.size(), static_cast<std::size_t>(c.steps.workers));
        for (const WorkerPC* w : level.currentWorkers) {
            // The saved step brings back that many standard workers, each with the saved capacity
            // step as its capacity.
            EXPECT_EQ(w->workerType, EnumWorkerType::Worker_Standart);
            EXPECT_EQ(w->workerCapasity, c.steps.workerCapacity);
        }
        const PanelGame& panel = *mc().pm->panelGame;
        EXPECT_EQ(panel.completedShown, 120);
        EXPECT_EQ(panel.totalShown, 841);
        // Placed pieces must not be queued again: 841 - 120 leaves 721.
        EXPECT_EQ(lc().currentPuzzle->piciesGameRandomList.size(), 841u - 120u);
        int flat = 0;
        // Adds 1 for each piece that has a mesh and lies flat; a piece without a mesh counts as 0.
        for (const PiciePC* p : lc().currentPuzzle->piciesGameList) flat += p->puzzleMesh && p->puzzleMesh->lyingFlat;
        EXPECT_EQ(flat, 120) << "resumed pieces lie flat on the frame";
        EXPECT_EQ(gameJson().goldChain, 640);
    }
}

}  // namespace
}  // namespace pel::test
