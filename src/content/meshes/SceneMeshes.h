#pragma once
#include <array>

#include "content/meshes/MeshBuilder.h"
#include "platform/scene/Mesh.h"

namespace pel {

// Solid pieces the scene meshes are put together from. Every face is flat shaded; texture
// coordinates are planar over each face, 0..1.
namespace shapes {
// An axis-aligned block between two corners.
void box(MeshBuilder& b, int slot, const Vec3& min, const Vec3& max);
// An upright prism of `sides` faces around (centre.x, centre.z), from centre.y up by `height`.
void prism(MeshBuilder& b, int slot, const Vec3& centre, float radius, float height, int sides);
// A block between two corners, turned by `degrees` about x through `pivot` (a swinging limb).
void swungBox(MeshBuilder& b, int slot, const Vec3& min, const Vec3& max, const Vec3& pivot, float degrees);
}  // namespace shapes

// The meshes of everything around the puzzle, built once per process and never changed: the
// frame and the table under it, the floor, the room, the machines and the workers. Sizes are in
// level units, where the frame is 20 across.
class SceneMeshes {
public:
    // Poses of a worker's figure, one per animation flag and the standing one.
    enum class Pose { Idle, Run, LoadIdle, LoadRun, Happy };
    static constexpr int kPoseCount = 5;
    // The figure's material slots: clothes (the random body colour), skin, shoes and hair.
    static constexpr int kClothesSlot = 0, kSkinSlot = 1, kDarkSlot = 2;
    // The machines' slots: painted body, dark steel, the warning stripe.
    static constexpr int kPaintSlot = 0, kSteelSlot = 1, kStripeSlot = 2;
    // The panel's slots: the picture and its wooden frame.
    static constexpr int kPictureSlot = 0, kPanelFrameSlot = 1;

    static const SceneMeshes& shared();

    const Mesh& frameBoard() const { return frameBoard_; }  // the 20 x 20 board, its top at y = 0
    const Mesh& frameRim() const { return frameRim_; }      // the raised border around the board
    const Mesh& framePlate() const { return framePlate_; }  // a wider plate the board lies on
    const Mesh& table() const { return table_; }            // textured top under the frame
    const Mesh& tableShadow() const { return tableShadow_; }
    const Mesh& floor() const { return floor_; }          // the ground platform, for a node scaled by 60
    const Mesh& roomWalls() const { return roomWalls_; }  // the room's floor and back wall
    // A picture in a frame on a wall, facing -y, for a panel node scaled kPanelDepthScale along y and
    // standing kPanelSetBack behind the wall: its front lies just before the wall.
    const Mesh& wallPanel() const { return wallPanel_; }
    // A finished puzzle reaches its panel at local y -0.51 with its face a piece's thickness
    // further out; the panel's depth scale decides how far from the picture the camera that rides
    // with it ends (three local units along the same axis), and with it how much of the picture
    // shows. The set-back puts the puzzle's face just before the wall.
    static constexpr float kPanelDepthScale = 20.f;
    static constexpr float kPanelSetBack = (0.51f + 0.2f / 1.1f) * kPanelDepthScale - 0.06f;
    const Mesh& machineBody(bool twin) const { return twin ? twinBody_ : machineBody_; }
    const Mesh& machinePress(bool twin) const { return twin ? twinPress_ : machinePress_; }
    const Mesh& worker(Pose pose) const { return workers_[static_cast<std::size_t>(pose)]; }
    const Mesh& goldPiece() const { return goldPiece_; }

    SceneMeshes(const SceneMeshes&) = delete;
    SceneMeshes& operator=(const SceneMeshes&) = delete;

private:
    SceneMeshes();

    Mesh frameBoard_, frameRim_, framePlate_, table_, tableShadow_, floor_, roomWalls_, wallPanel_;
    Mesh machineBody_, twinBody_, machinePress_, twinPress_, goldPiece_;
    std::array<Mesh, kPoseCount> workers_;
};

namespace shapes {
// How a pose swings a worker's limbs: degrees about the hip and the shoulder, and how far the head
// rises (a cheer).
struct WorkerLimbs {
    float stride = 0.f, leftArm = 0.f, rightArm = 0.f, headLift = 0.f;
};
inline const Vec3 kWorkerShoulder{0.f, 1.1f, 0.f};
WorkerLimbs workerLimbs(SceneMeshes::Pose pose);
// The worker's figure in `pose`, into the clothes, skin and dark slots of `b`.
void workerFigure(MeshBuilder& b, SceneMeshes::Pose pose);
}  // namespace shapes

}  // namespace pel
