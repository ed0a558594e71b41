#include "platform/base/SmallPool.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace pel::smallpool {

namespace {

// The address sanitizer build goes straight to the heap, so it still sees every use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kMaxBytes / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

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
    const std::size_t block = (cls + 1) * kGrain;
    auto* chunk = static_cast<unsigned char*>(std::malloc(kChunkBytes));
    if (!chunk) throw std::bad_alloc();
    keepChunk(chunk);
    const std::size_t count = kChunkBytes / block;
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
        b->next = head;
        head = b;
    }
    return head;
}

}  // namespace

void* allocate(std::size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kMaxBytes) return ::operator new(bytes ? bytes : 1);
    const std::size_t cls = classOf(bytes);
    FreeBlock* b = heads[cls];
    if (!b) b = refill(cls);
    heads[cls] = b->next;
    // Freed blocks come back scattered; fetch the next one of this class ahead of its use.
    if (b->next) __builtin_prefetch(b->next, 1);
    inUse += static_cast<long long>((cls + 1) * kGrain);
    return b;
}

void deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kPooled || bytes == 0 || bytes > kMaxBytes) {
        ::operator delete(p);
        return;
    }
    const std::size_t cls = classOf(bytes);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = heads[cls];
    heads[cls] = b;
    inUse -= static_cast<long long>((cls + 1) * kGrain);
}

long long bytesInUse() noexcept { return inUse; }

}  // namespace pel::smallpool
