/*
 * Drives the level controller through whole levels: choosing and resuming them, speeding them up,
 * ending them, pausing, and using the keyboard and touch shortcuts. Tests that need a given state
 * write settings and a saved level into the preferences, start the game, and then advance it by
 * frames or seconds with simulated input. Expectations are read from the controller, the current
 * level, the preferences and the log. Since pieces drop over several frames and level ends run on
 * timers, results are awaited or settled before they are checked. Settings and saves must be
 * written after makeSession and before startGame, which reads them.
 */
#include <algorithm>
#include <numeric>

#include "GameFixture.h"
#include "content/meshes/SceneMeshes.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Camera.h"
#include "camera/ZBCamera.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/store/RecordJson.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "services/ZBAds.h"
#include "factory/WorkerPC.h"
#include "ui/ExtraWorkerProperty.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"

namespace pel::test {
namespace {

// Entries are separated by an asterisk, and at() throws for an index outside the catalogue. The
// unnamed namespace gives this helper internal linkage, so a function of the same name elsewhere
// does not clash.
std::string catalogueEntry(int index) {
    return ZbFunc::stringToArray(LevelCatalogue::text(), "*").at(static_cast<std::size_t>(index));
}

class LevelControlTest : public GameFixture {
protected:
    // A saved level of catalogue entry `entry` made at `level`, with `completed` pieces placed.
    void storeLevel(int entry, int level, int completed) {
        Log log;
        Random random(3);
        JsonLevelPuzzleSave r;
        // Entry and level are passed separately, so a save can belong to another level number than
        // the one in the settings.
        r.setFirstSetting(log, random, catalogueEntry(entry), entry, level);
        r.sv_completed_picies.resize(static_cast<std::size_t>(completed));
        // The completed pieces are the indexes from 0 up: 300 pieces give 0 to 299, and 0 gives an
        // empty list.
        std::iota(r.sv_completed_picies.begin(), r.sv_completed_picies.end(), 0);
        // Three workers and 640 gold differ from the zeros of a fresh level, so finding them after
        // a start proves that the save was used.
        r.sv_workerCount = 3;
        r.sv_gold = 640;
        JsonLevelPuzzleSave::saveJson(prefs(), r);
    }
    std::optional<JsonLevelPuzzleSave> stored() { return JsonLevelPuzzleSave::getJson(prefs(), engine().log()); }
    void holdKey(Key key, int frames) {
        engine().input().pressKey(key);
        stepFrames(frames);
        engine().input().releaseKey(key);
        // One more frame runs with the key up, so the release is processed before the test goes
        // on.
        stepFrames(1);
    }
    // Thirty frames are enough to send off the whole puzzle, but the last pieces may still be
    // dropping on return. Callers therefore wait for isPlay to fall or for the level-end panel.
    void finishPuzzle() { holdKey(Key::Digit6, 30); }
};

TEST_F(LevelControlTest, FirstLevelComesFromEntryZero) {
    makeSession();
    startGame();
    const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
    EXPECT_EQ(r.puzzleName, "cadi");
    EXPECT_EQ(r.puzzleX, 25);
    EXPECT_EQ(r.puzzleIndex, 0);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.roomOrBackground, "Room");
    EXPECT_EQ(lc().puzzleNamesList.size(), 49u);
    EXPECT_TRUE(lc().isPlay);
    // Starting a plain catalogue level does not yet count as having a saved one.
    EXPECT_FALSE(JsonLevelPuzzleSave::isSaveLevel(prefs()));
    EXPECT_EQ(lc().currentLevel->currentMachines.size(), 1u);
    EXPECT_EQ(lc().currentLevelProperties->cr_WorkerCountIndex, 0);
    // The queue of pieces still to place begins with all 25 x 25 of them.
    EXPECT_EQ(lc().currentPuzzle->piciesGameRandomList.size(), 625u);
}

TEST_F(LevelControlTest, LevelsPastTheCatalogueDrawARandomEntryButKeepTheLevelNumber) {
    // The entry is drawn at random, so several seeds are tried; with a single one, an index in
    // range could be luck.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        GameOptions o = options();
        o.seed = seed;
        makeSession(o);
        // 57 is beyond the last entry, 48, so the level number cannot serve as the entry index.
        storeSettings(57);
        startGame();
        const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
        EXPECT_GE(r.puzzleIndex, 0);
        EXPECT_LT(r.puzzleIndex, 49);
        EXPECT_EQ(r.level, 57);
        // The stored text must be that of the drawn entry, so that index and content cannot drift
        // apart.
        EXPECT_EQ(r.puzzleStrJsonComplete, catalogueEntry(r.puzzleIndex));
    }
}

