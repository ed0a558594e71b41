/*
 * Finds which axis-aligned boxes touch by hashing the grid cells they cover into buckets of linked
 * refs. Placing a box works out its cell range, then either links one ref per cell or, past the
 * cell limit, files the box in a list of large ones. A query walks the buckets of the box's own
 * cells and then scans that list, while a large box scans all boxes. Links are indices rather than
 * pointers, so they survive growth of the vectors holding them.
 */
#include "platform/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {

// Keeps cell coordinates far from int overflow; boxes beyond it share the border cells.
constexpr float kCellLimit = 1 << 20;
// Bucket counts start here and double, so they stay powers of two, which the mask in bucketOf
// needs.
constexpr std::size_t kMinBuckets = 1024;

bool boxesTouch(const Vec3& loA, const Vec3& hiA, const Vec3& loB, const Vec3& hiB) {
    return loA.x <= hiB.x && loB.x <= hiA.x && loA.y <= hiB.y && loB.y <= hiA.y && loA.z <= hiB.z && loB.z <= hiA.z;
}

}  // namespace

bool SpatialHash::setCellSize(float size) {
    // The reciprocal is tested too, since a tiny denormal size is finite and positive yet gives an
    // infinite inverse.
    if (!(size > 0.f) || !std::isfinite(size) || !std::isfinite(1.f / size)) return false;
    if (size != cellSize_) {
        cellSize_ = size;
        inverseCellSize_ = 1.f / size;
        clear();
    }
    return true;
}

void SpatialHash::clear() {
    boxes_.clear();
    large_.clear();
    refs_.clear();
    freeRefs_.clear();
    std::fill(buckets_.begin(), buckets_.end(), kNone);
    liveRefs_ = 0;
    placedCount_ = 0;
}

glm::ivec3 SpatialHash::cellOf(const Vec3& p) const {
    glm::ivec3 c;
    // Floor, not truncation, keeps the cells on both sides of zero apart: at cell size 2, -0.5
    // falls in cell -1 and 0.5 in cell 0. Clamping comes before the cast because converting an
    // out-of-range float to int is undefined.
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int>(std::clamp(std::floor(p[i] * inverseCellSize_), -kCellLimit, kCellLimit));
    return c;
}

std::uint32_t SpatialHash::bucketOf(const glm::ivec3& cell) const {
    const auto x = static_cast<std::uint32_t>(cell.x) * 73856093u;
    const auto y = static_cast<std::uint32_t>(cell.y) * 19349663u;
    const auto z = static_cast<std::uint32_t>(cell.z) * 83492791u;
    // Mix the high bits down: the mask alone would keep only the low bits of each product.
    std::uint32_t h = x ^ y ^ z;
    h ^= h >> 16;
    h *= 0x45d9f3bu;
    h ^= h >> 16;
    return h & static_cast<std::uint32_t>(buckets_.size() - 1);
}

void SpatialHash::linkRef(std::uint32_t ref) {
    Ref& r = refs_[ref];
    std::uint32_t& head = buckets_[bucketOf(r.cell)];
    r.prev = kNone;
    r.next = head;
    if (head != kNone) refs_[head].prev = ref;
    head = ref;
}

// A ref's bucket depends on the bucket count, so the refs are all linked again. The walk follows
// nextOfBox, which linkRef leaves alone while it rewrites next and prev.
void SpatialHash::growBuckets() {
    buckets_.assign(std::max(kMinBuckets, buckets_.size() * 2), kNone);
    for (const Box& b : boxes_)
        if (b.placed)
            for (std::uint32_t r = b.firstRef; r != kNone; r = refs_[r].nextOfBox) linkRef(r);
}

void SpatialHash::linkCells(std::uint32_t id) {
    const glm::ivec3 lo = boxes_[id].cellLo, hi = boxes_[id].cellHi;
    const glm::ivec3 span = hi - lo + 1;
    liveRefs_ += static_cast<std::size_t>(span.x * span.y * span.z);
    // Growing comes before the new refs are linked: this box's chain is still empty here, so only
    // older refs are relinked. An empty table also gets its first buckets this way.
    if (liveRefs_ > buckets_.size()) growBuckets();
    for (int z = lo.z; z <= hi.z; ++z)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x) {
                std::uint32_t ref;
                if (!freeRefs_.empty()) {
                    ref = freeRefs_.back();
                    freeRefs_.pop_back();
                } else {
                    ref = static_cast<std::uint32_t>(refs_.size());
                    refs_.emplace_back();
                }
                refs_[ref] = Ref{id, {x, y, z}, kNone, kNone, boxes_[id].firstRef};
                boxes_[id].firstRef = ref;
                linkRef(ref);
            }
}

