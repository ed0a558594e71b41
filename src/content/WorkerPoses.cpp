/*
 * Gives each worker of the current level the body mesh that fits its animation flags, once a
 * frame. The frame callback walks the workers, the flags are reduced to one pose, and the matching
 * shared mesh is put into the renderer. The meshes stay in process-wide sets, so a change of pose
 * just redirects a pointer.
 */
#include "content/WorkerPoses.h"

#include "content/meshes/ExtraWorkerMeshes.h"
#include "core/FrameOrder.h"
#include "factory/LevelPC.h"
#include "factory/WorkerPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {

bool isFigureMesh(const Mesh* mesh) {
    const SceneMeshes& meshes = SceneMeshes::shared();
    for (int p = 0; p < SceneMeshes::kPoseCount; ++p)
        if (mesh == &meshes.worker(static_cast<SceneMeshes::Pose>(p))) return true;
    return ExtraWorkerMeshes::shared().isFigure(mesh);
}

void setFigure(MeshRenderer* figure, const Mesh& mesh) {
    // The cheap address test comes first, so an unchanged pose skips the search through all
    // figures. Null matches no figure, so an empty renderer stays empty.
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
    const SceneMeshes::Pose pose = workerPose(*worker.animator);
    setFigure(worker.materyelMesh, SceneMeshes::shared().worker(pose));
    // An extra worker's characters are its kinds in catalogue order, each with figures of its own.
    const int kinds = static_cast<int>(worker.characters.size());
    // The second bound keeps kind within what figure() accepts. A null character is skipped but
    // keeps its index, so those after it still get their own figures.
    for (int kind = 0; kind < kinds && kind < kExtraCharacterCount; ++kind)
        if (SceneNode* character = worker.characters[static_cast<std::size_t>(kind)])
            setFigure(character->getComponent<MeshRenderer>(), ExtraWorkerMeshes::shared().figure(kind, pose));
}

void addWorkerPoseStep(Engine& engine, LevelControl& lc) {
    // The callback holds lc by reference, so it must not run once lc is gone.
    engine.loop().addFrameCallback(orderOf(FrameOrder::WorkerPoses), &lc, [&lc](float) {
        LevelPC* level = lc.currentLevel;
        if (!level) return;
        for (WorkerPC* worker : level->currentWorkers)
            if (worker) showWorkerPose(*worker);
        if (level->animationWorker) showWorkerPose(*level->animationWorker);
    });
}

}  // namespace pel
