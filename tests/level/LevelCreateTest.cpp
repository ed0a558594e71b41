/*
 * Checks that a saved level comes back in a new session as it was left. One test writes a save
 * record by hand and compares the factors, crew, machines and counts that the started game builds
 * from it. The other plays a level, quits, starts again on the same store and compares a text
 * description of each placed piece. Records written by hand go in between makeSession and
 * startGame, because startGame is what picks them up.
 */
#include <map>
#include <numeric>
#include <sstream>
#include <string>

#include "GameFixture.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/resource/Texture.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/store/RecordJson.h"
#include "TempDir.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {


// What a player sees of a piece: which of its parts show, and every material they show it in.
std::string lookOf(const PiciePC& p) {
    std::ostringstream out;
    // A null renderer adds no text at all, so a piece that lost its renderer reads differently
    // from one with an empty material list.
    const auto materials = [&](const MeshRenderer* r) {
        if (!r) return;
        out << (r->lyingFlat ? " flat" : " raised");
        for (const Material& m : r->materials)
            out << " [" << m.color.r << ',' << m.color.g << ',' << m.color.b << ',' << m.color.a << ' '
                << (m.mainTexture ? m.mainTexture->name() : "-") << ' ' << m.textureScale.x << ',' << m.textureScale.y
                << ' ' << m.textureOffset.x << ',' << m.textureOffset.y << ']';
    };
    // A missing node and an inactive one both read "-", but the materials of a hidden node are
    // still listed, so a wrong material on a hidden part counts as a difference.
    const auto part = [&](const char* name, const SceneNode* n) {
        out << ' ' << name << (n && n->activeSelf() ? "+" : "-");
        if (n) materials(n->getComponent<MeshRenderer>());
    };
    part("shape", p.puzzleObj);
    materials(p.puzzleMesh);
    part("quad", p.puzzleObjOptimize);
    part("back", p.picieDiamondBack);
    return out.str();
}

// A placed piece's look, with where it lies against its slot and whether the slot still shows under it.
std::map<int, std::string> placedLooks(const PuzzlePC& puzzle) {
    std::map<int, std::string> looks;
    for (const PiciePC* p : puzzle.piciesGameList) {
        if (p->piciesStatusType != EnumPiciesStatusType::PiciesEnd) continue;
        // The piece's index is also its slot's position in piciesGroundList, whatever order the
        // pieces have in piciesGameList.
        const SceneNode& slot = puzzle.piciesGroundList[static_cast<std::size_t>(p->index)]->node();
        std::ostringstream where;
        // Offsets from the slot, so a piece lying exactly on it gives 0,0,0. Both positions are
        // local and compare directly only under one parent, which is why the text also records
        // whether the parents match.
        const Vec3 d = p->node().localPosition() - slot.localPosition();
        const Vec3 s = p->node().localScale() - slot.localScale();
        where << (p->node().parent() == slot.parent() ? "on the frame" : "elsewhere") << " at " << d.x << ',' << d.y
              << ',' << d.z << " scaled " << s.x << ',' << s.y << ',' << s.z
              << (slot.activeSelf() ? " over its slot" : " in place of its slot");
        // Keyed by piece index, so two runs can be compared even if their piece lists are ordered
        // differently.
        looks[p->index] = where.str() + lookOf(*p);
    }
    return looks;
}

