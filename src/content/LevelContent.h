#pragma once

namespace pel {

class LevelControl;
class LevelPC;
class Scene;

// The level template every level is cloned from, built inactive under the level controller's pool:
// machine mounts, exits with their volumes, the frame area, the room with its three wall panels,
// the floor, the camera pivot and the gold piece. Sets the controller's sampleLevel.
LevelPC& buildLevelTemplate(Scene& scene, LevelControl& levelControl);

}  // namespace pel
