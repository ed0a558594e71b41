/*
 * Checks that the mesh a worker shows follows its animation flags. A table of flag sets and
 * expected poses drives both the standard body and the extra characters. Each test writes the
 * flags, steps one frame and compares mesh addresses. The last test sets a worker status instead
 * and lets setAnimation work out the flags.
 */
#include <gtest/gtest.h>

#include "content/WorkerPoses.h"
#include "content/meshes/ExtraWorkerMeshes.h"
#include "content/meshes/SceneMeshes.h"
#include "factory/CrewFixture.h"
#include "platform/scene/MeshRenderer.h"

namespace pel::test {

namespace {

using Pose = SceneMeshes::Pose;

struct FlagCase {
    const char* name;
    WorkerAnimator flags;
    Pose pose;
};

// The flag sets the crew's state machine produces, and the figure each one must show.
const FlagCase kCases[] = {
    {"standing", {false, false, false, false}, Pose::Idle},
    {"walking empty-handed", {true, false, false, false}, Pose::Run},
    {"holding a load", {false, true, false, false}, Pose::LoadIdle},
    {"carrying a load", {false, true, true, false}, Pose::LoadRun},
    {"celebrating", {false, false, false, true}, Pose::Happy},
    {"back to standing", {false, false, false, false}, Pose::Idle},
};

// The address is what the tests compare: a worker shows a pose by pointing at the shared mesh, not
// at a copy.
const Mesh* poseMesh(Pose pose) { return &SceneMeshes::shared().worker(pose); }

// Compares positions vertex by vertex in stored order, so the same figure with its vertices
// reordered counts as different.
bool sameShape(const Mesh& a, const Mesh& b) {
    if (a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].position != b.vertices[i].position) return false;
    return true;
}

}  // namespace

class WorkerPoseTest : public CrewFixture {};

TEST_F(WorkerPoseTest, PoseMeshesAreDistinctFigures) {
    // Starting b at a + 1 visits each pair once and never compares a pose with itself.
    for (int a = 0; a < SceneMeshes::kPoseCount; ++a)
        for (int b = a + 1; b < SceneMeshes::kPoseCount; ++b)
            EXPECT_FALSE(sameShape(*poseMesh(static_cast<Pose>(a)), *poseMesh(static_cast<Pose>(b))))
                << "poses " << a << " and " << b << " would look the same";
}

TEST_F(WorkerPoseTest, StandardWorkerBodyFollowsItsFlagsFrameByFrame) {
    WorkerPC& w = addWorker(Vec3(0.f), 2);
    ASSERT_NE(w.animator, nullptr);
    ASSERT_NE(w.materyelMesh, nullptr);
    for (const FlagCase& c : kCases) {
        SCOPED_TRACE(c.name);
        *w.animator = c.flags;
        // The mesh is swapped during the frame step, so checking before it would still see the
        // previous case's pose.
        stepFrames(1);
        EXPECT_EQ(w.materyelMesh->mesh, poseMesh(c.pose));
    }
}

TEST_F(WorkerPoseTest, ExtraWorkerCharactersFollowTheirFlags) {
    WorkerPC& w = addWorker(Vec3(0.f), 2, true, 0, 1);
    ASSERT_FALSE(w.characters.empty());
    for (const FlagCase& c : kCases) {
        SCOPED_TRACE(c.name);
        *w.animator = c.flags;
        stepFrames(1);
        // The position in characters is also the figure's kind, so the order of that list matters.
        for (std::size_t kind = 0; kind < w.characters.size(); ++kind)
            EXPECT_EQ(w.characters[kind]->getComponent<MeshRenderer>()->mesh,
                      &ExtraWorkerMeshes::shared().figure(static_cast<int>(kind), c.pose))
                << w.characters[kind]->name();
    }
}

TEST_F(WorkerPoseTest, WorkerSentWalkingShowsTheRunningFigure) {
    WorkerPC& w = addWorker(Vec3(0.f), 2);
    stepFrames(1);
    EXPECT_EQ(w.materyelMesh->mesh, poseMesh(Pose::Idle));
    w.workerStatusType = EnumWorkerStatusType::BostaYuruyor;
    w.targetPosition = Vec3(30.f, 0.f, 40.f);
    // The new status and target reach the animator flags through this call; the frame after it
    // turns isRun into the running mesh.
    w.setAnimation();
    stepFrames(1);
    EXPECT_TRUE(w.animator->isRun);
    EXPECT_EQ(w.materyelMesh->mesh, poseMesh(Pose::Run));
}

}  // namespace pel::test