// A saved level is resumed when its level number equals the settings' and pieces are left to
// place. A full board moves the settings on to the next level, and in the cases that do not
// resume, gold and pieces start from zero.
TEST_F(LevelControlTest, SavedLevelIsResumedOnlyUnderItsRules) {
    struct Case {
        const char* name;
        int settingsLevel;
        int savedLevel;
        int completed;
        bool resumed;
        int levelPlayed;  // the settings' level once the level has started
    };
    // Entry 4 is pa_selale2, 28 x 28 = 784 pieces.
    for (const Case& c : {Case{"same level, part done", 4, 4, 300, true, 4},
                          Case{"level already finished", 5, 4, 300, false, 5},
                          // The workers hired are kept though no piece has landed yet.
                          Case{"nothing placed yet", 4, 4, 0, true, 4},
                          // Closed between the last piece and the level end: counted as done.
                          Case{"all pieces placed", 4, 4, 784, false, 5}}) {
        SCOPED_TRACE(c.name);
        makeSession();
        storeSettings(c.settingsLevel);
        storeLevel(4, c.savedLevel, c.completed);
        startGame();
        const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
        EXPECT_EQ(r.isLevelKayittanmiAcildi, c.resumed);
        EXPECT_EQ(gameJson().level, c.levelPlayed);
        if (c.resumed) {
            EXPECT_EQ(r.puzzleName, "pa_selale2");
            EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, c.completed);
            // Only pieces not yet placed are queued: 784 - 300 = 484 in the first case.
            EXPECT_EQ(lc().currentPuzzle->piciesGameRandomList.size(), 784u - static_cast<std::size_t>(c.completed));
            EXPECT_EQ(lc().currentLevelProperties->cr_WorkerCountIndex, 3);
            EXPECT_EQ(gameJson().goldChain, 640);
            ASSERT_TRUE(stored());
            // The flag is also in the stored copy, so the resumed state has been written back and
            // is not just in memory.
            EXPECT_TRUE(stored()->isLevelKayittanmiAcildi);
        } else {
            EXPECT_EQ(r.puzzleIndex, c.levelPlayed);
            EXPECT_EQ(gameJson().goldChain, 0);
            EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
        }
    }
}

TEST_F(LevelControlTest, UnreadableOrImpossibleSavedLevelIsDiscardedForAFreshOne) {
    for (const bool garbage : {true, false}) {
        SCOPED_TRACE(garbage ? "garbage text" : "indexes outside the puzzle");
        makeSession();
        storeSettings(4);
        if (garbage) {
            // The text breaks off inside a string value, so it cannot be parsed as JSON.
            prefs().setText("lastPuzzle", "{\"puzzleName\":\"pa_sel");
        } else {
            storeLevel(4, 4, 10);
            auto r = stored();
            // A board of 28 x 28 has the indexes 0 to 783, so 784 is the first one outside. The
            // ten valid indexes before it do not save the record: it is discarded whole.
            r->sv_completed_picies.push_back(784);
            JsonLevelPuzzleSave::saveJson(prefs(), *r);
        }
        startGame();
        EXPECT_FALSE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
        EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleIndex, 4);
        EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
        // The log has to name the preferences key, so a discarded save leaves a trace.
        EXPECT_TRUE(logHas("lastPuzzle"));
    }
}

