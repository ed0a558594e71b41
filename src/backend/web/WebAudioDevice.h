#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace pel {

class Log;

// Clips through Web Audio: the WAV files the build made are decoded once into buffers, and each
// play starts a buffer source. Browsers start an audio context only after a gesture, so clips
// asked for before the first tap or key are not heard; the music asked for then starts with it.
// The music loops under its own gain, fading in and out over 0.6 s, ducked to 0.35 while an effect
// plays; a pause suspends the context, which holds every voice where it is.
class WebAudioDevice : public AudioDevice {
public:
    // `roots` are searched for sounds/<clip>.wav.
    WebAudioDevice(std::vector<std::filesystem::path> roots, Log& log);
    ~WebAudioDevice() override;
    // Call from a gesture's handler: the browser lets the context start there only.
    static void unlock();

protected:
    void play(std::string_view clip) override;
    void loopMusic(std::string_view clip) override;
    void pauseOutput(bool paused) override;

private:
    // Decodes every clip once the context runs (the first gesture).
    void decodeAll();

    static WebAudioDevice* live_;  // the game's device, for the gesture handler
    std::vector<std::filesystem::path> roots_;
    Log& log_;
    bool decodedAll_ = false;
};

}  // namespace pel
