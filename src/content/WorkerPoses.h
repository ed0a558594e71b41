#pragma once
#include "content/meshes/SceneMeshes.h"
#include "platform/loop/Registration.h"

namespace pel {

class Engine;
class LevelControl;
class WorkerPC;
struct WorkerAnimator;

// The figure a worker's four animation flags ask for. Celebrating wins over everything, carrying
// while walking over carrying while standing, carrying over walking empty-handed.
SceneMeshes::Pose workerPose(const WorkerAnimator& flags);

// Puts the pose mesh of the worker's flags on its body (standard worker) or on its characters
// (extra worker). Only figure meshes are swapped; a worker without flags keeps what it shows.
void showWorkerPose(WorkerPC& worker);

// Once a frame, after the game's own per-frame work, every worker of the current level shows the
// pose of its flags. Reads the game and writes only the meshes the renderer draws.
[[nodiscard]] Registration addWorkerPoseStep(Engine& engine, LevelControl& lc);

}  // namespace pel
