/*
 * Turns a worker's animation flags into one of the shared figure meshes and swaps the mesh pointer
 * on the renderers that show the worker. The frame step applies this to the current level's
 * workers and to its animation worker, if set.
 */
#include "content/WorkerPoses.h"

#include <climits>

#include "factory/LevelPC.h"
#include "factory/WorkerPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {

// Late in the frame: the crew's state changes of this frame are in by then.
constexpr int kPoseFrameOrder = INT_MAX - 16;

bool isFigureMesh(const Mesh* mesh) {
    const SceneMeshes& meshes = SceneMeshes::shared();
    for (int p = 0; p < SceneMeshes::kPoseCount; ++p)
        if (mesh == &meshes.worker(static_cast<SceneMeshes::Pose>(p))) return true;
    return false;
}

// Leaves a missing renderer, an empty mesh or a mesh outside the shared set as it is. The set is
// recognised by address, so a copy of a pose mesh does not count.
void setFigure(Renderer* figure, const Mesh& mesh) {
    if (figure && figure->mesh != &mesh && isFigureMesh(figure->mesh)) figure->mesh = &mesh;
}

}  // namespace

SceneMeshes::Pose workerPose(const WorkerAnimator& flags) {
    using Pose = SceneMeshes::Pose;
    if (flags.isHappy) return Pose::Happy;
    if (flags.isLoadRun) return Pose::LoadRun;
    if (flags.isLoadIdle) return Pose::LoadIdle;
    if (flags.isRun) return Pose::Run;
    return Pose::Idle;
}

void showWorkerPose(WorkerPC& worker) {
    if (!worker.animator) return;
    const Mesh& mesh = SceneMeshes::shared().worker(workerPose(*worker.animator));
    setFigure(worker.materyelMesh, mesh);
    for (SceneNode* character : worker.characters)
        if (character) setFigure(character->getComponent<Renderer>(), mesh);
}

void addWorkerPoseStep(Engine& engine, LevelControl& lc) {
    engine.loop().addFrameCallback(kPoseFrameOrder, &lc, [&lc](float) {
        // Read afresh each frame, so a level change is followed; lc is captured by reference and
        // must outlive the callback.
        LevelPC* level = lc.currentLevel;
        if (!level) return;
        for (WorkerPC* worker : level->currentWorkers)
            if (worker) showWorkerPose(*worker);
        if (level->animationWorker) showWorkerPose(*level->animationWorker);
    });
}

}  // namespace pel
