#include "content/CrewContent.h"

#include <cstdint>
#include <string>

#include "content/ExtraCharacters.h"
#include "content/meshes/ExtraWorkerMeshes.h"
#include "content/meshes/SceneMeshes.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "content/WorkerPoses.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/MeshRenderer.h"

namespace pel {

namespace {

// A worker's contact volume: a ball around its body. Stations are boxes around the point a
// worker stops on, tall enough for any floor height a mount may have, and far enough apart
// (3.2 units between a Double machine's input and output) that a worker standing at one is
// never inside the other.
constexpr float kWorkerRadius = 0.4f;
// The figures are drawn this much larger than their meshes, so a worker reads on a phone beside
// its machine; where it walks and what it touches stay as they are.
constexpr float kFigureScale = 1.4f;
const Vec3 kWorkerVolumeCenter(0.f, 0.5f, 0.f);
const Vec3 kStationHalfExtents(0.9f, 1.f, 0.9f);
const Vec3 kStationCenter(0.f, 0.5f, 0.f);

const Material kPaint{Color::rgba(0.93f, 0.42f, 0.22f)};
const Material kTwinPaint{Color::rgba(0.3f, 0.55f, 0.85f)};
const Material kSteel{Color::rgba(0.42f, 0.45f, 0.5f)};
const Material kStripe{Color::rgba(0.98f, 0.82f, 0.2f)};
const Material kSkin{Color::rgba(0.96f, 0.78f, 0.62f)};
const Material kHair{Color::rgba(0.22f, 0.16f, 0.12f)};

Material paint(const std::uint8_t (&rgb)[3]) {
    return Material{Color::rgba(rgb[0] / 255.f, rgb[1] / 255.f, rgb[2] / 255.f)};
}

SceneNode& point(Scene& scene, const char* name, SceneNode& parent, const Vec3& at) {
    SceneNode& n = scene.createNode(name, &parent);
    n.setLocalPosition(at);
    return n;
}

// Puts the trigger and its catch on one node and links them: the trigger's listener is the catch,
// and the catch's receiver is the owner passed in. `at` is in the parent's space, and the size
// follows from `sphere` alone.
ZBCatch& volume(Scene& scene, const char* name, SceneNode& parent, const Vec3& at, EnumCatchType kind,
                ZbCatchReceiver* receiver, bool sphere) {
    SceneNode& n = point(scene, name, parent, at);
    auto& v = n.addComponent<TriggerVolume>();
    if (sphere)
        v.setSphere(kWorkerRadius, kWorkerVolumeCenter);
    else
        v.setBox(kStationHalfExtents, kStationCenter);
    auto& c = n.addComponent<ZBCatch>();
    c.catchType = kind;
    c.catchReceiver = receiver;
    v.listener = &c;
    return c;
}

// Points of one machine, in its own space; the frame side is -z.
struct MachineLayout {
    // The two stands are floor points where workers stop; the other points are where pieces lie or
    // pass, above the floor.
    Vec3 start, end, load, first, outputStand, inputStand, input, inner1, inner2;
};

MachinePC& buildMachine(Scene& scene, SceneNode& pool, const char* name, const MachineLayout& l, bool isDouble) {
    SceneNode& root = scene.createNode(name, &pool);
    root.setActive(false);
    auto& m = root.addComponent<MachinePC>();
    const SceneMeshes& meshes = SceneMeshes::shared();
    auto& body = point(scene, "Body", root, Vec3(0.f)).addComponent<MeshRenderer>();
    body.mesh = &meshes.machineBody(isDouble);
    body.materials = {isDouble ? kTwinPaint : kPaint, kSteel, kStripe};
    m.movingMachinePart = &point(scene, "MovingPart", root, Vec3(0.f, 1.2f, 0.f));
    auto& press = m.movingMachinePart->addComponent<MeshRenderer>();
    press.mesh = &meshes.machinePress(isDouble);
    press.materials = {kPaint, kSteel, kStripe};
    m.emptyNode = &point(scene, "EmptyNode", root, Vec3(0.f));
    m.startPiciesPoint = &point(scene, "StartPiciesPoint", root, l.start);
    m.startPiciesPoint->setLocalEulerAngles(Vec3(30.f, 0.f, 0.f));
    m.endPiciesPoint = &point(scene, "EndPiciesPoint", root, l.end);
    m.tranformPiciesLoad = &point(scene, "TranformPiciesLoad", root, l.load);
    m.targetFirst = &point(scene, "TargetFirst", root, l.inputStand);
    m.targetEnd = &point(scene, "TargetEnd", root, l.outputStand);
    m.pointsDoubleTrf[0] = &point(scene, "PointsDoubleTrf0", root, l.input);
    m.pointsDoubleTrf[1] = &point(scene, "PointsDoubleTrf1", root, l.inner1);
    m.pointsDoubleTrf[2] = &point(scene, "PointsDoubleTrf2", root, l.inner2);
    m.zBCatch = &volume(scene, "ZbCatch", root, l.outputStand, EnumCatchType::Machine, &m, false);
    if (isDouble)
        m.zBCatch1 = &volume(scene, "ZbCatchFirst", root, l.inputStand, EnumCatchType::Machine_2_First, &m, false);
    return m;
}

WorkerPC& buildWorker(Scene& scene, SceneNode& pool, const char* name, bool isExtra) {
    SceneNode& root = scene.createNode(name, &pool);
    root.setActive(false);
    auto& w = root.addComponent<WorkerPC>();
    w.emptyTranform = &point(scene, "EmptyTranform", root, Vec3(0.f));
    w.zBCatch = &volume(scene, "ZbCatch", root, Vec3(0.f), EnumCatchType::Worker, &w, true);
    if (!isExtra) {
        w.workerType = EnumWorkerType::Worker_Standart;
        SceneNode& body = point(scene, "Body", root, Vec3(0.f));
        body.setLocalScale(Vec3(kFigureScale));
        w.materyelMesh = &body.addComponent<MeshRenderer>();
        w.materyelMesh->mesh = &SceneMeshes::shared().worker(SceneMeshes::Pose::Idle);
        w.materyelMesh->materials = {Material{}, kSkin, kHair};
        w.parentPicieNode = &point(scene, "PicieParent", root, Vec3(0.f, 1.1f, 0.5f) * kFigureScale);
        return w;
    }
    w.workerType = EnumWorkerType::Wroker_Extra1;
    SceneNode& characters = point(scene, "Characters", root, Vec3(0.f));
    characters.setLocalScale(Vec3(kFigureScale));
    // One model per kind of extra worker, each in its own colours and gear and at its own size; the
    // rig grows with the figure, so pieces ride at its chest.
    for (int i = 0; i < kExtraCharacterCount; ++i) {
        const ExtraCharacter& look = kExtraCharacters[static_cast<std::size_t>(i)];
        SceneNode& character = point(scene, ("Character" + std::to_string(i)).c_str(), characters, Vec3(0.f));
        auto& figure = character.addComponent<MeshRenderer>();
        figure.mesh = &ExtraWorkerMeshes::shared().figure(i, SceneMeshes::Pose::Idle);
        figure.materials = {paint(look.body), kSkin, kHair, paint(look.gearColour)};
        const float s = look.size;
        SceneNode& rig = point(scene, "metarig", character, Vec3(0.f));
        SceneNode& pelvis = point(scene, "pelvis", rig, Vec3(0.f, 0.9f * s, 0.f));
        SceneNode& spine1 = point(scene, "spine.001", pelvis, Vec3(0.f, 0.15f * s, 0.f));
        SceneNode& spine2 = point(scene, "spine.002", spine1, Vec3(0.f, 0.15f * s, 0.f));
        SceneNode& carry = point(scene, "PicieParent", spine2, Vec3(0.f, 0.f, 0.5f * s));
        carry.setLocalScale(Vec3(1.f / kFigureScale));  // the pieces ride at their own size
        character.setActive(i == 0);
        w.characters.push_back(&character);
        if (i == 0) w.parentPicieNode = &carry;
    }
    return w;
}

}  // namespace

void buildCrewContent(Engine& engine, LevelControl& lc) {
    Scene& scene = engine.scene();
    SceneNode& pool = *lc.gamePooling;

    // Pieces start at the back (+z) and come out at the front, where the load point lies 1.35
    // above the one stand that serves both input and output.
    MachineLayout normal;
    normal.start = Vec3(0.f, 2.2f, 1.2f);
    normal.end = Vec3(0.f, 1.35f, -1.3f);
    normal.load = Vec3(0.f, 1.35f, -2.4f);
    normal.outputStand = Vec3(0.f, 0.f, -2.4f);
    normal.inputStand = normal.outputStand;
    normal.input = Vec3(0.f, 1.35f, 1.2f);
    normal.inner1 = Vec3(0.f, 2.4f, 0.f);
    normal.inner2 = Vec3(0.f, 2.4f, -0.8f);

    // Input on the left, output on the right; the output stack sits above where workers stand,
    // so a worker sent to either tranformPiciesLoad or targetEnd stops inside the output volume.
    MachineLayout twin;
    // The load point shares x and z with the output stand, and its height of 1.35 is still below
    // the volume's top at 1.5. Moving one without the other would take a worker's stopping point
    // out of the volume.
    twin.start = Vec3(-1.6f, 2.2f, 1.2f);
    twin.end = Vec3(1.6f, 1.35f, -1.3f);
    twin.load = Vec3(1.6f, 1.35f, -2.4f);
    twin.outputStand = Vec3(1.6f, 0.f, -2.4f);
    twin.inputStand = Vec3(-1.6f, 0.f, -2.4f);
    twin.input = Vec3(-1.6f, 1.35f, -2.4f);
    twin.inner1 = Vec3(-1.2f, 2.4f, 0.f);
    twin.inner2 = Vec3(1.2f, 2.4f, 0.f);

    // Index 0 is the Normal format and index 1 the Double one.
    lc.sampleMachines = {&buildMachine(scene, pool, "SampleMachine", normal, false),
                         &buildMachine(scene, pool, "SampleMachine2", twin, true)};
    lc.sampleWorker = &buildWorker(scene, pool, "SampleWorker", false);
    lc.sampleWorker2 = &buildWorker(scene, pool, "SampleWorker2", true);
    addWorkerPoseStep(engine, lc);
}

}  // namespace pel
