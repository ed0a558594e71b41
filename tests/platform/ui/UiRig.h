#pragma once
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace pel::test {

// A bare canvas in a scene of its own, at the reference size unless a test changes it.
struct UiRig {
    Scene scene;
    UiCanvas& canvas = ui::addCanvas(scene, "Canvas");
    SceneNode& root() { return canvas.node(); }
};

}  // namespace pel::test
