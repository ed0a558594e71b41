/*
 * Drives a real LevelPC inside a game session and checks the scene it builds, the machines and
 * workers it adds, what purchases and placed pieces do to the gold, and how a puzzle ends. The
 * tests start a new session through begin(), change the level record, the gold or the property
 * steps directly, then call the level or let simulated time pass. Where the level's set-up depends
 * on the record, the record is edited first and the level is built again, because the set-up is
 * read at build time. Results are read from the scene nodes, the stored record, the log and the
 * panels, so the order of save, payment and refresh can be checked as well as the final values.
 */
#include <cmath>
#include <functional>
#include <string>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "factory/ZBCatch.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PiciePC.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

constexpr float kEps = 1e-4f;

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product. The dot is the cosine of half the angle between the two, so the limit of 1 - 1e-5 lets
// them differ by about half a degree.
bool sameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-5f; }

// Compares component by component and not by distance, so an error of kEps or more on one axis is
// enough to fail.
bool near(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(kEps))); }

class LevelPCTest : public GameFixture {
protected:
    // A new session replaces the old one, so calling this inside a case loop keeps gold, property
    // steps and the stored record of one case out of the next. Pointers from the earlier session
    // must not be used afterwards.
    void begin(bool developerMode = true) {
        GameOptions o = options();
        o.developerMode = developerMode;
        makeSession(o);
        startGame();
    }
    // Looked up afresh on each call, because rebuild() and newGame() replace the current level. A
    // reference kept from before such a call belongs to the old level.
    LevelPC& level() { return *lc().currentLevel; }
    LevelProperties& props() { return *lc().currentLevelProperties; }
    PuzzlePC& puzzle() { return *lc().currentPuzzle; }
    PanelGame& panelGame() { return *mc().pm->panelGame; }
    // Returns the live balance by reference, so tests can set it by assignment as well as read it.
    int& gold() { return gameJson().goldChain; }
    // Builds the level again from the current record after `edit`, as a level start does.
    void rebuild(const std::function<void(JsonLevelPuzzleSave&)>& edit) {
        edit(lc().currentJsonLevelPuzzle);
        lc().newGame(1);
        // The frame lets the replaced level go before the test looks at the new one.
        stepFrames(1);
    }
    void rebuildAs(EnumGameplayingFormat format) {
        rebuild([format](JsonLevelPuzzleSave& r) { r.gameplayingFormat = format; });
    }
    // Reads the record back from the preferences on each call, so it shows what was last saved and
    // not the live state. Check that it holds a value before using its fields.
    std::optional<JsonLevelPuzzleSave> stored() { return JsonLevelPuzzleSave::getJson(prefs(), engine().log()); }
    // Counts lines that contain the text, once per line even if it occurs twice in it. The log
    // also holds lines from before the step under test, so take the count before and after and
    // compare the difference.
    int logCount(std::string_view text) const {
        int n = 0;
        for (const auto& line : const_cast<LevelPCTest*>(this)->engine().log().lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    // Takes the level as an argument because tests also look up panels in the sample level, to
    // change them before a level is built from it.
    SceneNode* panel(LevelPC& l, int i) { return l.roomTRF->find("DuvarPano" + std::to_string(i)); }
};

// --- Scene set-up ---

TEST_F(LevelPCTest, BackgroundLevelShowsTheFloorAndHangsNoPicture) {
    begin();
    // The picture exists and the record names it for two panels, so panels without a texture show
    // that the background setting kept them bare, not that a picture could not be found.
    engine().resources().addTexture("puzzle_img/wallA", Texture("wallA", 1, 1, {255, 0, 0, 255}));
    rebuild([](JsonLevelPuzzleSave& r) {
        r.roomOrBackground = "Background";
        r.imagesIndex = 2;
        r.otherImages = {"wallA", "wallA"};
    });
    EXPECT_FALSE(level().roomTRF->activeSelf());
    EXPECT_TRUE(level().floorTRF->activeSelf());
    EXPECT_EQ(level().duvarPanoTrf, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel(level(), i)->getComponent<MeshRenderer>()->material().mainTexture, nullptr);
}

// Panels below imagesIndex get the earlier pictures and the panel at imagesIndex is the target of
// the current one. With index 2, panel 0 shows wallA, panel 1 shows wallB and DuvarPano2 is the
// target. Index 7 has no panel, so the target falls back to DuvarPano0 and nothing is hung.
TEST_F(LevelPCTest, RoomHangsTheEarlierPicturesAndSendsThisOneToThePanelOfItsIndex) {
    begin();
    const Texture* texA = engine().resources().addTexture("puzzle_img/wallA", Texture("wallA", 1, 1, {255, 0, 0, 255}));
    const Texture* texB = engine().resources().addTexture("puzzle_img/wallB", Texture("wallB", 1, 1, {0, 255, 0, 255}));
    const Color grey = Color::rgba(0.5f, 0.5f, 0.5f, 0.5f);
    const Vec3 authored(0.f, 30.f, 0.f);
    // The sample level's panels get a recognisable colour and angle before the rebuilds. A built
    // level starts from these values, so the checks can tell a panel that was changed from one
    // left as authored.
    for (int i = 0; i < 3; ++i) {
        SceneNode* p = panel(*lc().sampleLevel, i);
        p->setLocalEulerAngles(authored);
        p->getComponent<MeshRenderer>()->material().color = grey;
    }
    struct Case {
        int imagesIndex;
        const char* target;
        int hung;  // panels 0..hung-1 show the earlier pictures
    };
    for (const Case& c :
         {Case{0, "DuvarPano0", 0}, Case{1, "DuvarPano1", 1}, Case{2, "DuvarPano2", 2}, Case{7, "DuvarPano0", 0}}) {
        SCOPED_TRACE(c.imagesIndex);
        rebuild([&c](JsonLevelPuzzleSave& r) {
            r.roomOrBackground = "Room";
            r.imagesIndex = c.imagesIndex;
            r.otherImages = {"wallA", "wallB", "wallC"};
        });
        EXPECT_TRUE(level().roomTRF->activeSelf());
        EXPECT_FALSE(level().floorTRF->activeSelf());
        ASSERT_NE(level().duvarPanoTrf, nullptr);
        EXPECT_EQ(level().duvarPanoTrf->name(), c.target);
        EXPECT_EQ(level().duvarPanoTrf->parent(), level().roomTRF);
        // Two entries are enough: the cases hang at most two pictures, and the index is used only
        // below c.hung. The third name, wallC, has no texture registered and is not expected on a
        // panel.
        const Texture* expected[2] = {texA, texB};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            SceneNode* p = panel(level(), i);
            const Material& m = p->getComponent<MeshRenderer>()->material();
            if (i < c.hung) {
                EXPECT_EQ(m.mainTexture, expected[i]);
                EXPECT_EQ(m.color, Color::rgba(1.f, 1.f, 1.f, 1.f));
                // Hanging replaces only the x angle: the authored (0, 30, 0) becomes (-90, 30, 0).
                // The colour turns from grey to white, so the picture is not tinted.
                EXPECT_TRUE(sameRotation(p->localRotation(), quatFromEuler(Vec3(-90.f, 30.f, 0.f))));
            } else {
                EXPECT_EQ(m.mainTexture, nullptr);
                EXPECT_EQ(m.color, grey);
                EXPECT_TRUE(sameRotation(p->localRotation(), quatFromEuler(authored)));
            }
        }
    }
}

// This worker belongs to the level but is kept out of currentWorkers, so code that walks the crew
// does not reach it. Its mesh and its catch are both off, and it is a copy, not the sample worker
// itself.
TEST_F(LevelPCTest, AnimationWorkerIsHiddenIdleAndOutsideTheCrew) {
    begin();
    WorkerPC* w = level().animationWorker;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->node().isChildOf(&level().node()));
    EXPECT_NE(w, lc().sampleWorker);
    EXPECT_FALSE(w->isPlay);
    EXPECT_EQ(w->workerType, EnumWorkerType::Worker_Standart);
    EXPECT_EQ(w->workerCapasity, 1);
    ASSERT_NE(w->zBCatch, nullptr);
    EXPECT_FALSE(w->zBCatch->node().activeSelf());
    ASSERT_NE(w->materyelMesh, nullptr);
    EXPECT_FALSE(w->materyelMesh->enabled);
    EXPECT_TRUE(level().currentWorkers.empty());
    EXPECT_LE(std::abs(w->node().localPosition().x), 9.f);
}

