#pragma once
#include <cstddef>

// Debug checks for the engine's home-made pools and containers, and the address sanitizer hooks
// that let it see into them. Both cost nothing in release: the pools exist for their speed.

#if defined(__SANITIZE_ADDRESS__)
#define PEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEL_ASAN 1
#endif
#endif
#ifndef PEL_ASAN
#define PEL_ASAN 0
#endif

#if PEL_ASAN
#include <sanitizer/asan_interface.h>
#endif

// On in debug builds and in the sanitizer build (which is optimised, so NDEBUG alone would turn
// them off exactly where they help most).
#if !defined(NDEBUG) || PEL_ASAN
#define PEL_CHECKS 1
#else
#define PEL_CHECKS 0
#endif

namespace pel::checks {

// Prints where and what failed, then aborts: a broken pool invariant is never survivable.
[[noreturn]] void fail(const char* expression, const char* message, const char* file, int line) noexcept;

// Marks memory the pools hold but nobody owns, so the sanitizer reports a read or write of it.
// The sanitizer works in 8-byte granules: a region should start on one.
inline void poison(const void* p, std::size_t bytes) noexcept {
#if PEL_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}
inline void unpoison(const void* p, std::size_t bytes) noexcept {
#if PEL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}
// Whether the byte at `p` is poisoned; always false without the sanitizer.
inline bool isPoisoned(const void* p) noexcept {
#if PEL_ASAN
    return __asan_address_is_poisoned(p) != 0;
#else
    (void)p;
    return false;
#endif
}

}  // namespace pel::checks

#if PEL_CHECKS
#define PEL_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::pel::checks::fail(#condition, message, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so a name used only here raises no warning.
#define PEL_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
