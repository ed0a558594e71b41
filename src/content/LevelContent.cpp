#include "content/LevelContent.h"

#include <string>

#include "content/meshes/SceneMeshes.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace pel {

namespace {

// The frame is a 20 x 20 square centred on the level; everything else is placed around it.
constexpr float kFrameSize = 20.f;
constexpr float kExitZ = 18.f;  // exits in front of and behind the frame
constexpr float kWallZ = 24.f;  // the room's back wall
constexpr float kPanelHeight = 14.f;
constexpr float kPanelSpacing = 25.f;
constexpr float kPanelScale = 1.1f;  // a finished picture ends 10% larger on the wall
constexpr float kGoldModelScale = 3.f;

SceneNode& placed(Scene& scene, const char* name, SceneNode& parent, const Vec3& localPosition) {
    SceneNode& n = scene.createNode(name, &parent);
    n.setLocalPosition(localPosition);
    return n;
}

const Material kPanelWood{Color::rgba(0.55f, 0.36f, 0.2f)};
const Material kSkirting{Color::rgba(0.96f, 0.95f, 0.92f)};
const Material kRoomFloor{Color::rgba(0.72f, 0.56f, 0.4f)};  // oak boards

}  // namespace

LevelPC& buildLevelTemplate(Scene& scene, LevelControl& lc) {
    const SceneMeshes& meshes = SceneMeshes::shared();
    SceneNode& level = scene.createNode("SampleLevel", lc.gamePooling);
    level.setActive(false);
    auto& levelPC = level.addComponent<LevelPC>();

    // The camera hangs on this pivot at the pitch the motion steps start their bookkeeping from.
    levelPC.zbCameraParent = &scene.createNode("ZbCameraParent", &level);
    levelPC.zbCameraParent->setLocalEulerAngles(Vec3(60.f, 0.f, 0.f));
    levelPC.puzzleGroundParent = &scene.createNode("PuzzleGroundParent", &level);
    levelPC.puzzleGroundParent->setLocalScale(Vec3(kFrameSize, 1.f, kFrameSize));
    levelPC.puzzleGroundParent2 = &scene.createNode("PuzzleGroundParent2", &level);
    levelPC.levelCenterPoint = &scene.createNode("LevelCenterPoint", &level);

    // Normal machines stand either side of the frame; Double ones in front of it, where the
    // workers bring the face-down pieces from the frame area.
    const Vec3 mounts[4] = {Vec3(-14.f, 0.f, 0.f), Vec3(14.f, 0.f, 0.f), Vec3(-8.f, 0.f, -15.f), Vec3(8.f, 0.f, -15.f)};
    for (int i = 0; i < 4; ++i)
        levelPC.parentMachines[static_cast<std::size_t>(i)] =
            &placed(scene, ("ParentMachine" + std::to_string(i)).c_str(), level, mounts[i]);

    // Finished workers keep their x and walk along z, so each exit is a line across the level.
    const float exitZ[2] = {-kExitZ, kExitZ};
    for (int i = 0; i < 2; ++i) {
        SceneNode& exit =
            placed(scene, ("StartWorkerPoint" + std::to_string(i)).c_str(), level, Vec3(0.f, 0.f, exitZ[i]));
        SceneNode& volumeNode = scene.createNode("ZbCatch", &exit);
        volumeNode.addComponent<TriggerVolume>().setBox(Vec3(30.f, 2.f, 0.5f), Vec3(0.f, 1.f, 0.f));
        volumeNode.addComponent<ZBCatch>().catchType = EnumCatchType::WorkerStartEndPoint;
        volumeNode.setActive(false);  // opened when the puzzle is finished
        levelPC.startWorkerPoints[static_cast<std::size_t>(i)] = &exit;
    }

    SceneNode& room = scene.createNode("RoomTRF", &level);
    for (int i = 0; i < 3; ++i) {
        SceneNode& panel =
            placed(scene, ("DuvarPano" + std::to_string(i)).c_str(), room,
                   Vec3(static_cast<float>(i - 1) * kPanelSpacing, kPanelHeight, kWallZ + SceneMeshes::kPanelSetBack));
        // Local -y faces the room and y runs into the wall, both as placed here (for the finished
        // puzzle, which comes to the panel turned (0, 90, 180) with its face on its own +y, so it
        // hangs upright) and once a hung picture has turned the panel to x = -90 (from 0, 90, 90). The camera that
        // rides with the puzzle ends in the room looking at it.
        panel.setLocalEulerAngles(Vec3(0.f, 90.f, 90.f));
        panel.setLocalScale(Vec3(kPanelScale, SceneMeshes::kPanelDepthScale, kPanelScale));
        auto& picture = panel.addComponent<MeshRenderer>();
        picture.mesh = &meshes.wallPanel();
        picture.materials = {Material{}, kPanelWood};
    }
    SceneNode& walls = scene.createNode("RoomWalls", &room);
    auto& wallRenderer = walls.addComponent<MeshRenderer>();
    wallRenderer.mesh = &meshes.roomWalls();
    wallRenderer.materials = {Material{}, kSkirting, kRoomFloor};
    levelPC.roomTRF = &room;

    SceneNode& floor = placed(scene, "FloorTRF", level, Vec3(0.f, -0.05f, 0.f));
    floor.setLocalScale(Vec3(60.f, 1.f, 60.f));
    floor.addComponent<MeshRenderer>().mesh = &meshes.floor();
    levelPC.floorTRF = &floor;

    // The gold piece flies at its own height; its model and collider stay hidden until it shows up.
    SceneNode& goldNode = scene.createNode("PicieGold", &level);
    goldNode.setLocalPosition(Vec3(15.f, 6.f, 15.f));
    auto& gold = goldNode.addComponent<PicieGold>();
    gold.gmGold = &scene.createNode("gmGold", &goldNode);
    auto& goldRenderer = gold.gmGold->addComponent<MeshRenderer>();
    goldRenderer.mesh = &meshes.goldPiece();
    goldRenderer.materials = {Material{Color::rgba(1.f, 0.84f, 0.f)}, Material{Color::rgba(0.85f, 0.62f, 0.08f)}};
    // Three times a board piece, tilted towards the camera, and a collider as wide: a fingertip's
    // target on a phone even at the far end of its loop.
    gold.gmGold->setLocalScale(Vec3(kGoldModelScale));
    gold.gmGold->setLocalEulerAngles(Vec3(-40.f, 0.f, 0.f));
    gold.gmGold->setActive(false);
    auto& goldCollider = scene.createNode("Collider", &goldNode).addComponent<TriggerVolume>();
    goldCollider.setRaycastOnly(true);
    goldCollider.setSphere(1.5f * kGoldModelScale);
    goldCollider.tag = PicieGold::kTag;
    goldCollider.node().setActive(false);
    gold.colliderTag = &goldCollider;
    levelPC.currentPicieGold = &gold;
    lc.sampleLevel = &levelPC;
    return levelPC;
}

}  // namespace pel
