#pragma once
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace pel {

// A place sound comes from, named by its node: plays clips once on a device, each overlapping
// what this source already plays, or loops the clip it holds as the device's music. An empty clip
// plays nothing.
class AudioSource : public Component {
public:
    std::string clip;  // the clip it holds (background music); not started by itself

    void playOneShot(AudioDevice& device, const std::string& oneShot) const {
        if (!oneShot.empty()) device.playOnce(oneShot, node().name());
    }
    void playLoop(AudioDevice& device) const {
        if (!clip.empty()) device.playMusic(clip, node().name());
    }
};

}  // namespace pel
