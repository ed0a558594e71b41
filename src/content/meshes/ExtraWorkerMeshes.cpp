/*
 * Builds and keeps the figures of the extra workers, one mesh for each pairing of character and
 * pose. Each starts as the standard figure in that pose, gets its gear as added boxes and prisms,
 * and is then scaled to the character's size. Headgear follows the pose's head lift and hand tools
 * follow its right arm, so gear stays with the body. The first call of shared() builds the whole
 * set, and later calls hand out the same meshes.
 */
#include "content/meshes/ExtraWorkerMeshes.h"

#include <cassert>
#include <string>

namespace pel {

namespace {

using shapes::box;
using shapes::prism;
using shapes::swungBox;

constexpr int kGear = ExtraWorkerMeshes::kGearSlot;
constexpr int kDark = SceneMeshes::kDarkSlot;

// The head spans y 1.18..1.52 (1.6 with the hair) and x, z -0.18..0.18 before the cheer's lift.
void hat(MeshBuilder& b, ExtraGear gear, float lift) {
    // The lift goes on y alone, so the heights below can be written for a head at rest: with a
    // lift of 0.1 the cap would span 1.6 to 1.74.
    const auto at = [lift](float x, float y, float z) { return Vec3(x, y + lift, z); };
    switch (gear) {
    case ExtraGear::Cap:
        box(b, kGear, at(-0.19f, 1.5f, -0.19f), at(0.19f, 1.64f, 0.17f));
        box(b, kGear, at(-0.17f, 1.5f, 0.17f), at(0.17f, 1.54f, 0.36f));  // the peak, forwards
        break;
    case ExtraGear::HardHat:
        box(b, kGear, at(-0.22f, 1.48f, -0.22f), at(0.22f, 1.53f, 0.24f));  // the brim
        box(b, kGear, at(-0.19f, 1.53f, -0.19f), at(0.19f, 1.7f, 0.19f));
        box(b, kGear, at(-0.03f, 1.7f, -0.17f), at(0.03f, 1.73f, 0.17f));  // the ridge
        break;
    case ExtraGear::Headband:
        // Reaches 0.005 beyond the head's 0.18 on each side, so the band's faces do not coincide
        // with the head's.
        box(b, kGear, at(-0.185f, 1.4f, -0.185f), at(0.185f, 1.47f, 0.185f));
        box(b, kGear, at(-0.05f, 1.36f, -0.32f), at(0.05f, 1.45f, -0.185f));  // the knot's tails
        break;
    case ExtraGear::RacingHelmet:
        box(b, kGear, at(-0.21f, 1.3f, -0.21f), at(0.21f, 1.68f, 0.2f));
        box(b, kDark, at(-0.16f, 1.34f, 0.2f), at(0.16f, 1.46f, 0.22f));  // the visor
        box(b, kGear, at(-0.02f, 1.68f, -0.2f), at(0.02f, 1.76f, 0.1f));   // a fin
        break;
    case ExtraGear::TopHat:
        // The brim starts at 1.56, under the hair's top at 1.6, so no gap shows between hat and
        // head.
        box(b, kGear, at(-0.26f, 1.56f, -0.26f), at(0.26f, 1.6f, 0.26f));
        box(b, kGear, at(-0.17f, 1.6f, -0.17f), at(0.17f, 1.98f, 0.17f));
        break;
    case ExtraGear::ChefHat:
        box(b, kGear, at(-0.185f, 1.52f, -0.185f), at(0.185f, 1.66f, 0.185f));
        box(b, kGear, at(-0.23f, 1.66f, -0.23f), at(0.23f, 1.9f, 0.23f));  // the puff
        break;
    case ExtraGear::Beanie:
        box(b, kGear, at(-0.19f, 1.46f, -0.19f), at(0.19f, 1.68f, 0.19f));
        prism(b, kGear, at(0.f, 1.68f, 0.f), 0.07f, 0.1f, 6);  // the bobble
        break;
    case ExtraGear::MinerHelmet:
        box(b, kGear, at(-0.21f, 1.5f, -0.21f), at(0.21f, 1.7f, 0.21f));
        box(b, kDark, at(-0.07f, 1.55f, 0.21f), at(0.07f, 1.66f, 0.26f));
        // Borrows the skin colour, as the gear has just one slot of its own. It stands 0.01 in
        // front of the dark housing, which keeps it visible.
        box(b, SceneMeshes::kSkinSlot, at(-0.045f, 1.575f, 0.26f), at(0.045f, 1.635f, 0.27f));  // the lamp
        break;
    // Gear that is not worn on the head adds nothing here; tool() or buildFigure() handles it.
    default: break;
    }
}

// A tool held in the right hand: it swings with the arm about the shoulder.
void tool(MeshBuilder& b, ExtraGear gear, float arm) {
    const Vec3& shoulder = shapes::kWorkerShoulder;
    switch (gear) {
    case ExtraGear::Wrench:
        // Corners are given for a hanging arm, and swungBox turns them about the shoulder by the
        // arm's angle. All parts of a tool need the same pivot and angle, or they would come
        // apart.
        swungBox(b, kGear, Vec3(0.32f, 0.2f, -0.03f), Vec3(0.38f, 0.56f, 0.03f), shoulder, arm);
        swungBox(b, kGear, Vec3(0.27f, 0.12f, -0.04f), Vec3(0.43f, 0.22f, 0.04f), shoulder, arm);
        break;
    case ExtraGear::Hammer:
        swungBox(b, kDark, Vec3(0.33f, 0.18f, -0.03f), Vec3(0.37f, 0.56f, 0.03f), shoulder, arm);
        swungBox(b, kGear, Vec3(0.3f, 0.1f, -0.16f), Vec3(0.4f, 0.2f, 0.12f), shoulder, arm);
        break;
    case ExtraGear::Broom:
        // Its head just clears the floor with the arm hanging, and rises as the arm swings.
        swungBox(b, kDark, Vec3(0.33f, 0.12f, -0.025f), Vec3(0.37f, 1.f, 0.025f), shoulder, arm);
        swungBox(b, kGear, Vec3(0.26f, 0.03f, -0.08f), Vec3(0.44f, 0.13f, 0.08f), shoulder, arm);
        break;
    default: break;
    }
}

Mesh buildFigure(int kind, SceneMeshes::Pose pose) {
    const ExtraCharacter& c = kExtraCharacters[static_cast<std::size_t>(kind)];
    MeshBuilder b(std::string("Extra") + c.name + std::to_string(static_cast<int>(pose)),
                  ExtraWorkerMeshes::kSlotCount);
    shapes::workerFigure(b, pose);
    // Taken from the same pose as the body, so hat and tool match the head and arm just drawn.
    const shapes::WorkerLimbs limbs = shapes::workerLimbs(pose);
    hat(b, c.gear, limbs.headLift);
    tool(b, c.gear, limbs.rightArm);
    // The pack sits behind the back, on the -z side, and takes neither lift nor arm angle, so its
    // place is the same in every pose.
    if (c.gear == ExtraGear::Backpack) {
        box(b, kGear, Vec3(-0.22f, 0.62f, -0.34f), Vec3(0.22f, 1.1f, -0.15f));
        box(b, kDark, Vec3(-0.2f, 0.98f, -0.36f), Vec3(0.2f, 1.04f, -0.34f));  // the flap's edge
    }
    Mesh mesh = b.finish();
    // Grown from the feet, so a taller figure still stands on the floor.
    for (MeshVertex& v : mesh.vertices) v.position *= c.size;
    // finish() set the bounds before the scaling, so they have to be taken again from the moved
    // vertices.
    mesh.computeBounds();
    return mesh;
}

}  // namespace

const ExtraWorkerMeshes& ExtraWorkerMeshes::shared() {
    // Built on first use and kept until the process ends, so renderers can hold plain pointers to
    // the figures.
    static const ExtraWorkerMeshes meshes;
    return meshes;
}

ExtraWorkerMeshes::ExtraWorkerMeshes() {
    for (int k = 0; k < kExtraCharacterCount; ++k)
        for (int p = 0; p < SceneMeshes::kPoseCount; ++p)
            figures_[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)] =
                buildFigure(k, static_cast<SceneMeshes::Pose>(p));
}

const Mesh& ExtraWorkerMeshes::figure(int kind, SceneMeshes::Pose pose) const {
    // Callers keep kind in range themselves, since the check disappears in builds without asserts.
    assert(kind >= 0 && kind < kExtraCharacterCount);
    return figures_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(pose)];
}

bool ExtraWorkerMeshes::isFigure(const Mesh* mesh) const {
    // Compares addresses, not contents: a copy of a figure does not count as one, and null gives
    // false.
    for (const auto& poses : figures_)
        for (const Mesh& m : poses)
            if (mesh == &m) return true;
    return false;
}

}  // namespace pel
