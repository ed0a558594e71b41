/*
 * Lays the interface out at several screen sizes and checks the canvas's draw list for readable or
 * tappable elements that overlap or leave the screen. Each test builds a session, sets the screen
 * size, starts the game, brings up a state such as a level end or an open dialog, lets time pass
 * and then runs the shared overlap check. The remaining tests look up fixed node paths and check
 * that the reward layer lets taps through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "content/ui/InterfaceRoot.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/PanelSettings.h"
#include "ui/PictureChooser.h"
#include "ui/ZBRateUs.h"

namespace pel::test {
namespace {

class InterfaceLayoutTest : public GameFixture {
protected:
    // The size is set before the game starts, so the start already runs at that size. A failed
    // ASSERT here leaves only this helper: the game is not started, but the calling test carries
    // on.
    void startAt(Vec2 screen) {
        makeSession();
        ASSERT_TRUE(session().setScreenSize(screen));
        startGame();
    }

    // Every shown element that a player reads or taps must stand clear of every other one, unless
    // an opaque panel drawn later hides it, or one holds the other (a label on its button).
    void expectNothingOverlaps() {
        const std::vector<UiDrawItem> items = session().canvas().drawList();
        const Vec2 screen = session().screenSize();
        const UiRect whole{Vec2(0.f), screen};
        // Plain pictures are ignored; only buttons, elements with a click handler and non-empty
        // texts take part.
        auto matters = [](const UiDrawItem& d) {
            return d.element->isButton() || !d.element->clickHandler.empty() ||
                   (d.kind == UiKind::Text && !d.element->text.empty());
        };
        auto related = [](const UiElement* a, const UiElement* b) {
            return a->node().isChildOf(&b->node()) || b->node().isChildOf(&a->node());
        };
        // A cover must be drawn later, be a fully opaque image without a sprite that also catches
        // taps, and contain the whole rectangle. One that covers only part does not hide the
        // element, nor do two that cover it only together. A parent or child is never a cover.
        auto hidden = [&](std::size_t i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const UiDrawItem& c = items[j];
                if (c.kind == UiKind::Image && c.element->raycastTarget && c.color.a >= 1.f && !c.sprite &&
                    c.rect.containsRect(items[i].rect) && !related(c.element, items[i].element))
                    return true;
            }
            return false;
        };
        // Keeps positions in the draw list instead of the items, because hidden() needs to know
        // what is drawn after each one.
        std::vector<std::size_t> seen;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (matters(items[i]) && !hidden(i)) seen.push_back(i);
        for (std::size_t a = 0; a < seen.size(); ++a) {
            const UiDrawItem& da = items[seen[a]];
            EXPECT_TRUE(whole.containsRect(da.rect)) << path(*da.element) << " leaves the screen";
            // Starting after a visits each pair once: three elements give three comparisons.
            for (std::size_t b = a + 1; b < seen.size(); ++b) {
                const UiDrawItem& db = items[seen[b]];
                if (related(da.element, db.element)) continue;
                EXPECT_FALSE(da.rect.overlaps(db.rect)) << path(*da.element) << " overlaps " << path(*db.element);
            }
        }
    }

    // Names the element in failure messages by its nodes from just below the canvas down, in the
    // form "Gold/Text".
    static std::string path(const UiElement& e) {
        std::string p = e.node().name();
        for (const SceneNode* n = e.node().parent(); n && !n->getComponent<UiCanvas>(); n = n->parent())
            p = n->name() + "/" + p;
        return p;
    }
};

const Vec2 kScreens[] = {Vec2(540, 960), Vec2(1080, 2340)};  // a small 9:16 window and a 9:19.5 phone

TEST_F(InterfaceLayoutTest, NothingShownOverlapsWhilePlayingOrAtTheLevelEnd) {
    for (Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        startAt(screen);
        // A loading screen still showing could count as a cover and leave the check little to
        // compare.
        ASSERT_FALSE(mc().pm->loadingUI->activeSelf());
        // Shown as a turn of the view shows it.
        session().canvas().node().findPath(InterfaceRoot::kOptimizeView)->setActive(true);
        {
            // The inner block ends this trace, so failures at the level end are not labelled
            // "playing" as well.
            SCOPED_TRACE("playing");
            expectNothingOverlaps();
        }
        mc().pm->panelGame->levelEnd(1);
        mc().pm->panelGame->levelEnd(2);
        stepSeconds(3.f);  // the title and the next button slide in
        SCOPED_TRACE("level end");
        expectNothingOverlaps();
    }
}

TEST_F(InterfaceLayoutTest, EachDialogLiesClearOfItselfAndOfWhatItLeavesUncovered) {
    for (Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        // The options must be in place when the session is made. startAt() would make one without
        // them, so its steps are repeated here.
        GameOptions o = options();
        o.developerMode = true;  // the admin panel and the speed switches show too
        makeSession(o);
        ASSERT_TRUE(session().setScreenSize(screen));
        startGame();
        struct Dialog {
            const char* name;
            std::function<void()> open, close;
        };
        // Belongs to the session made above. The dialog table captures it by reference, so both
        // are built anew for each screen.
        PanelGame& panel = *mc().pm->panelGame;
        const Dialog dialogs[] = {
            {"offers", [&] { panel.extraWorkersPanelOpen(true); }, [&] { panel.buttonClickedIndex_ExtraWorker(0); }},
            {"rate us", [&] { mc().zBRateUs->show(); }, [&] { mc().zBRateUs->buttonClickedIndex(0); }},
            {"settings", [&] { mc().panelSettings->open(); }, [&] { mc().panelSettings->close(); }},
            {"admin", [&] { mc().panelAdmin->openCloseAdminPanel(true); },
             [&] { mc().panelAdmin->openCloseAdminPanel(false); }},
            {"pictures",
             [&] {
                 // Nothing sets this back, and closing the chooser leaves the level end standing,
                 // so this entry has to stay last in the table.
                 lc().isPlay = false;  // as at a level end
                 panel.levelEnd(1);
                 panel.levelEnd(2);
                 ASSERT_TRUE(session()
                                 .canvas()
                                 .node()
                                 .findPath("PictureChooser")
                                 ->getComponent<PictureChooser>()
                                 ->openPictureChooser());
             },
             [&] { session().canvas().node().findPath("PictureChooser")->setActive(false); }},
        };
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(d.name);
            d.open();
            stepSeconds(3.f);  // buttons that appear after a moment, panels that slide in
            expectNothingOverlaps();
            // The dialogs share one session. Whatever is still showing after this wait would be
            // checked along with the next dialog.
            d.close();
            stepSeconds(0.5f);
        }
    }
}

TEST_F(InterfaceLayoutTest, TheSettingsPanelFitsTheNarrowestAndTheWidestScreen) {
    for (Vec2 screen : {Vec2(540, 1260), Vec2(768, 1024)}) {  // 9:21 and 3:4
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        startAt(screen);
        {
            SCOPED_TRACE("gear");
            expectNothingOverlaps();
        }
        mc().panelSettings->open();
        // Just one frame passes, so the open panel must be clear of overlaps at once, without time
        // to slide in.
        stepFrames(1);
        expectNothingOverlaps();
    }
}

TEST_F(InterfaceLayoutTest, EveryFixedPathResolvesToAnElement) {
    startGame();
    const SceneNode& canvas = session().canvas().node();
    struct Case {
        const SceneNode* under;
        const char* path;
    };
    for (const Case& c :
         {Case{mc().pm->goldUI, "Gold"}, Case{mc().pm->goldUI, "Gold/Text"}, Case{mc().pm->goldUI, "Gem"},
          Case{mc().pm->goldUI, "Gem/Text"}, Case{mc().pm->goldUI, "Gem/ImageGem"},
          Case{&canvas, InterfaceRoot::kGameUI}, Case{&canvas, InterfaceRoot::kRewardLayer},
          Case{&canvas, InterfaceRoot::kGoldUI}, Case{&canvas, InterfaceRoot::kLoadingUI},
          Case{&canvas, InterfaceRoot::kOptimizeView}, Case{mc().pm->loadingUI, "LoadingCircle"}}) {
        SCOPED_TRACE(c.path);
        ASSERT_NE(c.under, nullptr);
        // The path is resolved from the given node, so the goldUI entries are relative to it and
        // the InterfaceRoot ones to the canvas.
        const SceneNode* n = c.under->findPath(c.path);
        ASSERT_NE(n, nullptr);
        EXPECT_NE(n->getComponent<UiElement>(), nullptr);
    }
    EXPECT_EQ(mc().pm->goldUI->findPath("Gold/Text")->getComponent<UiElement>()->kind, UiKind::Text);
}

TEST_F(InterfaceLayoutTest, TheRewardLayerCoversTheScreenAndTakesNoTaps) {
    startAt(Vec2(1080, 2340));
    const UiElement& layer = *session().canvas().node().find(InterfaceRoot::kRewardLayer)->getComponent<UiElement>();
    EXPECT_EQ(layer.screenRect(), (UiRect{Vec2(0.f), Vec2(1080, 2340)}));
    // The tap lands in the middle of the screen, a point the layer covers, so it would be taken if
    // the layer caught taps.
    EXPECT_FALSE(session().tapInterface(Vec2(540, 1170)).taken());
}

}  // namespace
}  // namespace pel::test
