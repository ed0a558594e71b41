/*
 * Checks that screenPointToRay and worldToScreenPoint invert each other for a camera pitched 45
 * degrees, using a fixed detached screen size.
 */
#include <gtest/gtest.h>

#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"

using namespace pel;

TEST(Camera, ScreenRayAndProjectionAgree) {
    Scene scene;
    SceneNode& n = scene.createNode("cam");
    n.setLocalPosition({0, 10, -10});
    n.setLocalEulerAngles({45, 0, 0});
    auto& cam = n.addComponent<Camera>();
    cam.fieldOfView = 50.f;
    cam.detachedScreenSize = {1080, 1920};

    // Half of 1080 by 1920 is (540, 960), so this ray must follow the node's forward axis, giving
    // a dot product of 1 for unit vectors.
    const Ray centre = cam.screenPointToRay({540, 960});
    EXPECT_NEAR(glm::dot(centre.direction, n.forward()), 1.f, 1e-5f);

    for (const Vec3 p : {Vec3(0, 0, 0), Vec3(3, 1, 2), Vec3(-4, 0, 6)}) {
        const Vec3 s = cam.worldToScreenPoint(p);
        ASSERT_GT(s.z, 0.f);
        const Ray r = cam.screenPointToRay({s.x, s.y});
        const Vec3 toP = glm::normalize(p - r.origin);
        EXPECT_NEAR(glm::dot(toP, r.direction), 1.f, 1e-4f);
    }
    // Points above the view centre land in the upper half of the screen (origin bottom left).
    EXPECT_GT(cam.worldToScreenPoint(n.position() + n.forward() * 5.f + n.up()).y, 960.f);
}
