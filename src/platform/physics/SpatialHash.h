#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Math.h"

namespace pel {

// Broad phase over axis-aligned boxes kept between steps: a uniform grid whose cells are hashed into
// buckets of intrusive lists, so a box that stays in its cells costs nothing and storage is reused.
class SpatialHash {
public:
    static constexpr float kDefaultCellSize = 1.f;
    // Boxes spanning more cells than this are kept aside and checked against every box instead.
    static constexpr int kMaxCellsPerBox = 64;

    // Ignores sizes that are not finite and positive (returns false). A new size empties the hash.
    bool setCellSize(float size);
    float cellSize() const { return cellSize_; }

    // Puts box `id` at the box spanned by two opposite corners, moving it if already placed. A box that
    // is not finite is removed instead.
    void place(std::uint32_t id, const Vec3& cornerA, const Vec3& cornerB);
    void remove(std::uint32_t id);
    void clear();
    bool contains(std::uint32_t id) const { return id < boxes_.size() && boxes_[id].placed; }
    std::size_t size() const { return placedCount_; }

    // Appends the ids of the other placed boxes that touch box `id` (shared faces included), each once.
    void query(std::uint32_t id, std::vector<std::uint32_t>& out) const;

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Box {
        bool placed = false;
        bool large = false;
        Vec3 lo{0.f}, hi{0.f};
        glm::ivec3 cellLo{0}, cellHi{0};
        std::uint32_t firstRef = kNone;    // chain of this box's cell refs
        std::uint32_t largeIndex = kNone;  // position in large_
    };
    // One box in one cell; chained both in its bucket (next/prev) and in its box (nextOfBox).
    struct Ref {
        std::uint32_t box;
        glm::ivec3 cell;
        std::uint32_t next, prev, nextOfBox;
    };
    glm::ivec3 cellOf(const Vec3& p) const;
    std::uint32_t bucketOf(const glm::ivec3& cell) const;
    void linkRef(std::uint32_t ref);
    void linkCells(std::uint32_t id);
    void unlinkCells(std::uint32_t id);
    void growBuckets();

    float cellSize_ = kDefaultCellSize;
    float inverseCellSize_ = 1.f / kDefaultCellSize;
    std::vector<Box> boxes_;  // by id
    std::vector<std::uint32_t> large_;
    std::vector<std::uint32_t> buckets_;  // first ref of each bucket
    std::vector<Ref> refs_;
    std::vector<std::uint32_t> freeRefs_;
    std::size_t liveRefs_ = 0;
    std::size_t placedCount_ = 0;
};

}  // namespace pel
