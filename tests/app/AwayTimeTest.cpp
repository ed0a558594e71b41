/*
 * Checks that time away is played back on the level. A pause stores the wall clock as a stamp; the
 * next resume or start compares it with the clock, runs the game loop for the credited seconds and
 * may show the result on a panel. The fixture's clock moves only when a test changes it, so hours
 * away need no real waiting. The main test compares three accounts of the same stretch: the loop's
 * time, the AwayReport and the panel's texts. The driver takes the seconds away as a command
 * argument instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "TempDir.h"
#include "app/HeadlessDriver.h"
#include "app/AwayTime.h"
#include "level/AwayCredit.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelAway.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

constexpr std::int64_t kNoon = 1798977600;  // 2027-01-03 12:00:00 UTC
constexpr std::int64_t kHour = 3600;

// The whole game with time away on and a wall clock the test moves.
class AwayTimeTest : public GameFixture {
protected:
    GameOptions awayOptions() {
        GameOptions o = options();
        o.awayPays = true;
        // Reads the member at each call, so a test can move the time under a session that is
        // already running.
        o.wallClock = [this] { return clock_; };
        return o;
    }
    // A first level with its free worker hired and working for a while.
    void startWorking() {
        makeSession(awayOptions());
        startGame();
        std::string why;
        ASSERT_TRUE(session().click("PanelGame.buttonPropertis_ClickedIndex", 0, &why)) << why;
        stepSeconds(20.f);
    }
    int placed() { return lc().currentPuzzle->completedPiciesCount; }
    PanelAway& panel() { return *mc().panelAway; }
    // A missing node and an inactive one both give "(hidden)", so a wrong panel state shows up as
    // a readable mismatch. The path starts below the panel's root, and the node it names must
    // carry a UiElement.
    std::string shownText(const char* path) {
        const SceneNode* n = panel().root->node().findPath(path);
        return n && n->activeInHierarchy() ? n->getComponent<UiElement>()->text : "(hidden)";
    }

    std::int64_t clock_ = kNoon;
};

TEST_F(AwayTimeTest, APauseIsPaidByItsRulesAndTheGameTimeMatchesWhatThePanelSays) {
    struct Case {
        const char* name;
        std::int64_t away;
        bool isAwayPays;
        AwayCredit::Kind kind;
        std::int64_t played;  // unless the level ends first
        bool panel;
        const char* summary;
    };
    // In the capped case 72 h are away but only 8 h (28800 s) are credited, and the level ends
    // after 2 h 28 min of them. A clock set back plays nothing yet still shows the panel; a short
    // pause and the switched-off setting show none.
    const Case cases[] = {
        {"two hours", 2 * kHour, true, AwayCredit::Kind::Paid, 2 * kHour, true, "Your crew worked 2 h without you."},
        {"half a minute", 30, true, AwayCredit::Kind::None, 0, false, ""},
        {"three days, capped", 72 * kHour, true, AwayCredit::Kind::Capped, 8 * kHour, true,
         "You were away 3 d 0 h. Your crew\nfinished the level in 2 h 28 min."},
        {"clock set back", -2 * kHour, true, AwayCredit::Kind::ClockBack, 0, true,
         "The clock was set back 2 h, so no\ntime away counts."},
        {"switched off", 2 * kHour, false, AwayCredit::Kind::Off, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock_ = kNoon;
        startWorking();
        // Set after startWorking, which makes a new session for every case, and before the pause,
        // so the resume sees it.
        gameJson().isAwayPays = c.isAwayPays;
        // Taken after the twenty seconds of startWorking, so the differences below hold only what
        // the time away added.
        const int placedBefore = placed();
        const int goldBefore = gameJson().goldChain;
        const double timeBefore = engine().loop().time();
        session().pause();
        // Expected even with isAwayPays off: the setting decides about the payment, not about
        // keeping the stamp.
        EXPECT_EQ(prefs().getText(AwayStamp::kKey), std::to_string(kNoon));
        clock_ += c.away;
        session().resume();
        const double played = engine().loop().time() - timeBefore;
        EXPECT_EQ(panel().isShown(), c.panel);
        // Only cases that play something read the report; the others are judged by the clock and
        // the piece count, which must not move.
        if (c.played > 0) {
            const AwayReport& r = *session().away()->lastReport();
            EXPECT_EQ(r.credit.kind, c.kind);
            EXPECT_EQ(r.credit.playSeconds, c.played);
            // The first level ends within the eight hours; then the clock stops with it.
            EXPECT_EQ(r.levelFinished, r.playedSeconds < c.played);
            // The report counts whole seconds and the loop's time is fractional, hence the
            // tolerance.
            EXPECT_NEAR(played, static_cast<double>(r.playedSeconds), 0.5);
            if (!r.levelFinished) {
                EXPECT_EQ(r.playedSeconds, c.played);
            }
            EXPECT_GT(r.piecesPlaced, 0);
            EXPECT_EQ(r.piecesPlaced, placed() - placedBefore);
            EXPECT_EQ(r.goldEarned, gameJson().goldChain - goldBefore);
            EXPECT_EQ(shownText("Card/Pieces/Value"), std::to_string(r.piecesPlaced));
            EXPECT_EQ(shownText("Card/Gold/Value"), std::to_string(r.goldEarned));
        } else {
            // Compared exactly, because not even one frame may have run.
            EXPECT_EQ(played, 0.0);
            EXPECT_EQ(placed(), placedBefore);
        }
        if (c.panel) {
            EXPECT_EQ(shownText("Card/Summary"), c.summary);
            // With the clock set back there is nothing to take, so the button only confirms.
            EXPECT_EQ(shownText("Card/ButtonTake/Text"), c.kind == AwayCredit::Kind::ClockBack ? "OK" : "Take");
            std::string why;
            ASSERT_TRUE(session().click("PanelAway.buttonClickedIndex", 0, &why)) << why;
            EXPECT_FALSE(panel().isShown());
        }
        // Paid once: the stamp moved on with the clock, so the next pause starts from here.
        EXPECT_EQ(prefs().getText(AwayStamp::kKey), std::to_string(clock_));
    }
}

TEST_F(AwayTimeTest, ALevelThatEndsWhileAwayWaitsAtItsLevelEndPanel) {
    startWorking();
    gameJson().reklamOyunSonuCikmaYuzdesi = 100;
    gameJson().reklamKacSaniyedeBirCiksin = 30;
    // The log may already hold such lines from normal play, so the check below looks for a rise
    // over this count.
    const int adTriesBefore = logCount("Reklamı hazırla yayınla : 1");
    session().pause();
    clock_ += 8 * kHour;
    session().resume();
    const AwayReport& r = *session().away()->lastReport();
    EXPECT_TRUE(r.levelFinished);
    EXPECT_LT(r.playedSeconds, 8 * kHour);  // the clock stopped with the level
    EXPECT_EQ(placed(), static_cast<int>(lc().currentPuzzle->piciesGameList.size()));
    EXPECT_TRUE(mc().pm->panelGame->isLevelEndShown());
    EXPECT_EQ(gameJson().level, 1);
    EXPECT_EQ(shownText("Card/Finished"), "Level finished!");
    // Nobody saw an ad meanwhile, and nobody pressed Next: the level end waits for the player.
    EXPECT_EQ(logCount("Reklamı hazırla yayınla : 1"), adTriesBefore);
    stepSeconds(5.f);
    EXPECT_FALSE(lc().isPlay);
    // The level went from 0 to 1 once, when the level ended. Five more seconds must not raise it
    // again or start the next level.
    EXPECT_EQ(gameJson().level, 1);
    EXPECT_TRUE(mc().pm->panelGame->isLevelEndShown());
    // Away again from the waiting level end: there is nothing to play, so nothing to show.
    ASSERT_TRUE(session().click("PanelAway.buttonClickedIndex", 0));
    session().pause();
    clock_ += 10 * kHour;
    const double before = engine().loop().time();
    session().resume();
    EXPECT_EQ(engine().loop().time(), before);
    EXPECT_FALSE(panel().isShown());
}

TEST_F(AwayTimeTest, TheStartPaysWhatTheStoredStampSaysAndStampsAtOnce) {
    struct Case {
        const char* name;
        std::string stamp;
        const char* logged;
    };
    // "12ab" begins with digits, so the whole text has to be a number; reading just the leading 12
    // would be wrong. A negative number is refused as well.
    const Case cases[] = {
        {"an hour before", std::to_string(kNoon - kHour), "away: 3600 s away, the crew plays them"},
        {"not a time", "12ab", "away: \"awayPausedAt\" is not a time this game writes; no time away is paid"},
        {"before 1970", "-5", "away: \"awayPausedAt\" is not a time this game writes; no time away is paid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSession(awayOptions());
        // Written between making the session and starting it, since the start is what reads the
        // stamp.
        prefs().setText(AwayStamp::kKey, c.stamp);
        startGame();
        EXPECT_TRUE(logHas(c.logged));
        // A fresh level has no worker yet: nothing was placed, so no panel interrupts the start.
        EXPECT_FALSE(panel().isShown());
        // Refused stamps are replaced too, so the next start finds a usable time.
        EXPECT_EQ(prefs().getText(AwayStamp::kKey), std::to_string(kNoon));
    }
}

TEST_F(AwayTimeTest, OffUnlessTheSessionAsksForIt) {
    startGame();
    // Without awayPays there is no away object at all, and so nothing writes the stamp either.
    EXPECT_EQ(session().away(), nullptr);
    stepSeconds(40.f);
    session().pause();
    session().resume();
    EXPECT_FALSE(prefs().hasKey(AwayStamp::kKey));
}

TEST_F(AwayTimeTest, ThePanelLiesOnScreenWithNothingOverlappingFrom9By21To3By4) {
    // The ratios are 9:21, 3:4 and 9:16, so both ends of the range and a shape between them are
    // laid out.
    for (const Vec2 screen : {Vec2(1080, 2520), Vec2(1440, 1920), Vec2(540, 960)}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        makeSession(awayOptions());
        ASSERT_TRUE(session().setScreenSize(screen));
        startGame();
        // Filled in by hand, so every line shows without playing a level, and the large numbers
        // make the value texts wide.
        AwayReport r;
        r.credit = AwayCredit::of(kNoon - 27 * kHour, kNoon, true);
        r.playedSeconds = 9000;
        r.piecesPlaced = 2209;
        r.goldEarned = 1234567;
        r.gemsEarned = 99;
        r.levelFinished = true;  // every line shows
        panel().show(r);
        std::vector<UiDrawItem> shown;
        // Keeps only the panel's buttons and non-empty texts. The card contains them all and would
        // count as overlapping each one.
        for (const UiDrawItem& d : session().canvas().drawList())
            if (d.element->node().isChildOf(&panel().root->node()) &&
                (d.element->isButton() || (d.kind == UiKind::Text && !d.element->text.empty())))
                shown.push_back(d);
        ASSERT_EQ(shown.size(), 11u);  // title, summary, three labels and values, finished, button and its label
        const UiRect whole{Vec2(0.f), screen};
        const UiRect card = panel().root->node().findPath("Card")->getComponent<UiElement>()->screenRect();
        for (std::size_t a = 0; a < shown.size(); ++a) {
            EXPECT_TRUE(whole.containsRect(shown[a].rect) && card.containsRect(shown[a].rect)) << shown[a].element->node().name();
            // Starting at a + 1 compares each pair once: 55 pairs for 11 items.
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                const SceneNode& na = shown[a].element->node();
                const SceneNode& nb = shown[b].element->node();
                // A button's label lies on its button, so a node and its descendant may overlap.
                if (na.isChildOf(&nb) || nb.isChildOf(&na)) continue;
                EXPECT_FALSE(shown[a].rect.overlaps(shown[b].rect)) << na.name() << " overlaps " << nb.name();
            }
        }
    }
}

// The driver pays time away only when its start asks, and answers with what was played.
TEST(AwayTimeDriver, AStartWithAwayPaysItOnTheSavedLevel) {
    TempDir dir;
    GameOptions o;
    o.seed = 3;
    o.prefsPath = dir / "p.db";
    {
        // This driver is gone at the end of the block, before the second one opens the same store
        // file. The worker hired here is what places pieces during the time away.
        HeadlessDriver first(o);
        for (const char* line : {R"({"cmd":"start"})",
                                 R"({"cmd":"click","handler":"PanelGame.buttonPropertis_ClickedIndex","index":0})",
                                 R"({"cmd":"step","seconds":20})", R"({"cmd":"quit"})"})
            ASSERT_EQ(nlohmann::json::parse(first.handle(line))["ok"], true) << line;
    }
    // 1.5 is a number but not whole seconds, so the command is refused.
    HeadlessDriver refused(GameOptions{});
    EXPECT_EQ(nlohmann::json::parse(refused.handle(R"({"cmd":"start","away":1.5})"))["error"],
              "\"away\" must be whole seconds from -315360000 to 315360000");
    HeadlessDriver second(o);
    // Two hours are below the eight-hour cap and do not finish this level, so all 7200 s are
    // played.
    const nlohmann::json answer = nlohmann::json::parse(second.handle(R"({"cmd":"start","away":7200})"));
    ASSERT_TRUE(answer.contains("away")) << answer.dump();
    EXPECT_EQ(answer["away"]["playedSeconds"], 7200);
    EXPECT_GT(answer["away"]["piecesPlaced"].get<int>(), 0);
    EXPECT_FALSE(answer["away"]["levelFinished"].get<bool>());
}

TEST(PanelAway, ACappedTimeAwaySaysWhatCounted) {
    AwayReport r;
    r.credit = AwayCredit::of(kNoon - 27 * kHour, kNoon, true);
    // The whole credit is played and levelFinished is not set, which gives the "worked" wording
    // instead of "finished the level". 27 h read as 1 d 3 h, of which 8 h count.
    r.playedSeconds = r.credit.playSeconds;
    EXPECT_EQ(PanelAway::summaryText(r), "You were away 1 d 3 h. Your crew worked the 8 h that count at most.");
}

}  // namespace
}  // namespace pel::test
