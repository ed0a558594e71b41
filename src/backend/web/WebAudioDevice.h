#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace pel {

class Log;

// Clips through Web Audio: the WAV files the build made are decoded once into buffers, and each
// play starts a buffer source. Browsers start an audio context only after a gesture, so clips
// asked for before the first tap or key are not heard.
class WebAudioDevice : public AudioDevice {
public:
    // `roots` are searched for sounds/<clip>.wav.
    WebAudioDevice(std::vector<std::filesystem::path> roots, Log& log);
    // Call from a gesture's handler: the browser lets the context start there only.
    static void unlock();

protected:
    void play(std::string_view clip) override;

private:
    std::vector<std::filesystem::path> roots_;
    Log& log_;
    bool decodedAll_ = false;
};

}  // namespace pel