// --- Machines and workers ---

TEST_F(LevelPCTest, MachinesTakeTheMountOfTheirFormatAndNumber) {
    // templateIndex selects from the controller's sampleMachines and parent from the level's
    // parentMachines. Position and angles are local to that parent.
    struct Mount {
        int templateIndex, parent;
        Vec3 position, angles;
    };
    struct Case {
        const char* name;
        EnumGameplayingFormat format;
        std::vector<Mount> mounts;  // what each attempt of six builds, in order
    };
    const Vec3 none(0.f), turned(0.f, 90.f, 0.f);
    const std::vector<Case> cases = {
        {"Normal",
         EnumGameplayingFormat::Normal,
         {{0, 0, Vec3(-0.2f, 0, 0), none},
          {0, 1, Vec3(-0.2f, 0, 0), none},
          {0, 0, Vec3(0.2f, 0, 0), none},
          {0, 1, Vec3(0.2f, 0, 0), none},
          {0, 0, none, none},
          {0, 0, none, none}}},
        {"Double: two mounts only", EnumGameplayingFormat::Double, {{1, 2, none, turned}, {1, 3, none, turned}}},
        {"Blank: no machine at all", EnumGameplayingFormat::Blank, {}},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuildAs(c.format);
        // Taken after the rebuild, so the line logged for the builder's own machine is already
        // included. The difference below therefore leaves one machine out, except in the Blank
        // format, where the builder makes none: Normal gives 6 - 1 = 5, Double 2 - 1 = 1 and Blank
        // 0.
        const int before = logCount("machineler hazır");
        // Starts from the machines the builder already made, so there are six attempts in total:
        // five more for Normal and Double, six for Blank. Attempts without a mount add no machine
        // and log nothing, which is why Double stops at two.
        for (int k = static_cast<int>(level().currentMachines.size()); k < 6; ++k) level().createMachine(5);
        ASSERT_EQ(level().currentMachines.size(), c.mounts.size());
        EXPECT_EQ(logCount("machineler hazır") - before,
                  static_cast<int>(c.mounts.size()) - (c.mounts.empty() ? 0 : 1));
        for (std::size_t k = 0; k < c.mounts.size(); ++k) {
            SCOPED_TRACE(k);
            const Mount& m = c.mounts[k];
            MachinePC* machine = level().currentMachines[k];
            EXPECT_EQ(machine->node().parent(), level().parentMachines[static_cast<std::size_t>(m.parent)]);
            EXPECT_EQ(machine->node().name(),
                      lc().sampleMachines[static_cast<std::size_t>(m.templateIndex)]->node().name());
            EXPECT_TRUE(near(machine->node().localPosition(), m.position));
            EXPECT_TRUE(sameRotation(machine->node().localRotation(), quatFromEuler(m.angles)));
            EXPECT_EQ(machine->levelPC, &level());
            EXPECT_EQ(machine->maxPiciesCount, k == 0 ? 2 : 5);  // the level builder's first has 2
        }
    }
}

