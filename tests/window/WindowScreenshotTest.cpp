#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "camera/ZBCamera.h"
#include "content/meshes/JigsawMesh.h"
#include "level/LevelControl.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "core/MainControl.h"
#include "platform/resource/ImageCodec.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "WindowRun.h"

namespace {

using pel::test::Display;
using pel::test::near;
using pel::test::Rgb;
using pel::test::rgbOf;
using pel::test::shareOf;

constexpr std::uint64_t kSeed = 3;
constexpr int kFrames = 9000;  // two and a half minutes at the screenshot's fixed 1/60 s
const pel::Vec2 kScreen(540.f, 960.f);

// What the same seeded game shows headless after the same frames: the window must not change
// what the game does, so these are the places and colours the screenshot has to show.
struct Expected {
    Rgb background{};
    pel::UiRect upgradeButton;
    pel::UiRect counterText;
    std::string counter;
    // Placed pieces: where the centre of each one's face lands on the screen, and the picture's
    // texel the face shows there.
    struct Cell {
        pel::Vec2 screen;
        Rgb picture;
    };
    std::vector<Cell> placed;
};

Expected expectedAfterFrames() {
    pel::GameOptions options;
    options.seed = kSeed;
    pel::GameSession session(options);
    session.setScreenSize(kScreen);
    session.start();
    session.setScreenSize(kScreen);
    pel::Autoplay bot(session);
    for (int f = 0; f < kFrames; ++f) {
        session.step(1.f / 60.f);
        bot.afterFrame();
    }
    Expected e;
    pel::MainControl& mc = session.mainControl();
    e.background = rgbOf(mc.zBCamera->cam->backgroundColor);
    session.canvas().forEachElement([&](pel::UiElement& el, const std::string&) {
        if (el.clickHandler == "PanelGame.buttonPropertis_ClickedIndex" && el.clickIndex == 0 &&
            el.node().activeInHierarchy())
            e.upgradeButton = session.canvas().screenRect(el);
    });
    const pel::UiElement* counter = mc.pm->panelGame->completionText;
    e.counterText = session.canvas().screenRect(*counter);
    e.counter = counter->text;

    const pel::LevelControl& lc = *mc.levelControl;
    const pel::Texture* picture = lc.puzzleMaterial ? lc.puzzleMaterial->mainTexture : nullptr;
    const pel::Camera& camera = *mc.zBCamera->cam;
    if (picture && lc.currentPuzzle)
        for (const pel::PiciePC* piece : lc.currentPuzzle->piciesGameList) {
            if (piece->piciesStatusType != pel::EnumPiciesStatusType::PiciesEnd || !piece->puzzleMesh) continue;
            const pel::Material& face = piece->puzzleMesh->material(0);
            if (face.mainTexture != picture) continue;
            // The cell's centre is the middle of the shape's texture window.
            const pel::Vec2 uv = face.textureOffset + face.textureScale * 0.5f;
            const int tx =
                std::clamp(static_cast<int>(uv.x * static_cast<float>(picture->width())), 0, picture->width() - 1);
            const int ty =
                std::clamp(static_cast<int>(uv.y * static_cast<float>(picture->height())), 0, picture->height() - 1);
            const pel::SceneNode& n = piece->puzzleMesh->node();
            const pel::Vec3 top = n.position() + pel::Vec3(0.f, pel::JigsawMesh::kThickness, 0.f);
            const pel::Vec3 at = camera.worldToScreenPoint(top);
            if (at.z > 0.f) e.placed.push_back({pel::Vec2(at.x, at.y), rgbOf(picture->getPixel(tx, ty))});
        }
    return e;
}

class WindowScreenshot : public testing::TestWithParam<Display> {
protected:
    void SetUp() override {
        if (const std::string why = pel::test::missingDisplay(GetParam()); !why.empty()) GTEST_SKIP() << why;
    }
};

}  // namespace

TEST_P(WindowScreenshot, ShowsTheBackgroundTheUpgradeButtonAndTheCounterWhereTheGameHasThem) {
    pel::test::TempDir dir;
    const pel::test::Run run =
        pel::test::runWindow(GetParam(), dir, "shot", "--after 150 --autoplay --seed " + std::to_string(kSeed));
    PEL_REQUIRE_SHOT(run);
    const pel::Texture& image = *run.shot;

    const Expected want = expectedAfterFrames();
    ASSERT_GT(want.upgradeButton.size.x, 0.f) << "the worker button is not shown";

    // The screen's edges beside and in front of the level, clear of the interface: the picture's
    // palette background around the floor. (Behind the frame a room level raises its back wall
    // with the panels, so the far edge shows the room.)
    const pel::UiRect edges[] = {{pel::Vec2(0.f, 420.f), pel::Vec2(3.f, 220.f)},
                                 {pel::Vec2(537.f, 420.f), pel::Vec2(3.f, 220.f)},
                                 {pel::Vec2(220.f, 0.f), pel::Vec2(100.f, 3.f)}};
    for (const pel::UiRect& edge : edges) {
        SCOPED_TRACE(testing::Message() << "edge at " << edge.min.x << ", " << edge.min.y);
        EXPECT_GE(shareOf(image, edge, want.background, 2), 0.95);
    }

    // The worker button's light face, "81CCFF", fills a good part of it (the rest is its header,
    // icon and price).
    EXPECT_GE(shareOf(image, want.upgradeButton, Rgb{0x81, 0xCC, 0xFF}, 3), 0.25);
    EXPECT_LT(shareOf(image, want.upgradeButton, want.background, 2), 0.2) << "the button is not drawn";

    // The completion counter reads e.g. "1/625": white glyphs on its dark strip.
    ASSERT_FALSE(want.counter.empty());
    EXPECT_GE(shareOf(image, want.counterText, Rgb{255, 255, 255}, 60), 0.03) << "no text in " << want.counter;

    // Placed pieces show the picture where they lie: at most of the placed cells the pixel under
    // the face's centre is the picture's texel there (the light dims a face looking up by a few
    // percent, and filtering blurs a cell a dozen pixels wide into its neighbours).
    ASSERT_GE(want.placed.size(), 5u) << "too few pieces placed to judge the frame";
    int matching = 0;
    for (const Expected::Cell& cell : want.placed) {
        const pel::Color got = image.getPixel(static_cast<int>(cell.screen.x), static_cast<int>(cell.screen.y));
        const Rgb lit{cell.picture.r * 97 / 100, cell.picture.g * 97 / 100, cell.picture.b * 97 / 100};
        matching += near(rgbOf(got), lit, 40) ? 1 : 0;
    }
    EXPECT_GE(static_cast<double>(matching) / static_cast<double>(want.placed.size()), 0.7)
        << matching << " of " << want.placed.size() << " placed cells show the picture";
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowScreenshot, testing::Values(Display::Offscreen, Display::Xvfb),
                         pel::test::displayParamName);
