/*
 * Builds the shared meshes once, inside the constructor, and hands out pointers into its own
 * arrays. Jigsaw shapes sit at a base-3 index made from their four side codes, and slots without a
 * template stay null. The card atlas is built after the meshes it takes pointers to.
 */
#include "content/meshes/PuzzleMeshes.h"

#include <string>
#include <vector>

#include "content/meshes/JigsawMesh.h"
#include "content/meshes/QuadMesh.h"

namespace pel {

const PuzzleMeshes& PuzzleMeshes::shared() {
    // A function-local static is built on the first call, and the language makes that thread-safe.
    static const PuzzleMeshes meshes;
    return meshes;
}

PuzzleMeshes::PuzzleMeshes() : quad_(QuadMesh::build("quad")) {
    // Codes 1, 2, 1, 2 land at ((1*3+2)*3+1)*3+2 = 50.
    for (int l = 0; l < 3; ++l)
        for (int u = 0; u < 3; ++u)
            for (int r = 0; r < 3; ++r)
                for (int d = 0; d < 3; ++d)
                    if (JigsawMesh::hasTemplate(l, u, r, d))
                        jigsaw_[static_cast<std::size_t>(code(l, u, r, d))] =
                            std::make_unique<Mesh>(JigsawMesh::build(l, u, r, d));
    for (int k = 0; k < GemMesh::kStyles; ++k) {
        const std::string number = std::to_string(k + 1);
        gems_[static_cast<std::size_t>(k)] =
            GemMesh::build(GemMesh::styles()[static_cast<std::size_t>(k)], (k + 1 < 10 ? "gem_0" : "gem_") + number);
    }
    for (int k = 0; k < kColorMarkCount; ++k) {
        const auto mark = static_cast<ColorMark>(k);
        marks_[static_cast<std::size_t>(k)] = ColorMarkMesh::build(mark, "mark_" + std::string(colorMarkName(mark)));
    }
    std::vector<CardAtlas::Entry> entries;
    for (auto& m : jigsaw_)
        if (m) entries.push_back({m.get(), JigsawMesh::kFaceSlot});
    for (Mesh& m : gems_) entries.push_back({&m, 0});
    cards_ = std::make_unique<CardAtlas>(entries);
}

const Mesh* PuzzleMeshes::jigsaw(int left, int up, int right, int down) const {
    // The check must come before indexing: 0, 0, 0, 3 would give index 3, the slot of 0, 0, 1, 0.
    if (!JigsawMesh::hasTemplate(left, up, right, down)) return nullptr;
    return jigsaw_[static_cast<std::size_t>(code(left, up, right, down))].get();
}

const Mesh* PuzzleMeshes::gem(int style) const {
    if (style < 0 || style >= GemMesh::kStyles) return nullptr;
    return &gems_[static_cast<std::size_t>(style)];
}

}  // namespace pel