// The other worker types are ignored without adding an empty entry to currentWorkers. Standard and
// extra workers are copied from different samples, which the node names reveal, and the second
// value of ExtraWorker (6) arrives as the capacity.
TEST_F(LevelPCTest, OnlyStandardAndExtraWorkersAreCreated) {
    begin();
    level().createWorker(EnumWorkerType::Worker3, 2, 0, 0);
    level().createWorker(EnumWorkerType::Blank, 2, 0, 0);
    EXPECT_TRUE(level().currentWorkers.empty());
    level().createWorker(EnumWorkerType::Worker_Standart, 3, 0, 0);
    level().addExtraWorker(ExtraWorker{4, 6, 2});
    ASSERT_EQ(level().currentWorkers.size(), 2u);
    const WorkerPC& standard = *level().currentWorkers[0];
    const WorkerPC& extra = *level().currentWorkers[1];
    EXPECT_EQ(standard.node().name(), lc().sampleWorker->node().name());
    EXPECT_EQ(extra.node().name(), lc().sampleWorker2->node().name());
    EXPECT_EQ(extra.workerType, EnumWorkerType::Wroker_Extra1);
    EXPECT_EQ(extra.workerCapasity, 6);
    for (const WorkerPC* w : level().currentWorkers) {
        EXPECT_EQ(w->node().parent(), &level().node());
        EXPECT_LE(std::abs(w->node().localPosition().x), 9.f);
        EXPECT_EQ(w->node().localPosition().z, 0.f);
    }
}

