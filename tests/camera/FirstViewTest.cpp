// What the first view shows a new player: a worker big enough to read, and the machines on
// either side of the frame inside the picture on the narrowest and the widest screen the
// interface supports.
#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "level/LevelProperties.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace pel::test {
namespace {

struct ScreenBox {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
    bool any = false;
};

// The screen rectangle (pixels) around the shown meshes under `node`, as the camera projects them.
void addToBox(const Camera& cam, const SceneNode& node, ScreenBox& box) {
    if (!node.activeSelf()) return;
    if (const MeshRenderer* r = node.getComponent<MeshRenderer>(); r && r->mesh && !r->mesh->vertices.empty()) {
        const Vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const Vec3 s = cam.worldToScreenPoint(node.transformPoint(corner));
            box.min = glm::min(box.min, Vec2(s.x, s.y));
            box.max = glm::max(box.max, Vec2(s.x, s.y));
            box.any = true;
        }
    }
    for (const SceneNode* c : node.children()) addToBox(cam, *c, box);
}

class FirstViewTest : public GameFixture {
protected:
    Camera& camera() { return *mc().zBCamera->cam; }
    ScreenBox boxOf(const SceneNode& node) {
        ScreenBox box;
        addToBox(camera(), node, box);
        return box;
    }
    bool inside(const ScreenBox& box) {
        const Vec2 screen = camera().screenSize();
        return box.any && box.min.x >= 0.f && box.min.y >= 0.f && box.max.x <= screen.x && box.max.y <= screen.y;
    }
    // Pixels from the feet to the top of the head of a figure standing at `node`: the vertical
    // line through its origin, from the lowest to the highest point of its meshes.
    float standingHeight(const SceneNode& node) {
        float lo = 1e9f, hi = -1e9f;
        visit(node, [&](const SceneNode& n, const Mesh& mesh) {
            lo = std::min(lo, n.transformPoint(mesh.boundsMin).y);
            hi = std::max(hi, n.transformPoint(mesh.boundsMax).y);
        });
        const Vec3 feet = node.position();
        const Vec3 a = camera().worldToScreenPoint(Vec3(feet.x, lo, feet.z));
        const Vec3 b = camera().worldToScreenPoint(Vec3(feet.x, hi, feet.z));
        return std::abs(b.y - a.y);
    }
    template <class F>
    static void visit(const SceneNode& node, const F& f) {
        if (!node.activeSelf()) return;
        if (const MeshRenderer* r = node.getComponent<MeshRenderer>(); r && r->mesh && !r->mesh->vertices.empty())
            f(node, *r->mesh);
        for (const SceneNode* c : node.children()) visit(*c, f);
    }
    void hireFirstWorker() {
        lc().currentLevel->createPropertiesButton(0, 1, true);
        stepFrames(2);
    }
};

TEST_F(FirstViewTest, AFirstWorkerStandsAtLeast24PixelsTallOnA540By960Screen) {
    startGame();
    ASSERT_TRUE(session().setScreenSize(Vec2(540.f, 960.f)));
    hireFirstWorker();
    LevelPC& level = *lc().currentLevel;
    ASSERT_EQ(level.currentWorkers.size(), 1u);
    const float height = standingHeight(level.currentWorkers[0]->node());
    EXPECT_GE(height, 24.f);
}

TEST_F(FirstViewTest, BothMachinesOfALevelStandInsideTheViewFrom9By21To3By4) {
    const Vec2 screens[] = {Vec2(540.f, 1260.f), Vec2(540.f, 960.f), Vec2(720.f, 960.f)};
    // Level 0 has its machines either side of the frame; level 3, a Double level, in front of it.
    for (const int levelIndex : {0, 3}) {
        for (const Vec2 screen : screens) {
            SCOPED_TRACE(testing::Message() << "level " << levelIndex << ", " << screen.x << " x " << screen.y);
            makeSession();
            if (levelIndex > 0) storeSettings(levelIndex);
            startGame();
            ASSERT_TRUE(session().setScreenSize(screen));
            LevelPC& level = *lc().currentLevel;
            ASSERT_EQ(level.gameplayingFormat,
                      levelIndex == 3 ? EnumGameplayingFormat::Double : EnumGameplayingFormat::Normal);
            while (level.currentMachines.size() < 2) level.createMachine(2);
            stepFrames(2);
            // The vertical angle is the scene's at 9:16 and wider; a taller screen sees wider instead.
            if (screen.y / screen.x > 16.f / 9.f + 1e-3f)
                EXPECT_GT(camera().viewFieldOfView(), camera().fieldOfView + 5.f);
            else
                EXPECT_FLOAT_EQ(camera().viewFieldOfView(), camera().fieldOfView);
            for (const MachinePC* m : level.currentMachines) {
                const ScreenBox box = boxOf(m->node());
                EXPECT_TRUE(inside(box));
            }
        }
    }
}

}  // namespace
}  // namespace pel::test
