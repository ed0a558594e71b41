#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace pel {

// One clip the game asked to play once, on which source.
struct AudioPlay {
    std::string clip;    // resource path without extension, e.g. "sounds/gold_add"
    std::string source;  // the name of the audio source's node
};

// Plays short clips once, overlapping what already plays. Every request is kept (the newest
// kMaxPlays), so tests and the driver see what the game asked for whatever the device then does.
// Music is one clip looping under the effects, kept as the device's state for the same reason;
// pausing holds everything until resumed.
class AudioDevice {
public:
    static constexpr std::size_t kMaxPlays = 512;

    virtual ~AudioDevice() = default;

    void playOnce(std::string_view clip, std::string_view source);
    const std::deque<AudioPlay>& played() const { return played_; }
    // The clip already looping goes on where it is; another one takes over from it.
    void playMusic(std::string_view clip, std::string_view source);
    void stopMusic();
    const AudioPlay& music() const { return music_; }  // clip empty while no music plays
    void setPaused(bool paused);
    bool paused() const { return paused_; }

protected:
    virtual void play(std::string_view clip) = 0;
    // Empty: stop. Only called when the music changes.
    virtual void loopMusic(std::string_view) {}
    virtual void pauseOutput(bool) {}

private:
    std::deque<AudioPlay> played_;
    AudioPlay music_;
    bool paused_ = false;
};

// Headless, tests, and a machine without a sound device: nothing is heard.
class SilentAudioDevice : public AudioDevice {
protected:
    void play(std::string_view) override {}
};

}  // namespace pel