// --- Purchases ---

TEST_F(LevelPCTest, PurchaseWithAStatusOtherThanOneDoesNothingNotEvenTheSave) {
    begin();
    // More than the step costs, so the status is the only thing that can hold the purchase back.
    gold() = 1000;
    // The raw text is compared rather than a parsed record, so a change to any saved field would
    // show.
    const std::string saved = prefs().getText("lastPuzzle");
    const int refreshes = panelGame().buttonViewRefreshes;
    for (const int status : {0, 2, -1}) {
        SCOPED_TRACE(status);
        level().createPropertiesButton(2, status, true);
        EXPECT_EQ(prefs().getText("lastPuzzle"), saved);
        EXPECT_EQ(gold(), 1000);
        EXPECT_EQ(props().cr_SpeedIndex, 1);
        EXPECT_EQ(panelGame().buttonViewRefreshes, refreshes);
    }
}

TEST_F(LevelPCTest, PurchaseOfAKindAtItsLastStepSavesAndDoesNothingElse) {
    begin();
    // Step 10 is the last for the worker count; setting it directly avoids buying the steps before
    // it. The gold is plentiful, so a lack of it cannot be the reason that nothing is bought.
    props().cr_WorkerCountIndex = 10;
    gold() = 100000;
    const int refreshes = panelGame().buttonViewRefreshes;
    level().createPropertiesButton(0, 1, true);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->sv_workerCount, 10);
    EXPECT_EQ(stored()->sv_gold, 100000);
    EXPECT_EQ(gold(), 100000);
    EXPECT_EQ(props().cr_WorkerCountIndex, 10);
    EXPECT_TRUE(level().currentWorkers.empty());
    EXPECT_EQ(panelGame().buttonViewRefreshes, refreshes);
}

// Once a step is open to buy, the order is save, then payment and step, then refresh. A refusal
// for lack of gold and an unknown button still save and refresh once, unlike a kind at its last
// step, which saves but does not refresh. Without the gold check the price is taken anyway: 5 - 20
// = -15.
TEST_F(LevelPCTest, GoldCheckDecidesWhetherThePriceIsPaidAndTheStepBought) {
    struct Case {
        const char* name;
        int button;
        bool goldControl;
        int goldBefore, goldAfter, speedStep;
    };
    // The speed step 1 costs 20.
    for (const Case& c : {Case{"short of the price", 2, true, 19, 19, 1}, Case{"exactly the price", 2, true, 20, 0, 2},
                          Case{"no check: the balance goes below 0", 2, false, 5, -15, 2},
                          Case{"no such button", 7, true, 50, 50, 1}}) {
        SCOPED_TRACE(c.name);
        begin();
        gold() = c.goldBefore;
        const int refreshes = panelGame().buttonViewRefreshes;
        level().createPropertiesButton(c.button, 1, c.goldControl);
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(props().cr_SpeedIndex, c.speedStep);
        // Income has no button of its own here: it moves one step along with speed. Both start at
        // step 1, so one expected value serves for the two.
        EXPECT_EQ(props().cr_IncomeIndex, c.speedStep);
        EXPECT_FLOAT_EQ(lc().globalSpeed, c.speedStep == 2 ? 1.8f : 1.f);
        EXPECT_EQ(panelGame().buttonViewRefreshes, refreshes + 1);
        ASSERT_TRUE(stored());
        // The stored record keeps the balance and step from before the purchase even when it
        // succeeds: in the case of 20 gold the live balance is 0 while the record still says 20 at
        // speed step 1.
        EXPECT_EQ(stored()->sv_gold, c.goldBefore);  // the save comes first
        EXPECT_EQ(stored()->sv_speed, 1);
    }
}

