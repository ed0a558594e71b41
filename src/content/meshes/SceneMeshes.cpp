#include "content/meshes/SceneMeshes.h"

#include <cmath>
#include <numbers>

#include "content/meshes/JigsawMesh.h"

namespace pel {

namespace shapes {

namespace {

// Turns `p` about the x axis through `pivot`; positive degrees swing a limb hanging down
// towards +z.
Vec3 swing(const Vec3& p, const Vec3& pivot, float degrees, bool direction) {
    const float a = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(a), s = std::sin(a);
    const Vec3 d = direction ? p : p - pivot;
    const Vec3 r(d.x, d.y * c - d.z * s, -d.y * s + d.z * c);
    return direction ? r : r + pivot;
}

void quad(MeshBuilder& b, int slot, const Vec3 (&p)[4], const Vec3& normal) {
    const Vec2 uv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    std::uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = b.vertex(p[k], normal, uv[k]);
    b.triangle(slot, i[0], i[1], i[2]);
    b.triangle(slot, i[0], i[2], i[3]);
}

}  // namespace

void swungBox(MeshBuilder& b, int slot, const Vec3& lo, const Vec3& hi, const Vec3& pivot, float degrees) {
    const auto corner = [&](int x, int y, int z) {
        return swing(Vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z), pivot, degrees, false);
    };
    const auto normal = [&](const Vec3& n) { return swing(n, pivot, degrees, true); };
    // Corners in (u, v) order over each face; u along the first free axis, v along the second.
    quad(b, slot, {corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1)}, normal(Vec3(0, 1, 0)));
    quad(b, slot, {corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)}, normal(Vec3(0, -1, 0)));
    quad(b, slot, {corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0)}, normal(Vec3(0, 0, -1)));
    quad(b, slot, {corner(1, 0, 1), corner(0, 0, 1), corner(0, 1, 1), corner(1, 1, 1)}, normal(Vec3(0, 0, 1)));
    quad(b, slot, {corner(0, 0, 1), corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1)}, normal(Vec3(-1, 0, 0)));
    quad(b, slot, {corner(1, 0, 0), corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, 0)}, normal(Vec3(1, 0, 0)));
}

void box(MeshBuilder& b, int slot, const Vec3& lo, const Vec3& hi) { swungBox(b, slot, lo, hi, Vec3(0.f), 0.f); }

void prism(MeshBuilder& b, int slot, const Vec3& centre, float radius, float height, int sides) {
    const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(sides);
    const auto at = [&](int k, float y) {
        const float a = step * static_cast<float>(k);
        return Vec3(centre.x + radius * std::cos(a), centre.y + y, centre.z + radius * std::sin(a));
    };
    const std::uint32_t top = b.vertex(centre + Vec3(0.f, height, 0.f), Vec3(0, 1, 0), Vec2(0.5f));
    const std::uint32_t bottom = b.vertex(centre, Vec3(0, -1, 0), Vec2(0.5f));
    for (int k = 0; k < sides; ++k) {
        const Vec3 a0 = at(k, 0.f), a1 = at(k + 1, 0.f), b0 = at(k, height), b1 = at(k + 1, height);
        const float mid = step * (static_cast<float>(k) + 0.5f);
        quad(b, slot, {a0, a1, b1, b0}, Vec3(std::cos(mid), 0.f, std::sin(mid)));
        b.triangle(slot, top, b.vertex(b0, Vec3(0, 1, 0), Vec2(0.f)), b.vertex(b1, Vec3(0, 1, 0), Vec2(1.f, 0.f)));
        b.triangle(slot, bottom, b.vertex(a0, Vec3(0, -1, 0), Vec2(0.f)), b.vertex(a1, Vec3(0, -1, 0), Vec2(1.f, 0.f)));
    }
}

