#include "backend/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {

float perSample(float seconds, int sampleRate) { return 1.f / std::max(1.f, seconds * static_cast<float>(sampleRate)); }

}  // namespace

AudioMixer::AudioMixer(int sampleRate)
    : fadeStep_(perSample(kMusicFadeSeconds, sampleRate)),
      duckDownStep_(perSample(kDuckDownSeconds, sampleRate) * (1.f - kDuckGain)),
      duckUpStep_(perSample(kDuckUpSeconds, sampleRate) * (1.f - kDuckGain)),
      pauseStep_(perSample(kPauseFadeSeconds, sampleRate)) {}

void AudioMixer::start(const std::vector<float>& clip) {
    if (clip.empty()) return;
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({&clip, 0});
}

void AudioMixer::startMusic(const std::vector<float>& clip) {
    if (clip.empty()) {
        stopMusic();
        return;
    }
    if (music_.clip == &clip) return;
    // Coming back to the clip that is fading out picks it up where it is, without a restart.
    if (outgoing_.clip == &clip) {
        std::swap(music_, outgoing_);
        return;
    }
    stopMusic();
    music_ = MusicVoice{&clip, 0, 0.f};
}

void AudioMixer::stopMusic() {
    if (!music_.clip) return;
    // A third clip in a quick row: the oldest, already fading, is cut.
    outgoing_ = music_;
    music_ = MusicVoice{};
}

std::size_t AudioMixer::musicPlaying() const { return (music_.clip ? 1u : 0u) + (outgoing_.clip ? 1u : 0u); }

float AudioMixer::approach(float gain, float target, float step) {
    // Within rounding of the target counts as there, so a fade of n steps ends after n samples.
    if (std::abs(target - gain) <= step * 1.001f) return target;
    return gain < target ? gain + step : gain - step;
}

void AudioMixer::mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.f);
    if (paused_ && pauseGain_ <= 0.f) return;  // held: nothing advances
    // Ducked for as long as the longest effect still has samples.
    std::size_t effectLeft = 0;
    for (Voice& v : voices_) {
        const std::size_t n = std::min(count, v.clip->size() - v.at);
        const float* from = v.clip->data() + v.at;
        for (std::size_t i = 0; i < n; ++i) out[i] += from[i];
        v.at += n;
        effectLeft = std::max(effectLeft, n);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->size(); });

    const auto musicSample = [](MusicVoice& m) {
        const float s = (*m.clip)[m.at];
        if (++m.at >= m.clip->size()) m.at = 0;
        return s;
    };
    for (std::size_t i = 0; i < count; ++i) {
        pauseGain_ = approach(pauseGain_, paused_ ? 0.f : 1.f, pauseStep_);
        duck_ = i < effectLeft ? approach(duck_, kDuckGain, duckDownStep_) : approach(duck_, 1.f, duckUpStep_);
        float m = 0.f;
        if (music_.clip) {
            music_.fade = approach(music_.fade, 1.f, fadeStep_);
            m += musicSample(music_) * music_.fade;
        }
        if (outgoing_.clip) {
            outgoing_.fade = approach(outgoing_.fade, 0.f, fadeStep_);
            m += musicSample(outgoing_) * outgoing_.fade;
            if (outgoing_.fade <= 0.f) outgoing_ = MusicVoice{};
        }
        out[i] = std::clamp((out[i] + m * duck_) * pauseGain_, -1.f, 1.f);
        if (paused_ && pauseGain_ <= 0.f) {
            std::fill(out + i + 1, out + count, 0.f);
            break;
        }
    }
}

}  // namespace pel