TEST_F(LevelPCTest, CapacityAddsOneToEveryWorkerAndMachineAndLaterWorkersGetTheTable) {
    begin();
    // Button 0 buys a worker and button 3 a machine. The level starts with no worker and one
    // machine, so these three purchases leave two of each.
    level().createPropertiesButton(0, 1, false);
    level().createPropertiesButton(0, 1, false);
    level().createPropertiesButton(3, 1, false);
    ASSERT_EQ(level().currentWorkers.size(), 2u);
    ASSERT_EQ(level().currentMachines.size(), 2u);
    EXPECT_EQ(props().cr_WorkerCountIndex, 2);
    EXPECT_EQ(level().currentWorkers[0]->workerCapasity, 1);   // the table's value at step 1
    EXPECT_EQ(level().currentMachines[1]->maxPiciesCount, 2);  // machine capacity step 1, plus one
    // Values that no table step gives here. They separate adding one from setting the table's
    // value: 7 must become 8, where the table would give 2 at step 2.
    level().currentWorkers[0]->workerCapasity = 7;
    level().currentMachines[0]->maxPiciesCount = 9;

    level().createPropertiesButton(1, 1, false);
    EXPECT_EQ(props().cr_WorkerCapasityIndex, 2);
    EXPECT_EQ(props().cr_MachineCapasityIndex, 2);
    EXPECT_EQ(level().currentWorkers[0]->workerCapasity, 8);
    EXPECT_EQ(level().currentWorkers[1]->workerCapasity, 2);
    EXPECT_EQ(level().currentMachines[0]->maxPiciesCount, 10);
    EXPECT_EQ(level().currentMachines[1]->maxPiciesCount, 3);
    // The animation worker is not in currentWorkers, so the purchase passes it by.
    EXPECT_EQ(level().animationWorker->workerCapasity, 1);

    // Workers and machines made after the purchase start from the new step: the worker gets the
    // table's 2, and the machine gets its step 2 plus one, 3.
    level().createPropertiesButton(0, 1, false);
    level().createPropertiesButton(3, 1, false);
    EXPECT_EQ(level().currentWorkers.back()->workerCapasity, 2);
    EXPECT_EQ(level().currentWorkers.back()->workerType, EnumWorkerType::Worker_Standart);
    EXPECT_EQ(level().currentMachines.back()->maxPiciesCount, 3);
}

TEST_F(LevelPCTest, SpeedPurchaseSetsSpeedAndIncomeFromTheirTablesAndEndsATapSpeedUp) {
    begin();
    // Set apart from the speed step, so the test can tell that income advances from its own
    // position (5 to 6) and does not copy the speed step (1 to 2).
    props().cr_IncomeIndex = 5;
    // Stands for a tap speed-up in progress. The purchase overwrites both the current and the base
    // speed with 1.8, so the raised value does not outlive it.
    lc().globalSpeed = 4.f;
    level().createPropertiesButton(2, 1, false);
    EXPECT_EQ(props().cr_SpeedIndex, 2);
    EXPECT_EQ(props().cr_IncomeIndex, 6);
    EXPECT_FLOAT_EQ(lc().globalSpeedOrijinal, 1.8f);
    EXPECT_FLOAT_EQ(lc().globalSpeed, 1.8f);
    EXPECT_FLOAT_EQ(lc().globalIncome, 2.6f);
}

// The Double format has two mounts, so a third machine could not be placed. The level refuses
// before taking the price of the step: gold, step and button views stay as they were, with or
// without the gold check, and only the save still happens.
TEST_F(LevelPCTest, DoubleLevelWithTwoMachinesChargesNothingForAThird) {
    begin();
    EXPECT_FALSE(level().isMachineCountAtMax());
    rebuildAs(EnumGameplayingFormat::Double);
    gold() = 10000;
    EXPECT_FALSE(level().isMachineCountAtMax());
    level().createPropertiesButton(3, 1, true);
    ASSERT_EQ(level().currentMachines.size(), 2u);
    // The second machine costs 200. The balance must stay at 9800 through both refused purchases
    // that follow.
    EXPECT_EQ(gold(), 10000 - 200);
    EXPECT_TRUE(level().isMachineCountAtMax());

    const int refreshes = panelGame().buttonViewRefreshes;
    level().createPropertiesButton(3, 1, true);
    level().createPropertiesButton(3, 1, false);
    EXPECT_EQ(level().currentMachines.size(), 2u);
    EXPECT_EQ(props().cr_MachineCountIndex, 2);
    EXPECT_EQ(gold(), 10000 - 200);
    EXPECT_EQ(panelGame().buttonViewRefreshes, refreshes);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->sv_machineCount, 2);  // saved all the same
}

