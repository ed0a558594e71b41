#include "camera/ZBCamera.h"

#include "platform/scene/Camera.h"
#include "platform/scene/SceneNode.h"

namespace pel {

void ZBCamera::firstSetting() {
    cam = node().getComponent<Camera>();
    firstPosition = node().position();
    firstRotation = node().rotation();
    firstFieldOfView = cam ? cam->fieldOfView : 60.f;
    firstParent_ = node().parent();
    firstLocalPosition_ = node().localPosition();
    firstLocalRotation_ = node().localRotation();
}

void ZBCamera::setFirstPosition() {
    if (!firstParent_) return;
    node().setParent(firstParent_, false);
    node().setLocalPosition(firstLocalPosition_);
    node().setLocalRotation(firstLocalRotation_);
}

float ZBCamera::fieldOfView() const { return cam ? cam->fieldOfView : firstFieldOfView; }

}  // namespace pel
