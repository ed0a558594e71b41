#pragma once
#include <cstddef>
#include <new>

namespace pel {

// Size-classed free lists for the many small objects a large scene is made of (components, child and
// material lists). A large clone makes over a hundred thousand of them in one go, which the
// general heap serves several times slower (the clone and board benchmarks). Memory taken by the
// pool is kept for reuse by the thread that frees it and never handed back; blocks above kMaxBytes
// go to the heap. The sanitizer build runs the same pool with free blocks poisoned; debug builds
// also stop at a block freed twice.
namespace smallpool {

inline constexpr std::size_t kMaxBytes = 512;
// Every pooled block is aligned to this; a type that needs more must not come from the pool.
inline constexpr std::size_t kAlign = alignof(std::max_align_t);

void* allocate(std::size_t bytes);
// `bytes` is what was asked of allocate for this block.
void deallocate(void* p, std::size_t bytes) noexcept;
// Bytes this thread holds in pooled blocks (rounded to their size class), for memory figures.
long long bytesInUse() noexcept;

}  // namespace smallpool

// Standard allocator over the pool, for containers of scene data.
template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= smallpool::kAlign, "the small pool does not align this strictly");
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(smallpool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { smallpool::deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace pel
