/*
 * Plays a two-step move of one node and keeps its handle so that it can be finished early.
 */
#include "ui/ZbDeneme.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"

namespace pel {

void ZbDeneme::denemeAnimasyon() {
    if (!denemeTrf) return;
    Animator& animator = engineOf(*this).animator();
    // Both steps aim at values taken from this start: from y 2 and z 0, y goes to 7 and back while
    // z stays at 5.
    const Vec3 from = denemeTrf->localPosition();
    sequence_ = animator.sequence()
                    .append(animator.moveLocalAxisTo(*denemeTrf, Axis::Y, from.y + kRise, kStepSeconds))
                    .join(animator.moveLocalAxisTo(*denemeTrf, Axis::Z, from.z + kRise, kStepSeconds))
                    .append(animator.moveLocalAxisTo(*denemeTrf, Axis::Y, from.y, kStepSeconds))
                    .setTarget(denemeTrf);
}

void ZbDeneme::stopAnimasyon() { sequence_.complete(); }

}  // namespace pel