TEST_F(LevelControlTest, ALevelNumberBelowZeroAtALevelStartChoosesEntryZeroAndIsSaved) {
    startGame();
    // The bad number is set in the running game, so it is the level start and not the loading of
    // the settings that has to catch it.
    gameJson().level = -3;
    lc().restartGame();
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleIndex, 0);
    EXPECT_EQ(lc().currentJsonLevelPuzzle.level, 0);
    GameJson stored;
    // Parses the stored text again, because the settings in memory would not show whether the
    // corrected level was saved.
    ASSERT_TRUE(fromJson(prefs().getText("gameStr"), stored).ok);
    EXPECT_EQ(stored.level, 0);
    EXPECT_TRUE(logHas("level -3 is negative"));
}

TEST_F(LevelControlTest, SpeedUpFactorFollowsTheWorkerStep) {
    startGame();
    struct Case {
        int workerStep;
        float original;
        float expected;
    };
    // The speed is multiplied by 4 at the tested steps up to 2, by 3 at 3 and 4, by 2.5 at 5 and
    // 7, and by 2 from 8. Originals other than 1 show that it is a factor and not a fixed speed:
    // 1.8 x 3 = 5.4 and 2 x 2.5 = 5.
    for (const Case& c : {Case{0, 1.f, 4.f}, Case{2, 1.f, 4.f}, Case{3, 1.8f, 5.4f}, Case{4, 1.f, 3.f},
                          Case{5, 1.f, 2.5f}, Case{7, 2.f, 5.f}, Case{8, 1.f, 2.f}, Case{10, 3.f, 6.f}}) {
        SCOPED_TRACE(testing::Message() << "worker step " << c.workerStep);
        lc().currentLevelProperties->cr_WorkerCountIndex = c.workerStep;
        lc().globalSpeedOrijinal = c.original;
        lc().oyunuHizlandir();
        EXPECT_FLOAT_EQ(lc().globalSpeed, c.original * (c.expected / c.original));
        // Each speed-up sets speedTouchTime to 10, whatever the worker step.
        EXPECT_FLOAT_EQ(lc().speedTouchTime, 10.f);
        EXPECT_TRUE(logHas(std::to_string(c.workerStep)));
    }
}

TEST_F(LevelControlTest, SpeedUpFallsOffAtFivePerSecondAndSnapsBack) {
    startGame();
    lc().currentLevelProperties->cr_WorkerCountIndex = 3;
    lc().globalSpeedOrijinal = 1.8f;
    lc().oyunuHizlandir();
    ASSERT_FLOAT_EQ(lc().globalSpeed, 5.4f);
    stepSeconds(0.5f);
    // Half a second at 5 per second takes off 2.5, which leaves 2.9; the tolerance allows for
    // whole frames.
    EXPECT_NEAR(lc().globalSpeed, 5.4f - 2.5f, 0.05f);
    // 3.6 above the original takes 0.72 s to lose; the first frame not above it snaps back.
    ASSERT_TRUE(runUntil([&] { return lc().speedTouchTime == 0.f; }, 120));
    // The speed must land on the original itself and not stay a fraction of a frame's loss above
    // or below it.
    EXPECT_FLOAT_EQ(lc().globalSpeed, 1.8f);
    EXPECT_NEAR(engine().loop().time(), 0.2 + 0.5 + 0.22 + 0.05, 0.1);
}

TEST_F(LevelControlTest, OneRestingFingerKeepsTheSpeedUpGoing) {
    startGame();
    engine().input().setTouches({Vec2(500, 900)});
    stepSeconds(2.f);
    // Physics steps (0.02 s) restore the factor; a frame without one has decayed by one frame.
    EXPECT_NEAR(lc().globalSpeed, 4.f, 5.f / 60.f + 1e-4f);
    // The resting finger keeps renewing the time, so after two seconds it is still near 10.
    EXPECT_GT(lc().speedTouchTime, 9.9f);
    engine().input().setTouches({});
    // Without a finger the 3 above the original are lost in 3 / 5 = 0.6 s, so two seconds are
    // ample.
    stepSeconds(2.f);
    EXPECT_FLOAT_EQ(lc().globalSpeed, 1.f);
}

