#pragma once
#include "platform/scene/Component.h"
#include "platform/math/Math.h"

namespace pel {

class Camera;
class SceneNode;

// The camera rig: remembers the camera's first pose and puts it back between levels.
class ZBCamera : public Component {
public:
    Camera* cam = nullptr;
    Vec3 firstPosition{0.f};
    Quat firstRotation{1.f, 0.f, 0.f, 0.f};
    float firstFieldOfView = 60.f;

    void firstSetting();
    // Back under its own first parent, at its first local pose.
    void setFirstPosition();
    float fieldOfView() const;

private:
    SceneNode* firstParent_ = nullptr;
    Vec3 firstLocalPosition_{0.f};
    Quat firstLocalRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace pel