// --- Payment ---

TEST_F(LevelPCTest, PlacedPiecePaysFiveTimesTheIncomeInSinglePrecisionAndGemsTriple) {
    struct Case {
        float income;
        bool gem;
        int paid;
    };
    begin();
    PiciePC* piece = puzzle().piciesGameList.front();
    // The call pays and updates the panel but does not count the piece. The number set here is
    // still shown after all four calls.
    puzzle().completedPiciesCount = 12;
    // The fraction is cut off before a gem triples the result: 5 * 1.5 = 7.5 pays 7, and a gem
    // pays 7 * 3 = 21, not 22. The case of 1.8 depends on float arithmetic: 1.8f lies slightly
    // below 1.8, but the product rounds to exactly 9 in single precision, while in double it would
    // stay below 9 and be cut to 8.
    for (const Case& c : {Case{1.f, false, 5}, Case{1.5f, false, 7}, Case{1.8f, false, 9}, Case{1.5f, true, 21}}) {
        SCOPED_TRACE(c.income);
        lc().globalIncome = c.income;
        piece->isGem = c.gem;
        const int before = gold();
        level().picieGroundAlaninaYerlesti(piece);
        EXPECT_EQ(gold() - before, c.paid);
        EXPECT_EQ(panelGame().completedShown, 12);
        EXPECT_EQ(panelGame().totalShown, 625);
    }
}

// --- End of the puzzle ---

TEST_F(LevelPCTest, EndSequenceOpensTheExitsAfter02SecondsAndEndsTheLevelAfter21) {
    begin();
    // A second machine, so that two exits have to open at the end.
    level().createMachine(2);
    const int levelNumber = gameJson().level;
    const auto exitOpen = [this](int i) {
        return level().startWorkerPoints[static_cast<std::size_t>(i)]->find("ZbCatch")->activeSelf();
    };
    EXPECT_FALSE(exitOpen(0));
    std::string& info = mc().panelAdmin->textInfo->text;
    info = "earlier\n";
    level().completionPuzzle();
    // The steps stop just before and just after each due time: 0.17 s and 0.22 s around the first
    // at 0.2 s, then 2.07 s and 2.12 s around the second at 2.1 s. Both are counted from
    // completionPuzzle().
    stepSeconds(0.17f);
    EXPECT_FALSE(logHas("oyun tamamlandı artıkın...."));
    EXPECT_FALSE(exitOpen(1));
    stepSeconds(0.05f);
    EXPECT_TRUE(logHas("oyun tamamlandı artıkın...."));
    // New text goes in front of what the panel already shows, so the earlier line moves down. The
    // second step adds the same line once more.
    EXPECT_EQ(info, "oyun tamamlandı 1\nearlier\n");
    EXPECT_TRUE(exitOpen(0));
    EXPECT_TRUE(exitOpen(1));
    // As the exits open, the machines' own catch areas are switched off.
    for (const MachinePC* m : level().currentMachines) EXPECT_FALSE(m->zBCatch->node().activeSelf());
    stepSeconds(1.85f);
    EXPECT_EQ(gameJson().level, levelNumber);
    stepSeconds(0.05f);
    EXPECT_EQ(gameJson().level, levelNumber + 1);
    EXPECT_FALSE(lc().isPlay);
    EXPECT_EQ(info, "oyun tamamlandı 1\noyun tamamlandı 1\nearlier\n");
}