TEST_F(LevelControlTest, TimedInterstitialFollowsTheInterval) {
    struct Case {
        int interval;
        int attemptsIn900s;
    };
    // An interval of 300 s falls due at 300, 600 and 900 s, three times. Zero and negative
    // intervals turn the timed advert off.
    for (const Case& c : {Case{300, 3}, Case{0, 0}, Case{-5, 0}}) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval);
        makeSession();
        startGame();
        gameJson().reklamKacSaniyedeBirCiksin = c.interval;
        // Counted as a difference, so lines logged before the timed stretch do not matter.
        const int before = logCount("Reklamı hazırla yayınla : 1");
        // The extra half second carries the clock past the third advert at 900 s despite rounding.
        // Steps of a third of a second keep the run to about 2700 steps.
        stepSeconds(900.f + 0.5f, 1.f / 3.f);
        EXPECT_EQ(logCount("Reklamı hazırla yayınla : 1") - before, c.attemptsIn900s);
        EXPECT_NEAR(lc().currentLevelTime, 900.5f + 0.1f, 1.f);
    }
}

TEST_F(LevelControlTest, ButtonsRefreshAtOnceThenEverySecond) {
    startGame();
    PanelGame& panel = *mc().pm->panelGame;
    const int atStart = panel.buttonViewRefreshes;
    stepSeconds(3.f);
    // Whether three or four refreshes fall into the three seconds depends on how the first one
    // lines up with the counter read at the start.
    EXPECT_GE(panel.buttonViewRefreshes - atStart, 3);
    EXPECT_LE(panel.buttonViewRefreshes - atStart, 4);
}

TEST_F(LevelControlTest, RoomLevelEndShowsThePanelAfter582SecondsAndRaisesTheLevelAtOnce) {
    startGame();
    finishPuzzle();
    ASSERT_TRUE(runUntil([&] { return !lc().isPlay; }, 300));
    // Taken on the frame on which play stops, the moment the 5.82 s are measured from.
    const double endAt = engine().loop().time();
    EXPECT_EQ(gameJson().level, 1);
    // Saved at once: a relaunch on the level-end panel does not replay the level.
    GameJson storedJson;
    // Read from the stored text, since the settings in memory would show the new level even if
    // nothing had been saved.
    ASSERT_TRUE(fromJson(prefs().getText("gameStr"), storedJson).ok);
    EXPECT_EQ(storedJson.level, 1);
    const float clock = lc().currentLevelTime;
    ASSERT_TRUE(runUntil([&] { return mc().pm->panelGame->isLevelEndShown(); }, 60 * 10));
    // The tolerance is three frames at 60 a second, as the panel can only appear on a frame.
    EXPECT_NEAR(engine().loop().time() - endAt, 5.82, 0.05);
    EXPECT_FLOAT_EQ(lc().currentLevelTime, clock);  // the clock stands still after the end
}

// Seen from where the end leaves the camera, every wall panel lies whole on the screen, its
// corners in the band between the level-end title and its Next button.
TEST_F(LevelControlTest, RoomLevelEndsOnAViewOfTheWholeWall) {
    startGame();
    finishPuzzle();
    ASSERT_TRUE(runUntil([&] { return mc().pm->panelGame->isLevelEndShown(); }, 60 * 20));
    // The camera gets time to finish its move before anything is projected; the check for a
    // running tween below confirms that it has.
    stepSeconds(3.f);
    const Camera& cam = *mc().zBCamera->cam;
    EXPECT_FALSE(engine().animator().isTweening(&mc().zBCamera->node()));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SceneNode& panel = *lc().currentLevel->roomTRF->find("DuvarPano" + std::to_string(i));
        // The corners are offsets along the world axes from the panel's position, 12 to each side,
        // so they lie in a plane of constant z.
        for (const Vec3 corner : {Vec3(-12.f, -12.f, 0.f), Vec3(12.f, 12.f, 0.f), Vec3(-12.f, 12.f, 0.f), Vec3(12.f, -12.f, 0.f)}) {
            const Vec3 p = cam.worldToScreenPoint(panel.position() + corner);
            // A point behind the camera can still project to coordinates within the screen, so the
            // depth is checked first.
            EXPECT_GT(p.z, 0.f);
            EXPECT_GT(p.x, 0.f);
            EXPECT_LT(p.x, cam.screenSize().x);
            // Screen points from the bottom: above the Next button's top, below the title's bottom.
            EXPECT_GT(p.y, cam.screenSize().y * 0.33f);
            EXPECT_LT(p.y, cam.screenSize().y * 0.78f);
        }
    }
}

