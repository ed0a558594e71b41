#pragma once
#include "platform/anim/Sequence.h"
#include "platform/scene/Component.h"

namespace pel {

class SceneNode;

// A trial animation beside the admin panel ("deneme": trial). Nothing in the game calls it.
class ZbDeneme : public Component {
public:
    static constexpr float kStepSeconds = 1.5f;
    static constexpr float kRise = 5.f;

    SceneNode* denemeTrf = nullptr;

    // Raises the local y and z by 5 together, then brings y back.
    void denemeAnimasyon();
    // Brings a running sequence to its end at once.
    void stopAnimasyon();

private:
    Sequence sequence_;
};

}  // namespace pel
