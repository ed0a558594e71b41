/*
 * Runs the application's start-up, its handling of the server's tuning replies and its developer
 * keys through a whole game session. The tests act as the outside world does, with frames, key
 * presses and reply texts, then look at the settings in memory, the stored "gameStr" record and
 * the log. Stored settings have to be written before startGame, which reads them and mends them.
 * Time passes only when a test steps frames, so the timings are exact.
 */
#include "GameFixture.h"
#include "core/JsonGameSetting.h"
#include "platform/store/RecordJson.h"
#include "services/ZbStatics.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"

namespace pel::test {
namespace {

class MainControlTest : public GameFixture {};

TEST_F(MainControlTest, StartUpRunsATenthOfASecondAfterSceneStartAndTheCoverGoesATenthLater) {
    makeSession();
    mc().onSceneStart();
    EXPECT_TRUE(mc().pm->loadingUI->activeSelf());
    // Frames are a sixtieth of a second, so five fall just short of the tenth and the sixth
    // reaches it.
    stepFrames(5);  // 0.083 s
    EXPECT_FALSE(mc().isStartedUp());
    stepFrames(1);  // 0.1 s
    ASSERT_TRUE(mc().isStartedUp());
    EXPECT_TRUE(lc().isPlay);
    EXPECT_FALSE(mc().isInternetSend);
    EXPECT_TRUE(mc().isPrefs_NotDelete);
    EXPECT_EQ(logCount("Quillon : GameStart "), 2);
    EXPECT_EQ(gameJson().isOpeningGameCount, 1);
    EXPECT_TRUE(mc().pm->loadingUI->activeSelf());
    // Eleven frames in all, 0.183 s: the cover still shows. Two more make 0.217 s, past the second
    // tenth, and it is gone.
    stepFrames(5);
    EXPECT_TRUE(mc().pm->loadingUI->activeSelf());
    stepFrames(2);
    EXPECT_FALSE(mc().pm->loadingUI->activeSelf());
}

TEST_F(MainControlTest, TuningReplyIsTakenOnlyWithAHigherSettingNumber) {
    struct Case {
        const char* body;
        bool taken;
        int percent;
        int interval;
        // The expected switch after the reply. Any number but 0 turns it on, as the cases with 2
        // and -1 show, and 0 turns it off.
        bool analytics;
    };
    const Case cases[] = {
        {R"({"settingNumber":125,"reklamOyunSonuCikmaYuzdesi":50,"reklamKacSaniyedeBirCiksin":60,"isPublishertatics":0})",
         false, 0, 300, true},
        {R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":50,"reklamKacSaniyedeBirCiksin":60,"isPublishertatics":2})",
         true, 50, 60, true},
        {R"({"settingNumber":130,"reklamOyunSonuCikmaYuzdesi":5,"reklamKacSaniyedeBirCiksin":90,"isPublishertatics":-1})",
         true, 5, 90, true},
        {R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":5,"reklamKacSaniyedeBirCiksin":90,"isPublishertatics":0})",
         true, 5, 90, false},
        // Without the analytics switch the reply keeps ours; the other values read literally.
        {R"({"settingNumber":200})", true, 0, 0, true},
        // Bounded before they are kept: 0..100 percent, an interval of 1..29 s reads as 30, below 0 as 0.
        {R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":100,"reklamKacSaniyedeBirCiksin":1})", true, 100, 30,
         true},
        {R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":1000,"reklamKacSaniyedeBirCiksin":29})", true, 100, 30,
         true},
        {R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":-50,"reklamKacSaniyedeBirCiksin":-1})", true, 0, 0, true},
        {R"({"settingNumber":126,"reklamKacSaniyedeBirCiksin":-2147483648})", true, 0, 0, true},
        {R"({"settingNumber":126,"reklamKacSaniyedeBirCiksin":30})", true, 0, 30, true},
        // A setting number no later reply could beat is refused whole.
        {R"({"settingNumber":1000000,"reklamOyunSonuCikmaYuzdesi":7})", true, 7, 0, true},
        {R"({"settingNumber":1000001,"reklamOyunSonuCikmaYuzdesi":7})", false, 0, 300, true},
        {R"({"settingNumber":2147483647,"reklamOyunSonuCikmaYuzdesi":100,"reklamKacSaniyedeBirCiksin":1})", false, 0,
         300, true},
        {R"({"reklamOyunSonuCikmaYuzdesi":90})", false, 0, 300, true},
        {"", false, 0, 300, true},
        {"<html>502 Bad Gateway</html>", false, 0, 300, true},
        {"[1,2,3]", false, 0, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A new session for each case, because a number taken in one case would raise the bar for
        // the next.
        makeSession();
        startGame();
        const std::string storedBefore = prefs().getText("gameStr");
        mc().onTuningReply(c.body);
        // A started game holds setting number 125, so anything above it means the reply was taken.
        // A reply with 125 itself is refused.
        EXPECT_EQ(gameJson().settingNumber > 125, c.taken);
        EXPECT_EQ(gameJson().reklamOyunSonuCikmaYuzdesi, c.percent);
        EXPECT_EQ(gameJson().reklamKacSaniyedeBirCiksin, c.interval);
        EXPECT_EQ(gameJson().isPublishertatics, c.analytics);
        EXPECT_EQ(logHas("Ayar Numarısı : Ayar numarası büyük, değiştirilecek"), c.taken);
        GameJson saved;
        ASSERT_TRUE(fromJson(prefs().getText("gameStr"), saved).ok);
        // A taken reply is stored at once, not only held in memory.
        EXPECT_EQ(saved.settingNumber, gameJson().settingNumber);
        if (!c.taken) {
            // A refused reply leaves the stored text exactly as it was, byte for byte.
            EXPECT_EQ(prefs().getText("gameStr"), storedBefore);
        }
        // The body is logged whether or not it is taken, even when it is empty or not JSON.
        EXPECT_TRUE(logHas(std::string("işte sonuç ") + c.body));
    }
}

// A reply kept by an older build, before replies were bounded: mended at the next start, so the
// ads keep their pace offline and a later reply can replace it.
TEST_F(MainControlTest, StoredTuningOutOfBoundsIsMendedAtStart) {
    struct Case {
        const char* name;
        int settingNumber, percent, interval;
        int expectedNumber, expectedPercent, expectedInterval;
        int attemptsIn60s;  // timed interstitial attempts
    };
    // An unbeatable setting number brings back the first values of all three fields: 125, 0 and
    // 300. With a usable number, 500 is kept and only the values out of bounds move, such as 1000
    // percent to 100 and 1 s to 30.
    const Case cases[] = {
        {"setting number no reply could beat", 2147483647, 100, 1, 125, 0, 300, 0},
        {"percent and interval", 500, 1000, 1, 500, 100, 30, 2},
        {"negative values", 500, -50, -2147483647 - 1, 500, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSession();
        storeSettings(4);
        GameJson g;
        // Starting from the record storeSettings wrote keeps its other fields valid, so only the
        // three tuning values are out of bounds.
        ASSERT_TRUE(fromJson(prefs().getText("gameStr"), g).ok);
        g.settingNumber = c.settingNumber;
        g.reklamOyunSonuCikmaYuzdesi = c.percent;
        g.reklamKacSaniyedeBirCiksin = c.interval;
        prefs().setText("gameStr", toJson(g));
        startGame();
        EXPECT_EQ(gameJson().settingNumber, c.expectedNumber);
        EXPECT_EQ(gameJson().reklamOyunSonuCikmaYuzdesi, c.expectedPercent);
        EXPECT_EQ(gameJson().reklamKacSaniyedeBirCiksin, c.expectedInterval);
        EXPECT_TRUE(logHas("ZbPrefs: settings record "));
        GameJson saved;
        ASSERT_TRUE(fromJson(prefs().getText("gameStr"), saved).ok);
        // The mended values are written back as well, so the next start reads a record already
        // within bounds.
        EXPECT_EQ(saved, gameJson());

        // Counted from here, so attempts logged during start-up are left out. Sixty seconds hold
        // two attempts at an interval of 30 s and none at 300 s; an interval of 0 makes no timed
        // attempts.
        const int before = logCount("Reklamı hazırla yayınla : 1");
        stepSeconds(60.f);
        EXPECT_EQ(logCount("Reklamı hazırla yayınla : 1") - before, c.attemptsIn60s);
        // 999999 is within the limit and above both 125 and 500, so it is taken in every case. Had
        // 2147483647 stayed in the record, no reply could be higher.
        mc().onTuningReply(R"({"settingNumber":999999,"reklamOyunSonuCikmaYuzdesi":3})");
        EXPECT_EQ(gameJson().settingNumber, 999999);
    }
}

TEST_F(MainControlTest, TuningReplyLogsBothSidesBeforeAndAfter) {
    startGame();
    mc().onTuningReply(R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":40,"isPublishertatics":0})");
    EXPECT_TRUE(logHas("Ayar Numarısı 1: 126 , 40 , 0"));
    EXPECT_TRUE(logHas("Ayar Numarısı 2: 125 , 0 , True"));
    EXPECT_TRUE(logHas("Ayar Numarısı 3: 126 , 40 , False"));
}

TEST_F(MainControlTest, KeySavesTheLevelInDeveloperModeAndTRunsTheRateUsCheckTwice) {
    startGame();
    // An amount that stands out, so the same 77 in the saved level shows that K stored the current
    // state.
    gameJson().goldChain = 77;
    engine().input().pressKey(Key::K);
    // A key press is acted on during a frame, so the step has to come before the release.
    stepFrames(1);
    engine().input().releaseKey(Key::K);
    auto r = JsonLevelPuzzleSave::getJson(prefs(), engine().log());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sv_gold, 77);
    EXPECT_TRUE(logHas("Level Kaydedildi "));

    const int checks = logCount("oyy");  // one line a rate-us check
    engine().input().pressKey(Key::T);
    stepFrames(1);
    engine().input().releaseKey(Key::T);
    EXPECT_EQ(logCount("oyy"), checks + 2);
    // T starts the level number again: it was not finished, and K saved it, so it is resumed.
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "cadi");
    EXPECT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    EXPECT_EQ(gameJson().goldChain, 77);
}

TEST_F(MainControlTest, WithoutDeveloperModeTDoesNothing) {
    GameOptions o = options();
    o.developerMode = false;
    // The session is made again because developer mode is handed over when it is created.
    makeSession(o);
    startGame();
    // The rate-us check keeps state in the preferences; an unchanged value shows that T did not
    // reach it, besides the missing log line.
    const int since = prefs().getInt(ZBRateUs::kKeySince);
    engine().input().pressKey(Key::T);
    stepFrames(1);
    engine().input().releaseKey(Key::T);
    // Time for a delayed panel to come up, so that isShown is not asked too early.
    stepSeconds(2.f);
    EXPECT_EQ(logCount("oyy"), 0);
    EXPECT_EQ(prefs().getInt(ZBRateUs::kKeySince), since);
    EXPECT_FALSE(mc().zBRateUs->isShown());
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "cadi");
}

}  // namespace
}  // namespace pel::test

#include "core/ZbLoadingCircle.h"
#include "platform/ui/UiElement.h"

namespace pel::test {
namespace {

// The spinner turns without onSceneStart having been called.
TEST_F(MainControlTest, LoadingSpinnerTurnsAtItsSpeedAboutTheScreenNormal) {
    makeSession();
    auto* spinner = mc().pm->loadingUI->find("LoadingCircle")->getComponent<ZbLoadingCircle>();
    ASSERT_NE(spinner, nullptr);
    spinner->rotateDirection = -1;
    stepSeconds(0.25f);
    const Vec3 e = spinner->rectComponent->node().localEulerAngles();
    // A quarter second turns it 50 degrees, which is 200 degrees a second. With direction -1 that
    // is -50, read back as 310 because the angle is given within a full turn.
    EXPECT_NEAR(e.z, 360.f - 50.f, 0.5f);
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
}

}  // namespace
}  // namespace pel::test
