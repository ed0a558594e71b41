/*
 * Drives interstitial ads through a started game on a scripted ad service and checks them by three
 * traces: log lines, the service's own events and the number of reports sent. A test that must
 * prepare the service or a switch calls makeSession() first, changes it, and only then calls
 * startCounting(), because initialisation and the first load happen in there. After that, attempts
 * come from direct calls, the interval timer or the level's end, and frames are stepped before the
 * counts are read.
 */
#include "GameFixture.h"
#include "platform/ads/AdService.h"
#include "services/ZBAds.h"
#include "services/ZBInternetSend.h"

namespace pel::test {
namespace {

constexpr const char* kAttempt = "Reklamı hazırla yayınla : 1";
constexpr const char* kShowing = "Showing Ad: Interstitial_Android";
// Neither this text nor kShowing contains the other, so the two are counted apart. With an
// uninitialised service kShowing is still logged and this one is not.
constexpr const char* kShowing2 = "Showing Ad 2: Interstitial_Android";

class ZBAdsTest : public GameFixture {
protected:
    // A started game whose reports are counted: the sender posts only with the protocol on.
    void startCounting(int percent, int interval = 0) {
        startGame();
        mc().isInternetSend = true;
        gameJson().reklamOyunSonuCikmaYuzdesi = percent;
        // With the default of 0 no timed attempts mix in: the chance test counts exactly its own
        // 20 calls over 20 frames.
        gameJson().reklamKacSaniyedeBirCiksin = interval;
        stepFrames(2);  // the level start's load is answered
    }
    // A running total, so tests read it before their attempts and compare the difference.
    int posts() { return mc().zBInternetSend->sendCalls; }
    // The reference cast throws std::bad_cast if the engine holds another kind of service.
    ScriptedAdService& scripted() { return dynamic_cast<ScriptedAdService&>(engine().ads()); }
    int eventCount(const std::string& op) {
        int n = 0;
        for (const AdEvent& e : engine().ads().events()) n += e.op == op ? 1 : 0;
        return n;
    }
};

TEST_F(ZBAdsTest, StartUpInitialisesOnceAndEachLevelStartLoads) {
    startGame();
    stepFrames(2);
    EXPECT_EQ(eventCount("initialize"), 1);
    EXPECT_TRUE(engine().ads().isInitialized());
    EXPECT_EQ(logCount("Ad service initialization complete."), 1);
    EXPECT_EQ(logCount("Loading Ad: Interstitial_Android"), 1);
    EXPECT_EQ(eventCount("loaded"), 1);
    lc().restartGame();
    stepFrames(2);
    EXPECT_EQ(eventCount("initialize"), 1);
    EXPECT_EQ(eventCount("loaded"), 2);
}

TEST_F(ZBAdsTest, ChanceDecidesShowAndReport) {
    struct Case {
        int percent;
        int shows;  // of 20 attempts
    };
    for (const Case& c : {Case{100, 20}, Case{0, 0}, Case{-10, 0}}) {
        SCOPED_TRACE(testing::Message() << "percent " << c.percent);
        // A new session for each case starts the log and the events from nothing, so the totals
        // below need no baseline.
        makeSession();
        startCounting(c.percent);
        const int before = posts();
        for (int i = 0; i < 20; ++i) {
            lc().reklamiHazirlaYayinla(1);
            stepFrames(1);
        }
        EXPECT_EQ(logCount(kAttempt), 20);
        EXPECT_EQ(logCount(kShowing), c.shows);
        EXPECT_EQ(eventCount("show"), c.shows);
        // One ads report per show request, none without one.
        EXPECT_EQ(posts() - before, c.shows);
    }
}

TEST_F(ZBAdsTest, ThirtySecondIntervalOverNinetyFiveSecondsThenTheLevelEnd) {
    startCounting(100, 30);
    stepSeconds(95.f, 0.1f);
    // Attempts fall near 30, 60 and 90 seconds, which leaves about 5 on the timer checked below.
    EXPECT_EQ(logCount(kAttempt), 3);
    // Each attempt logs the time it waited: the interval, within a frame.
    int timed = 0;
    for (const auto& line : engine().log().lines())
        if (line.text.rfind(std::string(kAttempt) + " Time: 30", 0) == 0) ++timed;
    EXPECT_EQ(timed, 3);
    EXPECT_NEAR(lc().currentLevelTime_ADS, 5.f, 0.2f);
    lc().endGame(0);
    stepFrames(1);
    // The level's end makes its attempt without waiting out the interval, and the timer goes back
    // to 0.
    EXPECT_EQ(logCount(kAttempt), 4);
    EXPECT_FLOAT_EQ(lc().currentLevelTime_ADS, 0.f);
    // Only the level start loaded: the first show plays it, the later ones find nothing ready and
    // their failure is logged, while every one of them is still reported.
    EXPECT_EQ(eventCount("showComplete"), 1);
    EXPECT_EQ(logCount("Error showing Ad Unit Interstitial_Android: NotReady - no interstitial is loaded"), 3);
}

TEST_F(ZBAdsTest, FailuresOfTheServiceAreLoggedAndTheGameGoesOn) {
    makeSession();
    // Held by reference, so setting script.load further down reaches the service already running.
    auto& script = dynamic_cast<ScriptedAdService&>(engine().ads()).script;
    script.show = false;
    script.load = true;
    script.message = "card broke";
    startCounting(100);
    const int before = posts();
    lc().reklamiHazirlaYayinla(1);
    stepFrames(1);
    EXPECT_EQ(logCount(kShowing2), 1);
    EXPECT_EQ(logCount("Error showing Ad Unit Interstitial_Android: InternalError - card broke"), 1);
    EXPECT_EQ(posts() - before, 1);

    script.load = false;
    lc().restartGame();
    stepFrames(2);
    EXPECT_EQ(logCount("Error loading Ad Unit: Interstitial_Android - NoFill - card broke"), 1);
    EXPECT_TRUE(lc().isPlay);
}

TEST_F(ZBAdsTest, UninitialisedServiceShowsNothingButTheAttemptIsReported) {
    makeSession();
    scripted().script.initialize = false;
    scripted().script.message = "no account";
    startCounting(100);
    EXPECT_EQ(logCount("Ad service initialization failed: InternalError - no account"), 1);
    const int before = posts();
    lc().reklamiHazirlaYayinla(1);
    stepFrames(1);
    EXPECT_EQ(logCount(kShowing), 1);
    EXPECT_EQ(logCount(kShowing2), 0);
    EXPECT_EQ(eventCount("show"), 0);
    EXPECT_EQ(posts() - before, 1);
}

TEST_F(ZBAdsTest, AdsSwitchedOffDoNothingAtAll) {
    makeSession();
    // Switched off before startCounting() starts the game, so not even an initialize event is
    // recorded.
    mc().node().getComponent<ZBAds>()->isAds = false;
    startCounting(100, 10);
    const int before = posts();
    stepSeconds(25.f, 0.1f);
    lc().endGame(0);
    stepFrames(1);
    // Two attempts come from the timer, near 10 and 20 of the 25 seconds, and one from endGame().
    EXPECT_EQ(logCount(kAttempt), 3);  // the level controller still asks
    EXPECT_TRUE(engine().ads().events().empty());
    EXPECT_FALSE(logHas("Loading Ad"));
    EXPECT_FALSE(logHas("Showing Ad"));
    EXPECT_EQ(posts() - before, 1);  // the level report alone
}

}  // namespace
}  // namespace pel::test
