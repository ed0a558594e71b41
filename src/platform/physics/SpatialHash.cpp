#include "platform/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {

// Keeps cell coordinates far from int overflow; boxes beyond it share the border cells.
constexpr float kCellLimit = 1 << 20;

bool boxesTouch(const Vec3& loA, const Vec3& hiA, const Vec3& loB, const Vec3& hiB) {
    return loA.x <= hiB.x && loB.x <= hiA.x && loA.y <= hiB.y && loB.y <= hiA.y && loA.z <= hiB.z &&
           loB.z <= hiA.z;
}

}  // namespace

bool SpatialHash::setCellSize(float size) {
    if (!(size > 0.f) || !std::isfinite(size) || !std::isfinite(1.f / size)) return false;
    cellSize_ = size;
    inverseCellSize_ = 1.f / size;
    return true;
}

void SpatialHash::clear() {
    boxes_.clear();
    large_.clear();
    cellRefCount_ = 0;
}

glm::ivec3 SpatialHash::cellOf(const Vec3& p) const {
    glm::ivec3 c;
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int>(std::clamp(std::floor(p[i] * inverseCellSize_), -kCellLimit, kCellLimit));
    return c;
}

std::uint32_t SpatialHash::bucketOf(const glm::ivec3& cell) const {
    const auto x = static_cast<std::uint32_t>(cell.x) * 73856093u;
    const auto y = static_cast<std::uint32_t>(cell.y) * 19349663u;
    const auto z = static_cast<std::uint32_t>(cell.z) * 83492791u;
    return (x ^ y ^ z) & bucketMask_;
}

void SpatialHash::insert(std::uint32_t id, const Vec3& cornerA, const Vec3& cornerB) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(cornerA[i]) || !std::isfinite(cornerB[i])) return;
    const Vec3 lo = glm::min(cornerA, cornerB), hi = glm::max(cornerA, cornerB);
    Box b{id, false, lo, hi, cellOf(lo), cellOf(hi)};
    const glm::ivec3 span = b.cellHi - b.cellLo + 1;
    if (span.x > kMaxCellsPerBox || span.y > kMaxCellsPerBox || span.z > kMaxCellsPerBox ||
        span.x * span.y * span.z > kMaxCellsPerBox) {
        b.large = true;
        large_.push_back(static_cast<std::uint32_t>(boxes_.size()));
    } else {
        cellRefCount_ += static_cast<std::size_t>(span.x * span.y * span.z);
    }
    boxes_.push_back(b);
}

// Counting sort of the cell references into buckets: count, prefix sum, fill backwards.
void SpatialHash::buildTable() {
    std::size_t buckets = 64;
    while (buckets < cellRefCount_ * 2) buckets *= 2;
    bucketMask_ = static_cast<std::uint32_t>(buckets - 1);
    bucketStart_.assign(buckets + 1, 0u);
    refs_.resize(cellRefCount_);
    for (const Box& b : boxes_) {
        if (b.large) continue;
        for (int z = b.cellLo.z; z <= b.cellHi.z; ++z)
            for (int y = b.cellLo.y; y <= b.cellHi.y; ++y)
                for (int x = b.cellLo.x; x <= b.cellHi.x; ++x) ++bucketStart_[bucketOf({x, y, z})];
    }
    for (std::size_t i = 1; i <= buckets; ++i) bucketStart_[i] += bucketStart_[i - 1];
    for (std::uint32_t bi = 0; bi < boxes_.size(); ++bi) {
        const Box& b = boxes_[bi];
        if (b.large) continue;
        for (int z = b.cellLo.z; z <= b.cellHi.z; ++z)
            for (int y = b.cellLo.y; y <= b.cellHi.y; ++y)
                for (int x = b.cellLo.x; x <= b.cellHi.x; ++x) {
                    const glm::ivec3 cell{x, y, z};
                    refs_[--bucketStart_[bucketOf(cell)]] = CellRef{bi, cell};
                }
    }
}

void SpatialHash::findPairs(std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) {
    buildTable();
    const std::size_t buckets = bucketStart_.size() - 1;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const std::uint32_t begin = bucketStart_[bucket], end = bucketStart_[bucket + 1];
        for (std::uint32_t i = begin; i + 1 < end; ++i) {
            const CellRef& ri = refs_[i];
            const Box& a = boxes_[ri.box];
            for (std::uint32_t j = i + 1; j < end; ++j) {
                const CellRef& rj = refs_[j];
                if (rj.cell != ri.cell) continue;  // another cell hashed into the same bucket
                const Box& b = boxes_[rj.box];
                // Two boxes share every cell of their overlap; report the pair only in the cell
                // holding the overlap's lowest corner.
                if (glm::max(a.cellLo, b.cellLo) != ri.cell) continue;
                if (boxesTouch(a.lo, a.hi, b.lo, b.hi)) out.emplace_back(a.id, b.id);
            }
        }
    }
    for (const std::uint32_t li : large_) {
        const Box& a = boxes_[li];
        for (std::uint32_t bi = 0; bi < boxes_.size(); ++bi) {
            const Box& b = boxes_[bi];
            if (bi == li || (b.large && bi < li)) continue;  // large pairs once
            if (boxesTouch(a.lo, a.hi, b.lo, b.hi)) out.emplace_back(a.id, b.id);
        }
    }
}

}  // namespace pel
