#pragma once
#include <cstddef>
#include <vector>

namespace pel {

// Adds the clips that are playing into one mono float stream. Plain C++ so the sum can be tested
// without a sound device; the SDL device calls mix() from its audio thread while holding the
// device lock, and every other call under the same lock. Clips are owned elsewhere and must outlive
// the voices that read them (the device keeps every clip until it closes).
//
// Besides the effects, one music clip loops under them: it fades in and out when started, switched
// or stopped, dips while any effect plays (ducking) and comes back slowly after. Pausing fades
// everything out and then holds every voice where it was, so a resume goes on from there.
class AudioMixer {
public:
    // Enough for every effect of a busy frame; past it the oldest voice gives way, since the
    // newest sound is the one the player just caused.
    static constexpr std::size_t kMaxVoices = 16;
    static constexpr float kMusicFadeSeconds = 0.6f;  // in, out, and across a switch
    static constexpr float kDuckGain = 0.35f;         // music level while an effect plays
    static constexpr float kDuckDownSeconds = 0.08f;  // quick, so the effect's attack is clear
    static constexpr float kDuckUpSeconds = 0.6f;
    static constexpr float kPauseFadeSeconds = 0.05f;

    explicit AudioMixer(int sampleRate = 44100);

    void start(const std::vector<float>& clip);
    // Loops `clip` as the music; the one playing fades out meanwhile. The clip already playing
    // keeps its place; an empty clip stops the music.
    void startMusic(const std::vector<float>& clip);
    void stopMusic();
    void setPaused(bool paused) { paused_ = paused; }
    // Writes `count` samples: the sum of every playing voice, limited to [-1, 1]; silence when none
    // plays or once paused. Effect voices that reach their end are dropped.
    void mix(float* out, std::size_t count);
    std::size_t playing() const { return voices_.size(); }
    // The music voices still heard: the current one and one fading out.
    std::size_t musicPlaying() const;

private:
    struct Voice {
        const std::vector<float>* clip;
        std::size_t at;  // next sample
    };
    struct MusicVoice {
        const std::vector<float>* clip = nullptr;  // none: the slot is free
        std::size_t at = 0;
        float fade = 0.f;  // 0..1
    };
    // Moves `gain` toward `target` by at most `step`.
    static float approach(float gain, float target, float step);

    std::vector<Voice> voices_;
    MusicVoice music_;     // fading in or playing
    MusicVoice outgoing_;  // fading out
    float duck_ = 1.f;
    float pauseGain_ = 1.f;
    bool paused_ = false;
    float fadeStep_, duckDownStep_, duckUpStep_, pauseStep_;  // per sample
};

}  // namespace pel