class LevelCreateTest : public GameFixture {
protected:
    // Filled by position in the cases: {3, 2, 4, 4, 2, 2} is 3 workers of capacity step 2, speed
    // and income step 4, and 2 machines of capacity step 2. All are ints, so swapped values still
    // compile.
    struct Steps {
        int workers, workerCapacity, speed, income, machines, machineCapacity;
    };
    // Settings at `level` and a saved level of the catalogue entry of the same number, as a
    // relaunch finds them.
    void storeResumable(int level, const Steps& s, int gold, int completed) {
        storeSettings(level);
        Log log;
        Random random(3);
        JsonLevelPuzzleSave r;
        // The record first takes the catalogue entry's own settings, then the lines below lay the
        // progress over them. Keep this order, or the progress could be overwritten.
        r.setFirstSetting(log, random,
                          ZbFunc::stringToArray(LevelCatalogue::text(), "*").at(static_cast<std::size_t>(level)), level,
                          level);
        // The completed pieces are the first ones by index: 120 gives 0 to 119, and 0 gives an
        // empty list. The count must not be negative, since it is cast to an unsigned size.
        r.sv_completed_picies.resize(static_cast<std::size_t>(completed));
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
    struct Case {
        const char* name;
        Steps steps;
        // Expected factors for the saved steps: step 1 gives 1, income step 3 gives 2, and step 4
        // gives 2.2 for both. The third case pairs speed step 1 with income step 3, so mixing up
        // the two fields would fail there.
        float speed, income;
        std::size_t machines;
        // One more than the saved step: step 1 expects 2 pieces, step 2 expects 3.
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
        // Without this flag the game built a fresh level, and the checks below would say nothing
        // about restoring.
        ASSERT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
        const LevelPC& level = *lc().currentLevel;
        EXPECT_FLOAT_EQ(lc().globalSpeed, c.speed);
        EXPECT_FLOAT_EQ(lc().globalSpeedOrijinal, c.speed);
        EXPECT_FLOAT_EQ(lc().globalIncome, c.income);
        ASSERT_EQ(level.currentMachines.size(), c.machines);
        for (const MachinePC* m : level.currentMachines) EXPECT_EQ(m->maxPiciesCount, c.machineCapacity);
        ASSERT_EQ(level.currentWorkers.size(), static_cast<std::size_t>(c.steps.workers));
        // The case with no workers skips this loop, so there only the crew size is checked.
        for (const WorkerPC* w : level.currentWorkers) {
            EXPECT_EQ(w->workerType, EnumWorkerType::Worker_Standart);
            EXPECT_EQ(w->workerCapasity, c.steps.workerCapacity);
        }
        const PanelGame& panel = *mc().pm->panelGame;
        EXPECT_EQ(panel.completedShown, 120);
        EXPECT_EQ(panel.totalShown, 841);
        // Pieces already placed must be left out of the pile still to be worked on: 841 - 120 =
        // 721.
        EXPECT_EQ(lc().currentPuzzle->piciesGameRandomList.size(), 841u - 120u);
        int flat = 0;
        // Adds 1 for a flat piece and 0 for a raised one or one without a mesh.
        for (const PiciePC* p : lc().currentPuzzle->piciesGameList) flat += p->puzzleMesh && p->puzzleMesh->lyingFlat;
        EXPECT_EQ(flat, 120) << "resumed pieces lie flat on the frame";
        EXPECT_EQ(gameJson().goldChain, 640);
    }
}

// Placed pieces come back as play left them, in every format: a Double level's pieces face up (its
// pile lies face down), a gem level's showing their patch of the picture, not a bare gem.
TEST_F(LevelCreateTest, ResumedPiecesShowTheLookPlayGaveThem) {
    struct Case {
        const char* name;
        int level;
        EnumGameplayingFormat format;
        EnumPiciesShapeType shape;
    };
    // The shortcut turns each piece face up as a Double level's machine does, so the two levels
    // whose placed look differs from the pile's are compared.
    for (const Case& c : {Case{"gems", 1, EnumGameplayingFormat::Normal, EnumPiciesShapeType::Diamond},
                          Case{"Double", 3, EnumGameplayingFormat::Double, EnumPiciesShapeType::Jigsaw}}) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps the second from resuming the first one's level,
        // while both sessions of a case share the store through o.
        TempDir dir;
        GameOptions o = options();
        o.prefsPath = dir.path() / "prefs.db";
        makeSession(o);
        storeSettings(c.level);
        startGame();
        ASSERT_EQ(lc().currentJsonLevelPuzzle.gameplayingFormat, c.format);
        ASSERT_EQ(lc().currentJsonLevelPuzzle.piciesShapeType, c.shape);
        engine().input().pressKey(Key::Digit8);  // places pieces as the gold piece's burst does
        stepFrames(12);
        engine().input().releaseKey(Key::Digit8);
        // Must come before the snapshot, which takes in only pieces whose status is already
        // PiciesEnd and records where they lie.
        settlePlacements();
        // The looks are plain strings, so they outlive the session that is closed below.
        const std::map<int, std::string> played = placedLooks(*lc().currentPuzzle);
        // Guards against comparing two empty or nearly empty maps, which would prove little.
        ASSERT_GT(played.size(), 10u);
        session().pause();
        session().quit();

        // No storeSettings this time: the second run has to start from what the first one left in
        // the store.
        makeSession(o);
        startGame();
        ASSERT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
        const std::map<int, std::string> resumed = placedLooks(*lc().currentPuzzle);
        // Equal sizes, together with finding each played index below, mean that the same set of
        // pieces came back.
        ASSERT_EQ(resumed.size(), played.size());
        int differing = 0;
        for (const auto& [index, look] : played) {
            const auto at = resumed.find(index);
            ASSERT_NE(at, resumed.end()) << "piece " << index;
            // The counter goes up only when the looks differ. With 50 differences, three are
            // printed in full and the final check reports 50.
            if (at->second != look && ++differing <= 3)
                ADD_FAILURE() << "piece " << index << "\n played: " << look << "\n resumed:" << at->second;
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace pel::test
