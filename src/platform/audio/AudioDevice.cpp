/*
 * Requests first update the kept state (played_, music_ or paused_) and then go to a virtual hook;
 * the music and pause hooks are called only on a change.
 */
#include "platform/audio/AudioDevice.h"

namespace pel {

void AudioDevice::playOnce(std::string_view clip, std::string_view source) {
    played_.push_back({std::string(clip), std::string(source)});
    while (played_.size() > kMaxPlays) played_.pop_front();
    play(clip);
}

void AudioDevice::playMusic(std::string_view clip, std::string_view source) {
    if (clip.empty()) {
        stopMusic();
        return;
    }
    if (music_.clip == clip) {
        music_.source = std::string(source);
        return;
    }
    music_ = {std::string(clip), std::string(source)};
    loopMusic(clip);
}

void AudioDevice::stopMusic() {
    if (music_.clip.empty()) return;
    music_ = {};
    loopMusic({});
}

void AudioDevice::setPaused(bool paused) {
    // Pauses do not nest: after two setPaused(true) calls, one setPaused(false) resumes.
    if (paused == paused_) return;
    paused_ = paused;
    pauseOutput(paused);
}

}  // namespace pel
