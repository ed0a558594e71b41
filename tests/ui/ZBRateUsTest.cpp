#include <limits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "TempDir.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/ZBRateUs.h"

namespace pel::test {
namespace {

constexpr const char* kAnswer = "ZBRateUs.buttonClickedIndex";
constexpr const char* kStar = "ZBRateUs.starButtonClicked_index";

class ZBRateUsTest : public GameFixture {
protected:
    ZBRateUs& rate() { return *mc().zBRateUs; }
    // One level move; true when it showed the dialog. The dialog is answered "maybe later" so the
    // next move starts from a closed dialog, as a player would leave it.
    bool move() {
        const int before = prefs().getInt(ZBRateUs::kKeyShown);
        rate().setRateUs();
        const bool shown = prefs().getInt(ZBRateUs::kKeyShown) == before + 1;
        EXPECT_EQ(shown, rate().isShown());
        if (shown) {
            stepSeconds(1.6f);
            EXPECT_TRUE(session().click(kAnswer, 1));
        }
        return shown;
    }
    std::vector<bool> moves(int n) {
        std::vector<bool> out;
        for (int i = 0; i < n; ++i) out.push_back(move());
        return out;
    }
    std::vector<bool> filledStars() {
        std::vector<bool> out;
        for (UiElement* star : rate().stars) out.push_back(star->node().find("Image")->activeSelf());
        return out;
    }
};

TEST_F(ZBRateUsTest, FirstRunAsksEveryOtherMoveAndLaterRunsAtEveryMove) {
    TempDir dir;
    GameOptions o = options();
    o.prefsPath = dir.path() / "prefs.db";

    makeSession(o);
    startGame();
    EXPECT_FALSE(rate().isShown());
    EXPECT_EQ(prefs().getInt(ZBRateUs::kKeyCreated), 1);
    // Shown 0 needs 1 move, shown 1 needs 2, and from then on every 2nd move.
    EXPECT_EQ(moves(6), (std::vector<bool>{true, false, true, false, true, false}));
    session().quit();

    makeSession(o);
    startGame();
    EXPECT_EQ(prefs().getInt(ZBRateUs::kKeyShown), 3);
    EXPECT_EQ(moves(3), (std::vector<bool>{true, true, true}));
    session().quit();
}

TEST_F(ZBRateUsTest, DontAskAgainIsOfferedFromTheThirdShowingAndEndsTheAsking) {
    startGame();
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(testing::Message() << "showing " << showing);
        rate().show();
        stepSeconds(1.4f);
        EXPECT_TRUE(rate().isShown());
        EXPECT_FALSE(rate().button_MaybeLater->isShown());
        EXPECT_FALSE(rate().button_DontAskAgain->isShown());
        stepSeconds(0.2f);
        EXPECT_TRUE(rate().button_MaybeLater->isShown());
        EXPECT_EQ(rate().button_DontAskAgain->isShown(), showing >= 3);
        if (showing < 3) {
            EXPECT_FALSE(session().click(kAnswer, 2));  // hidden: no answer
        }
    }
    ASSERT_TRUE(session().click(kAnswer, 2));
    EXPECT_FALSE(rate().isShown());
    EXPECT_EQ(rate().lastReportedStarCount(), -2);
    EXPECT_EQ(prefs().getInt(ZBRateUs::kKeyDontAsk), 1);
    const int since = prefs().getInt(ZBRateUs::kKeySince);
    for (int i = 0; i < 5; ++i) rate().setRateUs();
    EXPECT_EQ(prefs().getInt(ZBRateUs::kKeySince), since);
    EXPECT_FALSE(rate().isShown());
}

TEST_F(ZBRateUsTest, StarsFillUpToTheLastTapAndLikeReportsThemAndOpensTheStore) {
    startGame();
    rate().show();
    // Position 2 and then 0 in the same frame: the reveals of the first tap must not land later.
    ASSERT_TRUE(session().click(kStar, 2));
    ASSERT_TRUE(session().click(kStar, 0));
    stepSeconds(0.3f);
    EXPECT_EQ(filledStars(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(rate().starCount, 1);

    ASSERT_TRUE(session().click(kStar, 4));
    stepSeconds(0.05f);
    EXPECT_EQ(filledStars(), (std::vector<bool>{true, true, false, false, false}));  // 0.03 s apart
    stepSeconds(0.5f);
    EXPECT_EQ(filledStars(), (std::vector<bool>(5, true)));
    for (UiElement* star : rate().stars) EXPECT_EQ(star->node().localScale(), Vec3(1.f));  // punches end at rest

    ASSERT_TRUE(session().click(kAnswer, 0));
    EXPECT_FALSE(rate().isShown());
    EXPECT_EQ(rate().lastReportedStarCount(), 5);
    EXPECT_EQ(engine().links().requested(),
              (std::vector<std::string>{"market://details?id=" + rate().applicationIdentifier}));

    // A new showing empties the stars; like without a star reports 0.
    rate().show();
    EXPECT_EQ(filledStars(), (std::vector<bool>(5, false)));
    ASSERT_TRUE(session().click(kAnswer, 0));
    EXPECT_EQ(rate().lastReportedStarCount(), 0);
    EXPECT_EQ(engine().links().requested().size(), 2u);

    // An index that names no answer leaves the dialog up.
    rate().show();
    rate().buttonClickedIndex(7);
    EXPECT_TRUE(rate().isShown());
}

TEST_F(ZBRateUsTest, StoredCountersAtTheEdgeOfIntDoNotWrap) {
    makeSession();
    prefs().setInt(ZBRateUs::kKeyCreated, 1);
    prefs().setInt(ZBRateUs::kKeySince, std::numeric_limits<int>::max());
    prefs().setInt(ZBRateUs::kKeyShown, std::numeric_limits<int>::max());
    startGame();
    rate().setRateUs();
    EXPECT_TRUE(rate().isShown());
    EXPECT_EQ(prefs().getInt(ZBRateUs::kKeyShown), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs().getInt(ZBRateUs::kKeySince), 0);
}

}  // namespace
}  // namespace pel::test
