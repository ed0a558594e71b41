#include "backend/audio/AudioMixer.h"

#include <algorithm>

namespace pel {

void AudioMixer::start(const std::vector<float>& clip) {
    if (clip.empty()) return;
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({&clip, 0});
}

void AudioMixer::mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.f);
    for (Voice& v : voices_) {
        const std::size_t n = std::min(count, v.clip->size() - v.at);
        const float* from = v.clip->data() + v.at;
        for (std::size_t i = 0; i < n; ++i) out[i] += from[i];
        v.at += n;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->size(); });
}

}  // namespace pel
