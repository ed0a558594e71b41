#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "content/meshes/SceneMeshes.h"
#include "factory/LevelPC.h"
#include "platform/input/Key.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel::test {
namespace {

class RoomWallTest : public GameFixture {};

// At the end of a room level the finished picture flies onto its wall panel with the camera
// riding along. Once it has settled the player must see it from inside the room: its face turned
// to the camera, upright, its first column on the left.
TEST_F(RoomWallTest, TheFinishedPictureHangsUprightFacingTheCameraInsideTheRoom) {
    GameOptions o = options();
    o.developerMode = true;
    makeSession(o);
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.roomOrBackground, "Room");
    engine().input().pressKey(Key::Digit6);  // a hundred pieces a frame until the frame is full
    stepFrames(10);
    engine().input().releaseKey(Key::Digit6);
    PuzzlePC& puzzle = *lc().currentPuzzle;
    stepSeconds(4.f);
    ASSERT_EQ(puzzle.completedPiciesCount, static_cast<int>(puzzle.piciesGameList.size()));
    stepSeconds(9.f);  // the end sequence and the whole move to the wall

    const Camera& camera = *mc().zBCamera->cam;
    const SceneNode& eye = camera.node();
    const LevelPC& level = *lc().currentLevel;
    const SceneNode& panel = *level.duvarPanoTrf;
    // Inside the room: on the panel's side that faces the room, within the walls.
    const Vec3 toEye = eye.position() - panel.position();
    EXPECT_LT(toEye.z, -1.f) << "the camera stands behind the wall";

    const int tx = puzzle.total_x, ty = puzzle.total_y;
    const PiciePC& topLeft = *puzzle.piciesGame(0, 0);
    const PiciePC& topRight = *puzzle.piciesGame(tx - 1, 0);
    const PiciePC& bottomLeft = *puzzle.piciesGame(0, ty - 1);
    const Vec3 face = topLeft.node().rotation() * Vec3(0.f, 1.f, 0.f);
    EXPECT_LT(glm::dot(face, eye.forward()), -0.8f) << "the camera sees the backs of the pieces";

    const Vec3 a = camera.worldToScreenPoint(topLeft.node().position());
    const Vec3 b = camera.worldToScreenPoint(topRight.node().position());
    const Vec3 c = camera.worldToScreenPoint(bottomLeft.node().position());
    EXPECT_GT(a.z, 0.f);
    // The whole picture is in view.
    const Vec2 screen = camera.screenSize();
    const Vec3 d = camera.worldToScreenPoint(puzzle.piciesGame(tx - 1, ty - 1)->node().position());
    for (const Vec3& corner : {a, b, c, d}) {
        EXPECT_GT(corner.x, 0.f);
        EXPECT_LT(corner.x, screen.x);
        EXPECT_GT(corner.y, 0.f);
        EXPECT_LT(corner.y, screen.y);
    }
    EXPECT_LT(a.x, b.x) << "the first column shows on the right";
    EXPECT_GT(a.y, c.y) << "the picture hangs upside down";
}

// Entry 2 is a room level that hangs the two earlier pictures on panels 0 and 1 at its start:
// each faces the room upright, its texture's u running to the right and v up, as seen from the
// room looking at the back wall (+z).
TEST_F(RoomWallTest, HungPicturesFaceTheRoomUpright) {
    makeSession();
    storeSettingsRecord(prefs(), 2);
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.imagesIndex, 2);
    const SceneNode* room = lc().currentLevel->roomTRF;
    ASSERT_NE(room, nullptr);
    for (const char* name : {"DuvarPano0", "DuvarPano1"}) {
        SCOPED_TRACE(name);
        const SceneNode& panel = *room->find(name);
        const MeshRenderer& r = *panel.getComponent<MeshRenderer>();
        ASSERT_NE(r.materials[SceneMeshes::kPictureSlot].mainTexture, nullptr);
        const Mesh& mesh = *r.mesh;
        const auto& picture = mesh.submeshes[SceneMeshes::kPictureSlot];
        ASSERT_FALSE(picture.empty());
        // The corners of the picture quad, found by their texture coordinates.
        Vec3 at00{0.f}, at10{0.f}, at01{0.f};
        for (std::uint32_t i : picture) {
            const MeshVertex& v = mesh.vertices[i];
            const Vec3 world = panel.transformPoint(v.position);
            if (v.uv.x < 0.01f && v.uv.y < 0.01f) at00 = world;
            if (v.uv.x > 0.99f && v.uv.y < 0.01f) at10 = world;
            if (v.uv.x < 0.01f && v.uv.y > 0.99f) at01 = world;
        }
        const Vec3 right = glm::normalize(at10 - at00), up = glm::normalize(at01 - at00);
        EXPECT_GT(right.x, 0.99f) << "u does not run to the right";
        EXPECT_GT(up.y, 0.99f) << "v does not run up";
        const Vec3 facing = panel.rotation() * mesh.vertices[picture[0]].normal;
        EXPECT_LT(facing.z, -0.99f) << "the picture does not face the room";
    }
}

}  // namespace
}  // namespace pel::test
