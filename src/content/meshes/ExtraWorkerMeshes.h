#pragma once
#include <array>

#include "content/ExtraCharacters.h"
#include "content/meshes/SceneMeshes.h"

namespace pel {

// The figures of the twelve extra workers, every pose of each: the standard figure grown to the
// character's size with its gear added. Built once per process and never changed.
class ExtraWorkerMeshes {
public:
    // The slots beyond the standard figure's: the gear's own colour.
    static constexpr int kGearSlot = 3;
    static constexpr int kSlotCount = 4;

    static const ExtraWorkerMeshes& shared();

    // `kind` is the character's index, 0 to kExtraCharacterCount - 1.
    const Mesh& figure(int kind, SceneMeshes::Pose pose) const;
    bool isFigure(const Mesh* mesh) const;

    ExtraWorkerMeshes(const ExtraWorkerMeshes&) = delete;
    ExtraWorkerMeshes& operator=(const ExtraWorkerMeshes&) = delete;

private:
    ExtraWorkerMeshes();
    std::array<std::array<Mesh, SceneMeshes::kPoseCount>, kExtraCharacterCount> figures_;
};

}  // namespace pel