void SpatialHash::unlinkCells(std::uint32_t id) {
    Box& b = boxes_[id];
    for (std::uint32_t ref = b.firstRef; ref != kNone;) {
        const Ref& r = refs_[ref];
        if (r.prev != kNone)
            refs_[r.prev].next = r.next;
        else
            buckets_[bucketOf(r.cell)] = r.next;
        if (r.next != kNone) refs_[r.next].prev = r.prev;
        freeRefs_.push_back(ref);
        --liveRefs_;
        ref = r.nextOfBox;
    }
    b.firstRef = kNone;
}

void SpatialHash::remove(std::uint32_t id) {
    if (!contains(id)) return;
    Box& b = boxes_[id];
    if (b.large) {
        // The last entry fills the gap, so removal takes constant time. If the box is itself last,
        // it is written back onto itself, so its index must be reset after this.
        const std::uint32_t moved = large_.back();
        large_[b.largeIndex] = moved;
        boxes_[moved].largeIndex = b.largeIndex;
        large_.pop_back();
        b.largeIndex = kNone;
    } else {
        unlinkCells(id);
    }
    b.placed = false;
    --placedCount_;
}

void SpatialHash::place(std::uint32_t id, const Vec3& cornerA, const Vec3& cornerB) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(cornerA[i]) || !std::isfinite(cornerB[i])) {
            remove(id);
            return;
        }
    const Vec3 lo = glm::min(cornerA, cornerB), hi = glm::max(cornerA, cornerB);
    const glm::ivec3 cellLo = cellOf(lo), cellHi = cellOf(hi);
    const glm::ivec3 span = cellHi - cellLo + 1;
    // Each axis is tested first, so the product is at most 64 * 64 * 64 and cannot overflow. A box
    // of 4x4x4 cells has 64 and stays in the grid; 5x4x4 has 80 and is large.
    const bool large = span.x > kMaxCellsPerBox || span.y > kMaxCellsPerBox || span.z > kMaxCellsPerBox ||
                       span.x * span.y * span.z > kMaxCellsPerBox;
    if (id >= boxes_.size()) boxes_.resize(id + 1);
    {
        Box& b = boxes_[id];
        // Still in the same cells (or still large): only the bounds move.
        if (b.placed && b.large == large && (large || (b.cellLo == cellLo && b.cellHi == cellHi))) {
            b.lo = lo;
            b.hi = hi;
            b.cellLo = cellLo;
            b.cellHi = cellHi;
            return;
        }
    }
    remove(id);
    Box& b = boxes_[id];
    b.placed = true;
    b.large = large;
    b.lo = lo;
    b.hi = hi;
    b.cellLo = cellLo;
    b.cellHi = cellHi;
    ++placedCount_;
    if (large) {
        b.largeIndex = static_cast<std::uint32_t>(large_.size());
        large_.push_back(id);
    } else {
        linkCells(id);
    }
}

void SpatialHash::query(std::uint32_t id, std::vector<std::uint32_t>& out) const {
    if (!contains(id)) return;
    const Box& a = boxes_[id];
    if (a.large) {
        for (std::uint32_t other = 0; other < boxes_.size(); ++other) {
            const Box& b = boxes_[other];
            if (other != id && b.placed && boxesTouch(a.lo, a.hi, b.lo, b.hi)) out.push_back(other);
        }
        return;
    }
    for (int z = a.cellLo.z; z <= a.cellHi.z; ++z)
        for (int y = a.cellLo.y; y <= a.cellHi.y; ++y)
            for (int x = a.cellLo.x; x <= a.cellHi.x; ++x) {
                const glm::ivec3 cell{x, y, z};
                for (std::uint32_t ref = buckets_[bucketOf(cell)]; ref != kNone; ref = refs_[ref].next) {
                    const Ref& r = refs_[ref];
                    if (r.cell != cell || r.box == id) continue;  // another cell hashed alike, or itself
                    // Two boxes covering x cells 2..4 and 3..6, alike in y and z, meet in cells 3
                    // and 4 but are reported from cell 3 alone.
                    const Box& b = boxes_[r.box];
                    // Touching boxes share every cell of their overlap; count the one holding its
                    // lowest corner only.
                    if (glm::max(a.cellLo, b.cellLo) != cell) continue;
                    if (boxesTouch(a.lo, a.hi, b.lo, b.hi)) out.push_back(r.box);
                }
            }
    // Large boxes have no refs in the grid, so the walk above cannot have reported them already.
    for (const std::uint32_t other : large_) {
        const Box& b = boxes_[other];
        if (boxesTouch(a.lo, a.hi, b.lo, b.hi)) out.push_back(other);
    }
}

}  // namespace pel
