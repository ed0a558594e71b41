#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/audio/AudioMixer.h"
#include "platform/audio/AudioDevice.h"

namespace pel {

class Log;

// The game's clips through SDL audio. Every clip under <root>/sounds/*.wav is read and converted
// to the device's format when the device opens, so playing one costs a lock and a push, and the
// audio thread only adds samples. A clip is named as the scene names it: "sounds/gold_add".
class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;

    // The open device, or nothing with the reason: no audio driver, no device, or the driver
    // named in SDL_AUDIODRIVER missing. A server or CI has no sound device; that is normal.
    static std::unique_ptr<SdlAudioDevice> open(const std::vector<std::filesystem::path>& roots, Log& log,
                                                std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::size_t clipCount() const { return clips_.size(); }
    // The samples of a clip as the mixer plays them (mono floats at kSampleRate); null if not read.
    const std::vector<float>* clip(const std::string& name) const {
        const auto found = clips_.find(name);
        return found == clips_.end() ? nullptr : &found->second;
    }
    // Requests that found their clip and reached the mixer, since the device opened.
    std::uint64_t voicesStarted() const { return voicesStarted_; }
    const std::string& driverName() const { return driver_; }
    // Samples the audio thread has handed to the device, since it opened: shows that it runs.
    std::uint64_t samplesMixed() const { return samplesMixed_.load(std::memory_order_relaxed); }

protected:
    void play(std::string_view clip) override;
    void loopMusic(std::string_view clip) override;
    void pauseOutput(bool paused) override;

private:
    SdlAudioDevice(Log& log) : log_(log) {}
    static void fill(void* self, std::uint8_t* stream, int bytes);
    const std::vector<float>* found(std::string_view clip);  // logs a missing clip once

    Log& log_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 is none
    std::string driver_;
    std::unordered_map<std::string, std::vector<float>> clips_;  // fixed once open: the mixer points into it
    std::set<std::string, std::less<>> missingTold_;             // clips asked for and not found, logged once
    AudioMixer mixer_{kSampleRate};                              // behind the device lock
    std::uint64_t voicesStarted_ = 0;
    std::atomic<std::uint64_t> samplesMixed_{0};  // written by the audio thread, read by any
};

// The window game's sound: the SDL device, or after one log line saying why not, a silent one.
std::unique_ptr<AudioDevice> openAudioOrSilent(const std::vector<std::filesystem::path>& roots, Log& log);

}  // namespace pel
