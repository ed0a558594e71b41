#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/scene/Mesh.h"
#include "render/DrawList.h"

namespace pel {

class Camera;
class SceneNode;
class Texture;

struct SceneListOptions {
    // Pieces lying flat draw as their cards; off, every mesh draws whole.
    bool cards = true;
    // Small mesh batches are moved to the world and merged per texture; off, every mesh batch is
    // a call of its own.
    bool worldBatches = true;
    // Off, nothing is instanced: every mesh batch is moved to the world and cards come as plain
    // quads, for a context whose instancing is slow or missing.
    bool instancing = true;
};

// Walks the scene into a draw list: one batch per mesh, material slot and texture, the cards of
// pieces lying flat grouped by texture and mask, small batches moved to the world.
class SceneListBuilder {
public:
    SceneListOptions options;

    SceneListBuilder();

    // Every enabled MeshRenderer under `root` on an active path, seen through `camera` on a drawable
    // `aspect` (width over height) wide.
    void build(const SceneNode& root, const Camera& camera, float aspect, SceneDrawList& out);

    // A mesh batch of at most this many drawn corners (indices times instances) is moved to the
    // world on the CPU: moving a few pieces costs about what their draw calls would, and a board
    // with many shapes in motion stays at a few calls.
    static constexpr std::size_t kWorldBatchMaxVertices = 2048;

private:
    // Keys order by revision, so the draw order is the same on every run.
    using BatchKey = std::tuple<std::uint64_t, int, std::uint64_t>;  // mesh, slot, texture
    struct Batch {
        const Mesh* mesh = nullptr;
        const Texture* texture = nullptr;
        std::vector<SceneInstance> instances;
    };
    using CardKey = std::pair<std::uint64_t, std::uint64_t>;  // texture, mask
    struct CardGroup {
        const Texture* texture = nullptr;
        const Texture* mask = nullptr;
        std::vector<SceneInstance> instances;
    };
    // A submesh with only the vertices it uses, so moving it to the world touches each once.
    struct CompactSlot {
        std::size_t vertexCount = 0;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    void collect(const SceneNode& node);
    const CompactSlot& compact(const Mesh& mesh, int slot);
    // Fills worldDraws_ and the list's world vertices; the moved batches leave batches_.
    void moveToWorld(SceneDrawList& out, bool everyBatch);
    void addCards(SceneDrawList& out);

    using BatchMap = std::map<BatchKey, Batch>;
    BatchMap batches_;
    std::map<CardKey, CardGroup> cards_;
    std::map<std::pair<std::uint64_t, int>, CompactSlot> compactSlots_;
    std::vector<BatchMap::iterator> toWorld_;
    std::vector<SceneDraw> worldDraws_;
    Mesh box_;  // stands in for content without a mesh of its own yet
};

}  // namespace pel