WorkerLimbs workerLimbs(SceneMeshes::Pose pose) {
    using P = SceneMeshes::Pose;
    const bool running = pose == P::Run || pose == P::LoadRun;
    const bool loaded = pose == P::LoadIdle || pose == P::LoadRun;
    WorkerLimbs l;
    l.stride = running ? 30.f : 0.f;
    l.leftArm = pose == P::Happy ? 160.f : loaded ? 80.f : -l.stride;
    l.rightArm = pose == P::Happy ? 160.f : loaded ? 80.f : l.stride;
    l.headLift = pose == P::Happy ? 0.08f : 0.f;
    return l;
}

// A figure facing +z, about 1.6 tall: legs, a body in the clothes colour, arms, a head with hair.
// Arms and legs swing about their shoulder and hip.
void workerFigure(MeshBuilder& b, SceneMeshes::Pose pose) {
    const WorkerLimbs l = workerLimbs(pose);
    const int clothes = SceneMeshes::kClothesSlot, skin = SceneMeshes::kSkinSlot, dark = SceneMeshes::kDarkSlot;
    const Vec3 hip(0.f, 0.6f, 0.f);
    swungBox(b, dark, Vec3(-0.22f, 0.f, -0.1f), Vec3(-0.04f, 0.6f, 0.1f), hip, l.stride);
    swungBox(b, dark, Vec3(0.04f, 0.f, -0.1f), Vec3(0.22f, 0.6f, 0.1f), hip, -l.stride);
    box(b, clothes, Vec3(-0.27f, 0.55f, -0.15f), Vec3(0.27f, 1.15f, 0.15f));
    const Vec3& shoulder = kWorkerShoulder;
    swungBox(b, clothes, Vec3(-0.42f, 0.62f, -0.08f), Vec3(-0.28f, 1.12f, 0.08f), shoulder, l.leftArm);
    swungBox(b, clothes, Vec3(0.28f, 0.62f, -0.08f), Vec3(0.42f, 1.12f, 0.08f), shoulder, l.rightArm);
    swungBox(b, skin, Vec3(-0.42f, 0.5f, -0.08f), Vec3(-0.28f, 0.62f, 0.08f), shoulder, l.leftArm);
    swungBox(b, skin, Vec3(0.28f, 0.5f, -0.08f), Vec3(0.42f, 0.62f, 0.08f), shoulder, l.rightArm);
    const float lift = l.headLift;
    box(b, skin, Vec3(-0.17f, 1.18f + lift, -0.16f), Vec3(0.17f, 1.52f + lift, 0.16f));
    box(b, dark, Vec3(-0.18f, 1.46f + lift, -0.18f), Vec3(0.18f, 1.6f + lift, 0.15f));
}

}  // namespace shapes

