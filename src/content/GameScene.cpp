#include "content/GameScene.h"

#include <cmath>
#include <string>

#include "content/LevelContent.h"
#include "content/CrewContent.h"
#include "content/PuzzleContent.h"
#include "content/meshes/SceneMeshes.h"
#include "content/ui/AdminPanelLayout.h"
#include "content/ui/AwayPanelLayout.h"
#include "content/ui/InterfaceRoot.h"
#include "content/ui/PlayGuideLayout.h"
#include "content/ui/PictureChooserLayout.h"
#include "content/ui/PanelGameLayout.h"
#include "content/ui/OfferPanelLayout.h"
#include "content/ui/RateUsLayout.h"
#include "content/ui/SettingsPanelLayout.h"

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
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePC.h"
#include "services/ZBAds.h"
#include "services/ZBInternetSend.h"
#include "services/ZbSound.h"
#include "services/ZbStatics.h"
#include "services/ZbVibration.h"
#include "ui/PanelGame.h"
#include "ui/ZBRateUs.h"
#include "ui/PanelMain.h"
#include "ui/PictureChooser.h"

namespace pel {

namespace {

// The start pose of the main camera: degrees below the horizon, distance to the point it looks at,
// and that point's z on the level's centre line.
constexpr float kCameraPitch = 40.f;
constexpr float kCameraDistance = 57.4f;
constexpr float kCameraAim = 0.4f;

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
    pm.gameEndUI = &buildPanelGameLayout(root, panelGame);
    buildOfferPanel(canvas, mc);
    buildSettingsPanel(canvas, *pm.gameUI, mc);
    ZBRateUs& rateUs = buildRateUsDialog(canvas, mc);
    rateUs.onHidden = [&panelGame] { panelGame.showWaitingOffers(); };
    rateUs.isOtherDialogOpen = [&pm] { return pm.workerExtraUI && pm.workerExtraUI->activeInHierarchy(); };
    buildAdminPanel(scene, canvas, mc);
    PictureChooser& chooser = buildPictureChooser(mc, canvas);
    panelGame.onPicturesButton = [&chooser] { chooser.openPictureChooser(); };
    addAwayPanel(scene, canvas, mc);
}

// A surface around the puzzle: its own node and renderer, one material.
MeshRenderer& addSurface(Scene& scene, SceneNode& stage, const char* name, const Mesh* mesh) {
    MeshRenderer& renderer = scene.createNode(name, &stage).addComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.enabled = mesh != nullptr;
    return renderer;
}

// What lies under the puzzle on every level: the frame board with its rim and plate, tinted from
// the picture's palette, on the table with its texture. Kept out of GameGround, whose children go with
// every level. The remaining tinted surfaces have no shape of their own: the floor and the room
// belong to the level (see linkLevelSurfaces) and the backdrop is the camera's background colour.
void buildStage(Engine& engine, PanelMain& pm) {
    Scene& scene = engine.scene();
    const SceneMeshes& meshes = SceneMeshes::shared();
    SceneNode& stage = scene.createNode("Stage");
    for (const char* name : {"Floor", "Walls"})
        pm.materials_ColorIndex1.push_back(&addSurface(scene, stage, name, nullptr).material(0));
    // The board itself stays the pale card of an empty slot, so the picture laid on it stands out
    // whatever its colours; the rim and the plate under it carry the palette.
    addSurface(scene, stage, "FrameBoard", &meshes.frameBoard()).material(0).color = Color::rgba(0.9f, 0.88f, 0.84f);
    pm.materials_ColorIndex2.push_back(&addSurface(scene, stage, "Frame", &meshes.frameRim()).material(0));
    pm.materials_ColorIndex2.push_back(&addSurface(scene, stage, "FrameEdge", &meshes.framePlate()).material(0));
    for (const char* name : {"Backdrop", "Horizon"})
        pm.materials_ColorIndex3.push_back(&addSurface(scene, stage, name, nullptr).material(0));
    pm.materials_ColorIndex4.push_back(&addSurface(scene, stage, "FloorShade", nullptr).material(0));
    pm.materials_ColorIndex4.push_back(&addSurface(scene, stage, "FrameShade", &meshes.tableShadow()).material(0));
    pm.tableMaterial = &addSurface(scene, stage, "Table", &meshes.table()).material(0);
    for (int i = 0; i < PanelMain::kTableTextureCount; ++i)
        pm.tableTextures.push_back(engine.resources().loadTexture("table/table_" + std::to_string(i)));
}

// The level template's floor and room walls take the palette's colours with the stage: the
// colours are set on the template before each level is cloned from it.
void linkLevelSurfaces(const LevelPC& level, PanelMain& pm) {
    if (auto* floor = level.floorTRF ? level.floorTRF->getComponent<MeshRenderer>() : nullptr)
        pm.materials_ColorIndex1.push_back(&floor->material(0));
    SceneNode* walls = level.roomTRF ? level.roomTRF->find("RoomWalls") : nullptr;
    if (auto* renderer = walls ? walls->getComponent<MeshRenderer>() : nullptr)
        pm.materials_ColorIndex2.push_back(&renderer->material(0));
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
    lc.sampleColorMarksParent = &scene.createNode("SampleColorMarks", &pool);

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
    mc.zbVibration = &root.addComponent<ZbVibration>();
    mc.zbVibration->mc = &mc;

    SceneNode& cameraNode = scene.createNode("Main Camera", &root);
    // The first view looks at the frame's centre from the front, low enough that the standing
    // workers read on a phone and far enough that the machines either side stay in the picture.
    const float pitch = kCameraPitch * 0.017453292519943295f;
    cameraNode.setLocalPosition(
        Vec3(0.f, kCameraDistance * std::sin(pitch), kCameraAim - kCameraDistance * std::cos(pitch)));
    cameraNode.setLocalEulerAngles(Vec3(kCameraPitch, 0.f, 0.f));
    cameraNode.addComponent<Camera>();
    mc.zBCamera = &cameraNode.addComponent<ZBCamera>();

    lc.gameGround = &scene.createNode("GameGround");
    // Holds the picture's material for everything that shows it; never drawn itself.
    MeshRenderer& pictureHolder = scene.createNode("PuzzleMaterial", &root).addComponent<MeshRenderer>();
    pictureHolder.enabled = false;
    lc.puzzleMaterial = &pictureHolder.material(0);

    buildInterface(scene, mc);
    buildPlayGuide(engine, mc, *mc.pm->gameUI);
    buildStage(engine, *mc.pm);
    buildTemplates(scene, lc);
    linkLevelSurfaces(*lc.sampleLevel, *mc.pm);
    buildCrewContent(engine, lc);
    buildPuzzleContent(engine, lc);
    return mc;
}

}  // namespace pel