// A gem picture hung on the wall stays inside its panel's picture area as the player sees it: the
// gems stand out of the wall about as far as out of the board, not many times that.
TEST_F(LevelControlTest, HungGemPictureStaysInsideItsPanel) {
    makeSession();
    storeSettings(1);
    // Level 1 is both a gem puzzle and a room level, which the two assertions below make sure of
    // before the geometry is relied on.
    startGame();
    ASSERT_TRUE(lc().currentPuzzle->isDiamond());
    ASSERT_EQ(lc().currentJsonLevelPuzzle.roomOrBackground, "Room");
    finishPuzzle();
    ASSERT_TRUE(runUntil([&] { return mc().pm->panelGame->isLevelEndShown(); }, 60 * 20));
    stepSeconds(3.f);
    const Camera& cam = *mc().zBCamera->cam;
    const SceneNode& panel = *lc().currentLevel->duvarPanoTrf;
    // The panel's picture: 20 x 20 in its local x and z, just before the wall along its local -y.
    const float face = -(SceneMeshes::kPanelSetBack + 0.05f) / SceneMeshes::kPanelDepthScale;
    // The bounds start inside out, so the first corner sets all four. Together the corners give
    // the picture's rectangle on the screen.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec3 corner : {Vec3(-10.f, face, -10.f), Vec3(10.f, face, 10.f), Vec3(-10.f, face, 10.f), Vec3(10.f, face, -10.f)}) {
        const Vec3 p = cam.worldToScreenPoint(panel.transformPoint(corner));
        lo = glm::min(lo, Vec2(p.x, p.y));
        hi = glm::max(hi, Vec2(p.x, p.y));
    }
    // Half a gem's width of slack: a gem of the outer ring may reach over the picture's edge onto
    // the frame, as on the board.
    const float slack = (hi.x - lo.x) / static_cast<float>(lc().currentPuzzle->total_x) * 0.5f;
    int outside = 0;
    for (const PiciePC* piece : lc().currentPuzzle->piciesGameList) {
        const Mesh& mesh = *piece->puzzleMesh->mesh;
        // The middle of a gem's top is tested because it stands out furthest from the wall, and
        // perspective shifts it most on the screen.
        const Vec3 p = cam.worldToScreenPoint(piece->puzzleObj->transformPoint(Vec3(0.f, mesh.boundsMax.y, 0.f)));
        // Gems outside are added up and checked once, so a misplaced picture gives one failure
        // with a number instead of hundreds of lines.
        outside += (p.x < lo.x - slack || p.x > hi.x + slack || p.y < lo.y - slack || p.y > hi.y + slack) ? 1 : 0;
    }
    EXPECT_EQ(outside, 0) << "of " << lc().currentPuzzle->piciesGameList.size();
}

