#pragma once
#include <cstddef>
#include <vector>

namespace pel {

// Adds the clips that are playing into one mono float stream. Plain C++ so the sum can be tested
// without a sound device; the SDL device calls mix() from its audio thread while holding the
// device lock, and start() under the same lock. Clips are owned elsewhere and must outlive the
// voices that read them (the device keeps every clip until it closes).
class AudioMixer {
public:
    // Enough for every effect of a busy frame; past it the oldest voice gives way, since the
    // newest sound is the one the player just caused.
    static constexpr std::size_t kMaxVoices = 16;

    void start(const std::vector<float>& clip);
    // Writes `count` samples: the sum of every playing voice, limited to [-1, 1]; silence when none
    // plays. Voices that reach their end are dropped.
    void mix(float* out, std::size_t count);
    std::size_t playing() const { return voices_.size(); }

private:
    struct Voice {
        const std::vector<float>* clip;
        std::size_t at;  // next sample
    };
    std::vector<Voice> voices_;
};

}  // namespace pel