// The end steps are delayed calls that belong to the level. Replacing the level in the very frame
// a step is due is the tightest case: the step must not run on the old level, and the level number
// must not advance for the new one.
TEST_F(LevelPCTest, LevelDestroyedByTheNextLevelNeverRunsItsEndSteps) {
    struct Case {
        const char* name;
        float newGameAt;  // seconds after the last piece, in the frame its step is due
        bool firstStepRan;
    };
    for (const Case& c :
         {Case{"replaced as step 1 falls due", 0.2f, false}, Case{"replaced as step 2 falls due", 2.1f, true}}) {
        SCOPED_TRACE(c.name);
        begin();
        const int levelNumber = gameJson().level;
        LevelPC* old = &level();
        old->completionPuzzle();
        FrameLoop& loop = engine().loop();
        const double due = loop.time() + c.newGameAt;
        bool replaced = false;
        // Registered without an owner, so that replacing the level does not remove it. It captures
        // locals by reference and must therefore be removed before they go out of scope at the end
        // of the case.
        const CallbackId id = loop.addFrameCallback(0, nullptr, [&](float) {
            // The small margin absorbs rounding in the summed frame times, which could otherwise
            // delay the replacement by a frame, after the step had run. The flag keeps newGame to
            // a single call.
            if (replaced || loop.time() + 1e-6 < due) return;
            replaced = true;
            lc().newGame(0);
        });
        // Runs past 2.1 s in both cases, so a step left over from the old level would have had
        // time to fire.
        stepSeconds(3.f);
        loop.removeCallback(id);
        ASSERT_TRUE(replaced);
        EXPECT_NE(&level(), old);
        EXPECT_EQ(logHas("oyun tamamlandı artıkın...."), c.firstStepRan);
        // The second step is what raises the level number, so an unchanged number shows that it
        // did not run, even where the first step did.
        EXPECT_EQ(gameJson().level, levelNumber);
        EXPECT_TRUE(lc().isPlay);
    }
}

TEST_F(LevelPCTest, WallMoveOnKeyHEndsWithThePictureUnderItsPanel) {
    for (const bool developer : {true, false}) {
        SCOPED_TRACE(developer);
        begin(developer);
        LevelPC& l = level();
        ASSERT_NE(l.duvarPanoTrf, nullptr);
        // Only the move handles the pieces here: a running machine would take some from the queue.
        for (MachinePC* m : l.currentMachines) {
            engine().loop().cancelOwner(m);
            m->isPlay = false;
        }
        // The key is down for one frame, so the move is started once.
        engine().input().pressKey(Key::H);
        stepFrames(1);
        engine().input().releaseKey(Key::H);
        stepSeconds(0.6f);
        if (!developer) {
            // Outside developer mode the key does nothing: the picture's parent stays under the
            // level and the pieces are not gathered under it.
            EXPECT_EQ(l.puzzleGroundParent2->parent(), &l.node());
            EXPECT_NE(puzzle().piciesGameList.front()->node().parent(), l.puzzleGroundParent2);
            continue;
        }
        EXPECT_TRUE(near(l.zbCameraParent->localEulerAngles(), Vec3(85.f, 0.f, 0.f)));
        EXPECT_EQ(mc().zBCamera->node().parent(), l.puzzleGroundParent2);
        stepSeconds(1.5f);
        EXPECT_EQ(l.puzzleGroundParent2->parent(), l.duvarPanoTrf);
        // Read after the picture has moved under its panel, because the expected local values
        // depend on it. With a panel scale of 2, for example, the camera would ride at local y 6
        // and the picture's y scale would end at 0.5.
        const float panelScale = l.duvarPanoTrf->localScale().x;
        // The camera rides with the picture to its panel (4 s after half a second)...
        stepSeconds(4.8f);
        EXPECT_EQ(mc().zBCamera->node().parent(), l.puzzleGroundParent2);
        EXPECT_NEAR(mc().zBCamera->node().localPosition().y, panelScale * 3.f, kEps);
        stepSeconds(0.7f);
        for (const PiciePC* p : puzzle().piciesGameList) ASSERT_EQ(p->node().parent(), l.puzzleGroundParent2);
        EXPECT_TRUE(near(l.puzzleGroundParent2->localPosition(), Vec3(0.f, -0.51f, 0.f)));
        EXPECT_TRUE(near(l.puzzleGroundParent2->localScale(), Vec3(1.f, 1.f / panelScale, 1.f)));
        EXPECT_TRUE(sameRotation(l.puzzleGroundParent2->localRotation(), quatFromEuler(Vec3(0.f, 90.f, 180.f))));
        // ...and once it hangs, leaves it to back off for the whole wall.
        EXPECT_TRUE(runUntil([&] { return mc().zBCamera->node().parent() != l.puzzleGroundParent2; }, 120));
        // The camera must already be moving when it is released from the picture, which shows that
        // it was handed to the next move and not just left in place.
        EXPECT_TRUE(engine().animator().isTweening(&mc().zBCamera->node()));
    }
}

}  // namespace
}  // namespace pel::test
