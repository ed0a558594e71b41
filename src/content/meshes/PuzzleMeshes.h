#pragma once
#include <array>
#include <memory>

#include "content/meshes/CardAtlas.h"
#include "content/meshes/ColorMarkMesh.h"
#include "content/meshes/GemMesh.h"
#include "platform/scene/Mesh.h"

namespace pel {

// The puzzle's procedural meshes, built once per process and never changed, so every renderer of
// every scene may point at them for as long as the program runs: the 78 jigsaw outlines, the 18
// gems and the one-cell quad. Jigsaw shapes and gems carry cards for drawing them flat.
class PuzzleMeshes {
public:
    static const PuzzleMeshes& shared();

    // Null for a combination without a template (four equal codes, codes outside 0..2).
    const Mesh* jigsaw(int left, int up, int right, int down) const;
    // Null outside 0..17.
    const Mesh* gem(int style) const;
    const Mesh& colorMark(ColorMark mark) const { return marks_[static_cast<std::size_t>(mark) % marks_.size()]; }
    const Mesh& quad() const { return quad_; }
    // The top views of every jigsaw shape and gem, which their meshes' cards point into.
    const CardAtlas& cards() const { return *cards_; }

    PuzzleMeshes(const PuzzleMeshes&) = delete;
    PuzzleMeshes& operator=(const PuzzleMeshes&) = delete;

private:
    PuzzleMeshes();
    static int code(int left, int up, int right, int down) { return ((left * 3 + up) * 3 + right) * 3 + down; }

    std::array<std::unique_ptr<Mesh>, 81> jigsaw_;
    std::array<Mesh, GemMesh::kStyles> gems_;
    std::array<Mesh, kColorMarkCount> marks_;
    Mesh quad_;
    std::unique_ptr<CardAtlas> cards_;
};

}  // namespace pel
