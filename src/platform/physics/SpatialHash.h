#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Math.h"

namespace pel {

// Broad phase over axis-aligned boxes: a uniform grid whose cells are hashed into a dense table
// rebuilt on every query, so storage is reused and nothing is allocated once it has grown.
class SpatialHash {
public:
    static constexpr float kDefaultCellSize = 1.f;
    // Boxes spanning more cells than this are tested against every box instead.
    static constexpr int kMaxCellsPerBox = 64;

    // Ignores sizes that are not finite and positive (returns false).
    bool setCellSize(float size);
    float cellSize() const { return cellSize_; }

    void clear();
    // Adds the box [lo, hi] under `id`; boxes that are not finite are left out.
    void insert(std::uint32_t id, const Vec3& lo, const Vec3& hi);
    // Appends every pair of inserted boxes that overlap (touching included), each once.
    void findPairs(std::vector<std::pair<std::uint32_t, std::uint32_t>>& out);
    std::size_t size() const { return boxes_.size(); }

private:
    struct Box {
        std::uint32_t id;
        bool large;
        Vec3 lo, hi;
        glm::ivec3 cellLo, cellHi;
    };
    struct CellRef {
        std::uint32_t box;
        glm::ivec3 cell;
    };
    glm::ivec3 cellOf(const Vec3& p) const;
    std::uint32_t bucketOf(const glm::ivec3& cell) const;
    void buildTable();

    float cellSize_ = kDefaultCellSize;
    float inverseCellSize_ = 1.f / kDefaultCellSize;
    std::vector<Box> boxes_;
    std::vector<std::uint32_t> large_;
    std::size_t cellRefCount_ = 0;
    std::uint32_t bucketMask_ = 0;
    std::vector<std::uint32_t> bucketStart_;  // bucket b holds refs_[bucketStart_[b], bucketStart_[b + 1])
    std::vector<CellRef> refs_;
};

}  // namespace pel
