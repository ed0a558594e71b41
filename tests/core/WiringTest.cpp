#include <cmath>
#include <functional>
#include <vector>

#include "GameFixture.h"
#include "camera/MotionControl.h"
#include "camera/ZBCamera.h"
#include "core/ZbLoadingCircle.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "platform/base/Checks.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelMain.h"
#include "ui/PictureChooser.h"
#include "ui/PlayGuide.h"

namespace pel::test {
namespace {

class WiringTest : public GameFixture {};

// Every component that registers with the frame loop may be set up again (a new level, a replayed
// start-up): its callbacks are replaced, never doubled.
TEST_F(WiringTest, SettingUpAgainRunsEachComponentOncePerFrame) {
    startGame();
    ASSERT_TRUE(runUntil([&] { return mc().isStartedUp() && lc().isPlay; }, 600));
    LevelPC& level = *lc().currentLevel;
    level.createWorker(EnumWorkerType::Worker_Standart, 2, 0, 0);
    ASSERT_FALSE(level.currentMachines.empty());
    SceneNode& canvas = *engine().scene().root().find("Canvas");
    SceneNode* circleNode = mc().pm->loadingUI->find("LoadingCircle");
    ASSERT_NE(circleNode, nullptr);
    ZbLoadingCircle& circle = *circleNode->getComponent<ZbLoadingCircle>();

    const std::size_t registered = engine().loop().callbackCount();
    lc().firstSetting();
    mc().motionControl->firstSetting();
    mc().zBCamera->firstSetting();
    mc().pm->firstSetting(&mc());
    mc().panelAdmin->start();
    canvas.findPath("PictureChooser")->getComponent<PictureChooser>()->firstSetting(&mc());
    mc().pm->gameUI->getComponent<PlayGuide>()->attach(engine());
    circle.start();
    for (MachinePC* m : level.currentMachines) m->firstSetting(&mc(), &level, m->maxPiciesCount);
    for (WorkerPC* w : level.currentWorkers)
        w->firstSetting(&mc(), &level, w->workerType, w->workerCapasity, 10, w->workerTypeOtherIndex);
    if (level.currentPicieGold) level.currentPicieGold->firstSetting(&mc(), 0);
    EXPECT_EQ(engine().loop().callbackCount(), registered);

    // The spinner turns by one frame's worth, not two.
    const float before = circle.node().localEulerAngles().z;
    stepFrames(1);
    const float turned = std::fmod(circle.node().localEulerAngles().z - before + 360.f, 360.f);
    EXPECT_NEAR(turned, circle.rotateSpeed * kFrame, 0.01f);
}

// Start-up wires the panels a tenth of a second after the scene starts. The panels' handlers take
// that wiring as given, so until then no button may fire.
TEST_F(WiringTest, NoButtonFiresBeforeStartUpHasWiredThePanels) {
    makeSession();
    mc().onSceneStart();
    std::vector<UiElement*> buttons;
    const std::function<void(SceneNode&)> collect = [&](SceneNode& n) {
        if (UiElement* e = n.getComponent<UiElement>(); e && !e->clickHandler.empty()) buttons.push_back(e);
        for (SceneNode* c : n.children()) collect(*c);
    };
    collect(engine().scene().root());
    ASSERT_FALSE(buttons.empty());
    for (UiElement* b : buttons) EXPECT_FALSE(b->tap()) << b->clickHandler << " " << b->clickIndex;
    stepFrames(10);
    EXPECT_TRUE(mc().isStartedUp());
}

#if PEL_CHECKS
// A component set up without what it works with stops at once and names what is missing, instead
// of doing nothing every frame after.
TEST_F(WiringTest, SettingUpWithoutTheWiringNamesWhatIsMissing) {
    makeSession();
    Scene& scene = engine().scene();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* message;
    };
    const Case cases[] = {
        {"spinner without its element", [&] { scene.createNode("Bare").addComponent<ZbLoadingCircle>().start(); },
         "the loading spinner turns the interface element"},
        {"camera rig without a camera", [&] { scene.createNode("Bare").addComponent<ZBCamera>().firstSetting(); },
         "the camera rig sits on the node of the scene's Camera"},
        {"motion control without the application",
         [&] { scene.createNode("Bare").addComponent<MotionControl>().firstSetting(); },
         "the motion control sits beside a MainControl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.setUp(), c.message);
    }
}
#endif

}  // namespace
}  // namespace pel::test