TEST_F(LevelControlTest, BackgroundLevelEndShowsThePanelAfter282SecondsWhileTheCameraTurns) {
    makeSession();
    // Level 3 is a background level; without stored settings the game would start on level 0, a
    // room.
    storeSettings(3);
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.roomOrBackground, "Background");
    finishPuzzle();
    ASSERT_TRUE(runUntil([&] { return !lc().isPlay; }, 300));
    const double endAt = engine().loop().time();
    ASSERT_TRUE(runUntil([&] { return mc().pm->panelGame->isLevelEndShown(); }, 60 * 10));
    EXPECT_NEAR(engine().loop().time() - endAt, 2.82, 0.05);
    // The camera's pivot itself turns: a full turn to 70 degrees of pitch over 6 s.
    SceneNode& pivot = *lc().currentLevel->zbCameraParent;
    // The panel appears 2.82 s after the end while the 6 s turn is still running, so the turn does
    // not hold it back.
    EXPECT_TRUE(engine().animator().isTweening(&pivot));
    const Vec3 turning = pivot.localEulerAngles();
    stepSeconds(1.f);
    // A full turn in 6 s averages 60 degrees a second, so 10 degrees shows clear movement and
    // still leaves room for a slow phase of the easing.
    EXPECT_GT(std::abs(pivot.localEulerAngles().y - turning.y), 10.f);
    // Seven seconds in all since the panel appeared, longer than the whole tween, so it must be
    // over.
    stepSeconds(6.f);
    EXPECT_FALSE(engine().animator().isTweening(&pivot));
    EXPECT_NEAR(pivot.localEulerAngles().x, 70.f, 0.01f);
}

TEST_F(LevelControlTest, ReducedMotionKeepsTheCameraStillAtEitherLevelEnd) {
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room ? "room" : "background");
        makeSession();
        if (!room) storeSettings(3);
        startGame();
        ASSERT_EQ(lc().currentJsonLevelPuzzle.roomOrBackground, room ? "Room" : "Background");
        // Set before the puzzle is finished, because the level end is where the camera movement
        // would begin.
        gameJson().isReducedMotion = true;
        SceneNode& camera = mc().zBCamera->node();
        SceneNode& pivot = *lc().currentLevel->zbCameraParent;
        finishPuzzle();
        ASSERT_TRUE(runUntil([&] { return !lc().isPlay; }, 300));
        // Two frames let the cut to the final view happen before the reference position and
        // direction are taken.
        stepFrames(2);
        // A cut, then stillness: no tween on the camera or its pivot, and the camera rides nothing.
        const Vec3 at = camera.position();
        const Vec3 facing = camera.forward();
        // Six seconds cover the 5.82 s room timer as well as the 2.82 s background one, so the
        // panel must be up after the loop. Checking once a second also catches a tween that starts
        // late.
        for (int second = 0; second < 6; ++second) {
            stepSeconds(1.f);
            EXPECT_FALSE(engine().animator().isTweening(&camera)) << second;
            EXPECT_FALSE(engine().animator().isTweening(&pivot)) << second;
            EXPECT_LT(glm::distance(camera.position(), at), 1e-3f) << second;
            EXPECT_LT(glm::distance(camera.forward(), facing), 1e-3f) << second;
        }
        // The level still ends as it does with motion.
        EXPECT_TRUE(mc().pm->panelGame->isLevelEndShown());
    }
}

TEST_F(LevelControlTest, ANewLevelCancelsTheEndTimersOfTheLastOne) {
    startGame();
    finishPuzzle();
    ASSERT_TRUE(runUntil([&] { return !lc().isPlay; }, 300));
    // The level restarts while the end timer is still pending. If that timer survived, it would
    // open the level-end panel over the new level.
    lc().restartGame();  // before the 5.82 s end timer fires
    ASSERT_TRUE(lc().isPlay);
    // Eight seconds go well past the moment at which the old timer would have fired.
    stepSeconds(8.f);
    EXPECT_FALSE(mc().pm->panelGame->isLevelEndShown());
    EXPECT_TRUE(lc().isPlay);
}

