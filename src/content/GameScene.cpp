#include "content/GameScene.h"

#include <string>

#include "content/LevelContent.h"
#include "content/CrewContent.h"
#include "content/PuzzleContent.h"
#include "content/ui/AdminPanelLayout.h"
#include "content/ui/InterfaceRoot.h"
#include "content/ui/PictureChooserLayout.h"
#include "content/ui/PanelGameLayout.h"
#include "content/ui/OfferPanelLayout.h"
#include "content/ui/RateUsLayout.h"

#include "camera/MotionControl.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "level/LevelControl.h"
#include "level/LevelCreate.h"
#include "platform/engine/Engine.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePC.h"
#include "services/ZBAds.h"
#include "services/ZBInternetSend.h"
#include "services/ZbSound.h"
#include "services/ZbStatics.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/PictureChooser.h"

namespace pel {

namespace {

void buildInterface(Scene& scene, MainControl& mc) {
    const InterfaceRoot root = buildInterfaceRoot(scene);
    SceneNode& canvas = root.canvas->node();
    auto& pm = canvas.addComponent<PanelMain>();
    mc.pm = &pm;
    pm.loadingUI = root.loadingUI;
    pm.gameUI = root.gameUI;
    pm.goldUI = root.goldUI;
    pm.parentGameGround = root.parentGameGround;
    auto& panelGame = pm.gameUI->addComponent<PanelGame>();
    pm.panelGame = &panelGame;
    pm.gameEndUI = &buildPanelGameLayout(scene, root, panelGame);
    buildOfferPanel(scene, canvas, mc);
    buildRateUsDialog(scene, canvas, mc);
    buildAdminPanel(scene, canvas, mc);
    PictureChooser& chooser = buildPictureChooser(scene, mc, canvas);
    panelGame.onPicturesButton = [&chooser] { chooser.openPictureChooser(); };
}

// A surface of the room around the puzzle: its own node and renderer, one material.
Material* addSurface(Scene& scene, SceneNode& stage, const char* name) {
    Renderer& renderer = scene.createNode(name, &stage).addComponent<Renderer>();
    return &renderer.material(0);
}

// The room around the puzzle: surfaces tinted from the picture's palette and the table under the
// puzzle. Kept out of GameGround, whose children go with every level.
void buildStage(Engine& engine, PanelMain& pm) {
    Scene& scene = engine.scene();
    SceneNode& stage = scene.createNode("Stage");
    for (const char* name : {"Floor", "Walls"}) pm.materials_ColorIndex1.push_back(addSurface(scene, stage, name));
    for (const char* name : {"Frame", "FrameEdge"}) pm.materials_ColorIndex2.push_back(addSurface(scene, stage, name));
    for (const char* name : {"Backdrop", "Horizon"}) pm.materials_ColorIndex3.push_back(addSurface(scene, stage, name));
    for (const char* name : {"FloorShade", "FrameShade"})
        pm.materials_ColorIndex4.push_back(addSurface(scene, stage, name));
    pm.tableMaterial = addSurface(scene, stage, "Table");
    for (int i = 0; i < PanelMain::kTableTextureCount; ++i)
        pm.tableTextures.push_back(engine.resources().loadTexture("table/table_" + std::to_string(i)));
}

// The sound node: four sources on children and the clips the build synthesises under sounds/.
ZbSound& buildSound(Engine& engine, SceneNode& root) {
    Scene& scene = engine.scene();
    SceneNode& holder = scene.createNode("ZbSound", &root);
    for (const char* name : {"BackgroundSound", "BackgroundSound2", "GameSound", "GameSound2"})
        scene.createNode(name, &holder).addComponent<AudioSource>();
    auto& sound = holder.addComponent<ZbSound>();
    sound.background1 = "sounds/background1";
    sound.background2 = "sounds/background2";
    sound.goldAdd = "sounds/gold_add";
    sound.goldNo = "sounds/gold_no";
    sound.buttonClickClip = "sounds/button_click";
    sound.ballStart = "sounds/ball_start";
    sound.ballPassed = "sounds/ball_passed";
    sound.ballDestroy = "sounds/ball_destroy";
    sound.ballBomb = "sounds/ball_bomb";
    sound.fireworks = "sounds/fireworks";
    return sound;
}

void buildTemplates(Scene& scene, LevelControl& lc) {
    SceneNode& pool = scene.createNode("GamePooling");
    lc.gamePooling = &pool;
    lc.samplePiciesType1Parent = &scene.createNode("SamplePiciesType1", &pool);
    lc.samplePiciesType2Parent = &scene.createNode("SamplePiciesType2", &pool);

    buildLevelTemplate(scene, lc);

    SceneNode& puzzle = scene.createNode("SamplePuzzle", &pool);
    lc.samplePuzzle = &puzzle.addComponent<PuzzlePC>();
    lc.samplePuzzle->puzzlePicture = lc.puzzleMaterial;
}

}  // namespace

MainControl& buildGameScene(Engine& engine, std::function<std::int64_t()> epochSeconds) {
    Scene& scene = engine.scene();
    engine.animator().setCapacity(3125, 312);

    SceneNode& root = scene.createNode("MainControl");
    auto& mc = root.addComponent<MainControl>();
    auto& prefs = root.addComponent<ZbPrefs>(engine.prefs(), engine.log(), engine.random());
    prefs.setEpochSeconds(std::move(epochSeconds));
    auto& lc = root.addComponent<LevelControl>();
    root.addComponent<LevelCreate>();
    root.addComponent<MotionControl>();
    root.addComponent<ZbStatics>();
    root.addComponent<ZBAds>();
    mc.zBInternetSend = &scene.createNode("InternetSend", &root).addComponent<ZBInternetSend>();
    mc.zBInternetSendFirstSetting = &scene.createNode("InternetSendFirstSetting", &root).addComponent<ZBInternetSend>();
    mc.emptyObject = &scene.createNode("EmptyObject", &root);
    mc.zbSound = &buildSound(engine, root);

    SceneNode& cameraNode = scene.createNode("Main Camera", &root);
    cameraNode.setLocalPosition(Vec3(0.f, 30.f, -25.f));
    cameraNode.setLocalEulerAngles(Vec3(50.f, 0.f, 0.f));
    cameraNode.addComponent<Camera>();
    mc.zBCamera = &cameraNode.addComponent<ZBCamera>();

    lc.gameGround = &scene.createNode("GameGround");
    lc.puzzleMaterial = &scene.createNode("PuzzleMaterial", &root).addComponent<Renderer>().material(0);

    buildInterface(scene, mc);
    buildStage(engine, *mc.pm);
    buildTemplates(scene, lc);
    buildCrewContent(engine, lc);
    buildPuzzleContent(engine, lc);
    return mc;
}

}  // namespace pel
