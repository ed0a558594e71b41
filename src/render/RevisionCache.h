#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/base/Checks.h"

namespace pel {

// Copies on the GPU (or their stand-ins) of textures and meshes, found by the revision of what
// they copy, never by its address. An entry not used for a while is dropped, so a level change
// does not keep the previous level's pieces.
template <class Entry>
class RevisionCache {
public:
    // The entry of `revision`, value-initialised when first asked (`fresh` then says so: upload
    // it); marks it used this frame.
    Entry& use(std::uint64_t revision, bool& fresh) {
        PEL_ASSERT(revision != 0, "revisions start at one");
        auto [at, inserted] = slots_.try_emplace(revision);
        fresh = inserted;
        at->second.lastFrame = frame_;
        return at->second.entry;
    }
    bool holds(std::uint64_t revision) const { return slots_.count(revision) != 0; }
    std::size_t size() const { return slots_.size(); }

    void nextFrame() { ++frame_; }
    // Calls `release` on, and forgets, every entry not used in the last `frames` frames.
    template <class Release>
    void dropUnused(std::uint64_t frames, Release release) {
        for (auto it = slots_.begin(); it != slots_.end();) {
            if (frame_ - it->second.lastFrame > frames) {
                release(it->second.entry);
                it = slots_.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <class Release>
    void clear(Release release) {
        for (auto& [_, slot] : slots_) release(slot.entry);
        slots_.clear();
    }

private:
    struct Slot {
        Entry entry{};
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, Slot> slots_;
    std::uint64_t frame_ = 0;
};

// A texture or mesh not drawn for this many frames gives its GPU memory back.
constexpr std::uint64_t kEvictAfterFrames = 600;
// How often the caches look for such entries.
constexpr std::uint64_t kEvictEveryFrames = 120;

}  // namespace pel