TEST_F(LevelControlTest, NextRestartAndRandomLevelChooseTheirLevels) {
    startGame();
    finishPuzzle();
    ASSERT_TRUE(runUntil([&] { return mc().pm->panelGame->isLevelEndShown(); }, 60 * 10));
    const int checks = logCount("oyy");  // one line a rate-us check
    // With 1 no new level begins and play stays stopped; the call with 0 starts the next level and
    // makes the one rate-us check.
    lc().nextGame(1);
    EXPECT_FALSE(lc().isPlay);
    lc().nextGame(0);
    EXPECT_EQ(logCount("oyy"), checks + 1);
    // The level end has already raised the level to 1, so nextGame does not need to raise it and
    // entry 1 is played.
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "kirmizi_cicek");
    EXPECT_FALSE(mc().pm->panelGame->isLevelEndShown());

    holdKey(Key::Digit7, 3);
    settlePlacements();
    // There must be progress to lose, otherwise the zeros after the restart would prove nothing.
    ASSERT_GT(lc().currentPuzzle->completedPiciesCount, 0);
    lc().restartGame();
    // A restart keeps the level number but drops the placed pieces and the gold.
    EXPECT_EQ(lc().currentJsonLevelPuzzle.level, 1);
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
    EXPECT_EQ(gameJson().goldChain, 0);

    // The level is random, so it is drawn twenty times. The results stay below 33 and so inside
    // the catalogue, where level number and entry index are the same.
    for (int i = 0; i < 20; ++i) {
        lc().rastgeleLevel();
        EXPECT_GE(gameJson().level, 0);
        EXPECT_LT(gameJson().level, 33);
        EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleIndex, gameJson().level);
    }
}

TEST_F(LevelControlTest, UnknownIndexesDoNothingAndNewGameFiveOnlyMarksPlaying) {
    startGame();
    const std::string before = prefs().getText("lastPuzzle");
    // Neither index stands for an action, so both calls must leave the running level as it is.
    lc().endGame(2);
    lc().newGame(3);
    EXPECT_TRUE(lc().isPlay);
    lc().isPlay = false;
    lc().currentLevel->isPlay = false;
    // Set to a value other than zero, so that the reset can be seen.
    lc().currentLevel->currentPicieGold->kacDefaCikti = 2;
    // oyna() turns both playing flags back on and starts no new level, which is why the saved text
    // must be the same at the end.
    mc().oyna();
    EXPECT_TRUE(lc().isPlay);
    EXPECT_TRUE(lc().currentLevel->isPlay);
    EXPECT_EQ(lc().currentLevel->currentPicieGold->kacDefaCikti, 0);  // the gold schedule starts over
    EXPECT_EQ(prefs().getText("lastPuzzle"), before);
}

TEST_F(LevelControlTest, PauseAndResumeSaveTheLevel) {
    startGame();
    holdKey(Key::Digit8, 5);
    settlePlacements();
    // Changed directly and just before the pause, so the save has to collect the current values
    // when the game is paused.
    lc().currentLevelProperties->cr_SpeedIndex = 4;
    session().pause();
    auto r = stored();
    ASSERT_TRUE(r);
    // Five frames with the key held placed five pieces, one a frame; the settling before the pause
    // lets them count as completed.
    EXPECT_EQ(r->sv_completed_picies.size(), 5u);
    EXPECT_EQ(r->sv_speed, 4);
    EXPECT_EQ(r->sv_gold, gameJson().goldChain);
    EXPECT_EQ(lc().csay, 5);
    // Changed while the game is paused, so finding a 5 in the store shows that resuming saves as
    // well.
    lc().currentLevelProperties->cr_SpeedIndex = 5;
    session().resume();
    EXPECT_EQ(stored()->sv_speed, 5);
}

TEST_F(LevelControlTest, PausingBeforeALevelExistsSavesNothing) {
    // The session is made but no level started, so there is nothing to collect when the pause
    // arrives.
    makeSession();
    session().pause();
    EXPECT_FALSE(prefs().hasKey("lastPuzzle"));
    session().resume();
    startGame();
    // The early pause and resume must not keep the first level from starting normally.
    EXPECT_TRUE(lc().isPlay);
}

