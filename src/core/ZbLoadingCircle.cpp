/*
 * Finds the interface element on its own node at start, then turns that node a little every frame
 * for as long as the loop calls it.
 */
#include "core/ZbLoadingCircle.h"

#include "core/FrameOrder.h"
#include "platform/base/Checks.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiElement.h"

namespace pel {

void ZbLoadingCircle::start() {
    rectComponent = node().getComponent<UiElement>();
    PEL_ASSERT(rectComponent, "the loading spinner turns the interface element of its own node");
    frameStep_ = engineOf(*this).loop().onFrame(orderOf(FrameOrder::LoadingCircle), this, [this](float dt) { update(dt); });
}

void ZbLoadingCircle::update(float dtSeconds) {
    // Scaling by frame time keeps the speed independent of frame rate: 200 degrees per second over
    // 0.02 s is 4 degrees.
    SceneNode& n = rectComponent->node();
    // About the screen's normal, in the element's own space.
    const float degrees = rotateSpeed * static_cast<float>(rotateDirection) * dtSeconds;
    n.setLocalRotation(n.localRotation() * quatFromEuler(Vec3(0.f, 0.f, degrees)));
}

}  // namespace pel
