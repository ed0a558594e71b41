#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "factory/LevelPC.h"
#include "platform/base/Key.h"
#include "platform/scene/Camera.h"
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
    const Vec2 screen = camera.screenSize;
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

}  // namespace
}  // namespace pel::test