TEST_F(LevelControlTest, ShortcutsThatChangeTheGameNeedDeveloperMode) {
    GameOptions o = options();
    o.developerMode = false;
    makeSession(o);
    startGame();
    const std::size_t workers = lc().currentLevel->currentWorkers.size();
    // None of these keys may act without developer mode; the checks below cover placed pieces,
    // speed, level and worker count.
    for (const Key k : {Key::Digit6, Key::S, Key::R, Key::T, Key::K, Key::Y}) holdKey(k, 2);
    // The four-finger shortcut places pieces in developer mode and is held back in the same way.
    engine().input().setTouches({Vec2(1, 1), Vec2(2, 2), Vec2(3, 3), Vec2(4, 4)});
    stepFrames(3);
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
    EXPECT_FLOAT_EQ(lc().globalSpeed, 1.f);
    EXPECT_EQ(gameJson().level, 0);
    EXPECT_EQ(lc().currentLevel->currentWorkers.size(), workers);
    // The panel toggle only changes what is shown and stays for everyone.
    holdKey(Key::B, 1);
    EXPECT_FALSE(mc().pm->gameUI->activeSelf());
}

TEST_F(LevelControlTest, KeyYAddsAFreeExtraWorkerFromTheCatalogue) {
    startGame();
    // A known balance, so that any price taken for the worker would show.
    gameJson().gemCount = 7;
    const std::size_t workers = lc().currentLevel->currentWorkers.size();
    holdKey(Key::Y, 1);
    ASSERT_EQ(lc().currentLevel->currentWorkers.size(), workers + 1);
    const WorkerPC& added = *lc().currentLevel->currentWorkers.back();
    EXPECT_EQ(added.workerType, EnumWorkerType::Wroker_Extra1);
    EXPECT_EQ(gameJson().gemCount, 7);  // free
    // An extra worker added by the key must not make an offer in the panel look bought.
    for (const ExtraWorkerProperty& entry : mc().pm->panelCustimization->extraWrokerProperties)
        EXPECT_FALSE(entry.isAdded);  // and no offer is marked
}

TEST_F(LevelControlTest, FourFingersPlace110PiecesAFrame) {
    startGame();
    const std::vector<Vec2> fourFingers{Vec2(1, 1), Vec2(2, 2), Vec2(3, 3), Vec2(4, 4)};
    // A reference to the live queue, so its size follows the placements without being fetched
    // again.
    const auto& queue = lc().currentPuzzle->piciesGameRandomList;
    engine().input().setTouches(fourFingers);
    stepFrames(1);
    EXPECT_EQ(queue.size(), 625u - 110u);
    stepFrames(1);
    EXPECT_EQ(queue.size(), 625u - 220u);
    // Lifted fingers still count on the frame they end.
    engine().input().setTouches({});
    // The third batch is still taken on the frame on which the touches end, which makes 3 x 110 =
    // 330 pieces.
    stepFrames(1);
    ASSERT_EQ(queue.size(), 625u - 330u);
    // Every piece the shortcut took is booked when its drop ends (the machines go on taking their own).
    std::vector<const PiciePC*> taken;
    for (const PiciePC* p : lc().currentPuzzle->piciesGameList)
        if (std::find(queue.begin(), queue.end(), p) == queue.end()) taken.push_back(p);
    settlePlacements();
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 330);
    for (const PiciePC* p : taken) EXPECT_EQ(p->piciesStatusType, EnumPiciesStatusType::PiciesEnd) << p->index;
    // Gold is added up from the pieces' own state, because the number of gem pieces among the 330
    // depends on the shuffle.
    int gold = 0;  // a gem piece pays three times the usual 5
    for (const PiciePC* p : lc().currentPuzzle->piciesGameList)
        if (p->piciesStatusType == EnumPiciesStatusType::PiciesEnd) gold += p->isGem ? 15 : 5;
    EXPECT_EQ(gameJson().goldChain, gold);
    // The rest of the queue goes the same way; a piece a machine took meanwhile waits for a worker.
    const std::vector<PiciePC*> rest = queue;
    engine().input().setTouches(fourFingers);
    // At most 295 pieces are left, three frames at 110 each, so ten frames empty the queue with
    // some to spare.
    stepFrames(10);
    EXPECT_TRUE(queue.empty());
    settlePlacements();
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 330 + static_cast<int>(rest.size()));
    for (const PiciePC* p : rest) EXPECT_EQ(p->piciesStatusType, EnumPiciesStatusType::PiciesEnd) << p->index;
}

}  // namespace
}  // namespace pel::test
