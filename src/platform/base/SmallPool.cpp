#include "platform/base/SmallPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/base/Checks.h"

namespace pel::smallpool {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kMaxBytes / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;
static_assert(kGrain % kAlign == 0, "blocks would lose the alignment malloc gives the chunk");

// A free block holds the link to the next one; checked builds also stamp it, so a block freed
// twice, or written to while free, is caught when it comes round.
struct FreeBlock {
    FreeBlock* next;
#if PEL_CHECKS
    std::uintptr_t stamp;
#endif
};
static_assert(sizeof(FreeBlock) <= kGrain);

#if PEL_CHECKS
std::uintptr_t freeStamp(const FreeBlock* b) { return reinterpret_cast<std::uintptr_t>(b) ^ 0x9e3779b97f4a7c15u; }
#endif

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }
std::size_t blockBytes(std::size_t cls) { return (cls + 1) * kGrain; }

void pushFree(FreeBlock*& head, FreeBlock* b) {
    b->next = head;
#if PEL_CHECKS
    b->stamp = freeStamp(b);
#endif
    head = b;
}

// Chunks stay reachable from here for the life of the process (leak checkers see them as held).
void keepChunk(void* chunk) {
    static std::mutex guard;
    static auto* chunks = new std::vector<void*>();
    std::lock_guard lock(guard);
    chunks->push_back(chunk);
}

thread_local FreeBlock* heads[kClasses] = {};
thread_local long long inUse = 0;

FreeBlock* refill(std::size_t cls) {
    const std::size_t block = blockBytes(cls);
    auto* chunk = static_cast<unsigned char*>(std::malloc(kChunkBytes));
    if (!chunk) throw std::bad_alloc();
    keepChunk(chunk);
    const std::size_t count = kChunkBytes / block;
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) pushFree(head, reinterpret_cast<FreeBlock*>(chunk + i * block));
    checks::poison(chunk, kChunkBytes);
    return head;
}

}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kMaxBytes) return ::operator new(bytes ? bytes : 1);
    const std::size_t cls = classOf(bytes);
    const std::size_t block = blockBytes(cls);
    FreeBlock* b = heads[cls];
    if (!b) b = refill(cls);
    checks::unpoison(b, sizeof(FreeBlock));
#if PEL_CHECKS
    PEL_ASSERT(b->stamp == freeStamp(b), "a free pooled block was written to");
#endif
    heads[cls] = b->next;
    // Freed blocks come back scattered; fetch the next one of this class ahead of its use.
    if (b->next) __builtin_prefetch(b->next, 1);
#if PEL_CHECKS
    b->stamp = 0;
#endif
    // Only the bytes asked for: the rest of the size class stays poisoned, so an overrun shows.
    checks::poison(b, block);
    checks::unpoison(b, bytes);
    inUse += static_cast<long long>(block);
    return b;
}

void deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0 || bytes > kMaxBytes) {
        ::operator delete(p);
        return;
    }
    const std::size_t cls = classOf(bytes);
    const std::size_t block = blockBytes(cls);
    auto* b = static_cast<FreeBlock*>(p);
#if PEL_ASAN
    // A block in use has at least its first byte open; a free one is poisoned whole.
    PEL_ASSERT(!checks::isPoisoned(b), "a pooled block freed twice, or not taken from the pool");
#elif PEL_CHECKS
    PEL_ASSERT(b->stamp != freeStamp(b), "a pooled block freed twice");
#endif
    checks::unpoison(b, block);
    pushFree(heads[cls], b);
    checks::poison(b, block);
    inUse -= static_cast<long long>(block);
}

long long bytesInUse() noexcept { return inUse; }

}  // namespace pel::smallpool