namespace {

using shapes::box;
using shapes::prism;
using shapes::swungBox;

constexpr float kHalfFrame = 10.f;

Mesh buildFrameBoard() {
    MeshBuilder b("FrameBoard", 1);
    box(b, 0, Vec3(-kHalfFrame - 0.1f, -0.04f, -kHalfFrame - 0.1f),
        Vec3(kHalfFrame + 0.1f, -0.005f, kHalfFrame + 0.1f));
    return b.finish();
}

// Four bars around the board, low enough for the workers to step over.
Mesh buildFrameRim() {
    MeshBuilder b("FrameRim", 1);
    constexpr float in = kHalfFrame + 0.05f, out = kHalfFrame + 0.5f, lo = -0.04f, hi = 0.1f;
    box(b, 0, Vec3(-out, lo, -out), Vec3(out, hi, -in));
    box(b, 0, Vec3(-out, lo, in), Vec3(out, hi, out));
    box(b, 0, Vec3(-out, lo, -in), Vec3(-in, hi, in));
    box(b, 0, Vec3(in, lo, -in), Vec3(out, hi, in));
    return b.finish();
}

Mesh buildFramePlate() {
    MeshBuilder b("FramePlate", 1);
    box(b, 0, Vec3(-kHalfFrame - 0.9f, -0.045f, -kHalfFrame - 0.9f),
        Vec3(kHalfFrame + 0.9f, -0.03f, kHalfFrame + 0.9f));
    return b.finish();
}

Mesh buildTable() {
    MeshBuilder b("Table", 1);
    box(b, 0, Vec3(-13.f, -0.05f, -13.f), Vec3(13.f, -0.045f, 13.f));
    return b.finish();
}

Mesh buildTableShadow() {
    MeshBuilder b("TableShadow", 1);
    box(b, 0, Vec3(-13.6f, -0.049f, -13.6f), Vec3(13.6f, -0.048f, 13.6f));
    return b.finish();
}

// The ground the level stands on, in the floor node's units (it is scaled by 60): a platform
// just wider than the machines and deeper than the exits, with the palette's background around.
constexpr float kGroundHalfWidth = 15.6f, kGroundFront = -20.f, kGroundBack = 25.f;

Mesh buildFloor() {
    MeshBuilder b("Floor", 1);
    constexpr float unit = 1.f / 60.f;
    box(b, 0, Vec3(-kGroundHalfWidth * unit, -0.3f, kGroundFront * unit),
        Vec3(kGroundHalfWidth * unit, 0.f, kGroundBack * unit));
    return b.finish();
}

// The room in the level's space: the floor platform, and behind the panels the back wall with a
// skirting board along its foot. Slots: wall, skirting, floor.
Mesh buildRoomWalls() {
    MeshBuilder b("RoomWalls", 3);
    constexpr float back = kGroundBack, side = 38.f, height = 30.f;
    box(b, 2, Vec3(-kGroundHalfWidth, -0.3f, kGroundFront), Vec3(kGroundHalfWidth, -0.06f, back));
    box(b, 0, Vec3(-side, -0.3f, back), Vec3(side, height, back + 0.5f));
    box(b, 1, Vec3(-side, -0.3f, back - 0.3f), Vec3(side, 1.2f, back));
    return b.finish();
}

// A 20 x 20 picture (the size of the frame, so a finished puzzle fits it) in a wooden frame.
// A picture frame whose front is its -y side: the picture on a backing board against the wall,
// under a rim. Hanging a picture turns the panel to x = -90 with its other angles kept, which puts
// local -x to the right and +z up, so the picture's u runs along -x and v along +z. Depths are
// given in front of the wall and turned into the panel's stretched local y.
Mesh buildWallPanel() {
    MeshBuilder b("WallPanel", 2);
    const Vec3 front(0.f, -1.f, 0.f);
    const auto depth = [](float beforeWall) {
        return -(SceneMeshes::kPanelSetBack + beforeWall) / SceneMeshes::kPanelDepthScale;
    };
    const float picture = depth(0.05f), board = depth(0.04f), back = depth(0.f), rim = depth(0.45f);
    const auto v = [&](float x, float z) {
        return b.vertex(Vec3(x, picture, z), front, Vec2(0.5f - x / 20.f, z / 20.f + 0.5f));
    };
    const std::uint32_t a = v(-kHalfFrame, -kHalfFrame), c = v(kHalfFrame, kHalfFrame);
    b.triangle(SceneMeshes::kPictureSlot, a, v(kHalfFrame, -kHalfFrame), c);
    b.triangle(SceneMeshes::kPictureSlot, a, c, v(-kHalfFrame, kHalfFrame));
    constexpr float in = kHalfFrame, out = kHalfFrame + 0.9f;
    const int f = SceneMeshes::kPanelFrameSlot;
    box(b, f, Vec3(-out, rim, -out), Vec3(out, back, -in));
    box(b, f, Vec3(-out, rim, in), Vec3(out, back, out));
    box(b, f, Vec3(-out, rim, -in), Vec3(-in, back, in));
    box(b, f, Vec3(in, rim, -in), Vec3(out, back, in));
    box(b, f, Vec3(-in, board, -in), Vec3(in, back, in));  // the backing board
    return b.finish();
}

// A press: a base the pieces go into, two pillars and a beam the head hangs from. The frame side
// is -z, where the output tray sticks out.
Mesh buildMachineBody(bool twin) {
    MeshBuilder b(twin ? "MachineBodyTwin" : "MachineBody", 3);
    const float w = twin ? 3.0f : 1.4f;
    box(b, SceneMeshes::kPaintSlot, Vec3(-w, 0.f, -1.2f), Vec3(w, 0.95f, 1.4f));
    box(b, SceneMeshes::kStripeSlot, Vec3(-w - 0.02f, 0.75f, -1.22f), Vec3(w + 0.02f, 0.95f, 1.42f));
    box(b, SceneMeshes::kSteelSlot, Vec3(-w + 0.2f, 0.95f, -0.8f), Vec3(w - 0.2f, 1.05f, 1.0f));  // the bed
    for (const float x : {-w, w - 0.35f})
        box(b, SceneMeshes::kPaintSlot, Vec3(x, 0.95f, 0.6f), Vec3(x + 0.35f, 3.6f, 1.1f));
    box(b, SceneMeshes::kPaintSlot, Vec3(-w, 3.6f, 0.45f), Vec3(w, 4.1f, 1.25f));
    // The output tray, at the height pieces leave at.
    const float tray = twin ? 1.6f : 0.f;
    box(b, SceneMeshes::kSteelSlot, Vec3(tray - 0.8f, 1.05f, -2.0f), Vec3(tray + 0.8f, 1.2f, -1.2f));
    if (twin) box(b, SceneMeshes::kSteelSlot, Vec3(-2.4f, 1.05f, -2.0f), Vec3(-0.8f, 1.2f, -1.2f));
    prism(b, SceneMeshes::kSteelSlot, Vec3(-w + 0.5f, 0.95f, 1.0f), 0.22f, 0.5f, 8);  // a dial
    return b.finish();
}

// The head that moves up and down on its rod; the node stands at the head's underside.
Mesh buildMachinePress(bool twin) {
    MeshBuilder b(twin ? "MachinePressTwin" : "MachinePress", 3);
    const float w = twin ? 2.4f : 1.0f;
    box(b, SceneMeshes::kSteelSlot, Vec3(-w, 0.f, -0.6f), Vec3(w, 0.35f, 0.9f));
    box(b, SceneMeshes::kStripeSlot, Vec3(-w - 0.02f, 0.25f, -0.62f), Vec3(w + 0.02f, 0.35f, 0.92f));
    prism(b, SceneMeshes::kSteelSlot, Vec3(0.f, 0.35f, 0.85f), 0.18f, 2.6f, 8);
    return b.finish();
}

Mesh buildWorker(SceneMeshes::Pose pose) {
    static constexpr const char* kNames[SceneMeshes::kPoseCount] = {"WorkerIdle", "WorkerRun", "WorkerLoadIdle",
                                                                    "WorkerLoadRun", "WorkerHappy"};
    MeshBuilder b(kNames[static_cast<int>(pose)], 3);
    shapes::workerFigure(b, pose);
    return b.finish();
}

}  // namespace

const SceneMeshes& SceneMeshes::shared() {
    static const SceneMeshes meshes;
    return meshes;
}

SceneMeshes::SceneMeshes()
    : frameBoard_(buildFrameBoard()),
      frameRim_(buildFrameRim()),
      framePlate_(buildFramePlate()),
      table_(buildTable()),
      tableShadow_(buildTableShadow()),
      floor_(buildFloor()),
      roomWalls_(buildRoomWalls()),
      wallPanel_(buildWallPanel()),
      machineBody_(buildMachineBody(false)),
      twinBody_(buildMachineBody(true)),
      machinePress_(buildMachinePress(false)),
      twinPress_(buildMachinePress(true)),
      goldPiece_(JigsawMesh::build(1, 2, 1, 2)) {
    for (int p = 0; p < kPoseCount; ++p) workers_[static_cast<std::size_t>(p)] = buildWorker(static_cast<Pose>(p));
    goldPiece_.name = "GoldPiece";
}

}  // namespace pel
