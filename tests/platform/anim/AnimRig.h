#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"

namespace pel {

// A scene with one node, an animator and a log that completion actions write into.
struct AnimRig {
    Scene scene;
    Animator anim;
    SceneNode& node;
    std::vector<std::string> log;

    AnimRig() : node(scene.createNode("Piece")) {}

    std::function<void()> note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    using Log = std::vector<std::string>;
};

}  // namespace pel
