#include "backend/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/base/Log.h"

namespace pel {

namespace {

// One WAV file as mono floats at the device's rate, or empty with the reason. The resampler
// would treat the clip's ends as silence beyond, which puts a click into a loop's seam; it is
// given the clip with its own end before it and its own start after it instead, and those are cut
// off again. A clip that does not loop starts and ends quiet, so they make no difference there.
std::vector<float> readClip(const std::filesystem::path& file, std::string* error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) {
        *error = SDL_GetError();
        return {};
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, SdlAudioDevice::kSampleRate) <
        0) {
        *error = SDL_GetError();
        SDL_FreeWAV(data);
        return {};
    }
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * std::max<std::size_t>(spec.channels, 1);
    const std::size_t frames = length / frameBytes;
    const std::size_t pad = std::min<std::size_t>(frames, 256);
    const std::size_t body = frames * frameBytes, padBytes = pad * frameBytes;
    const std::size_t inBytes = body + 2 * padBytes;
    // The conversion works in place and may need several times the input's size on the way.
    std::vector<Uint8> work(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), data + body - padBytes, padBytes);
    std::memcpy(work.data() + padBytes, data, body);
    std::memcpy(work.data() + padBytes + body, data, padBytes);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        *error = SDL_GetError();
        return {};
    }
    const auto bytes = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    const std::size_t converted = bytes / sizeof(float);
    const double ratio = static_cast<double>(SdlAudioDevice::kSampleRate) / std::max(spec.freq, 1);
    const auto skip = std::min(converted, static_cast<std::size_t>(std::lround(static_cast<double>(pad) * ratio)));
    const auto keep =
        std::min(converted - skip, static_cast<std::size_t>(std::lround(static_cast<double>(frames) * ratio)));
    std::vector<float> samples(keep);
    std::memcpy(samples.data(), work.data() + skip * sizeof(float), keep * sizeof(float));
    if (samples.empty()) *error = "no samples";
    return samples;
}

// ALSA's library prints its own lines on stderr for every configuration step that fails (eight on
// a machine with no sound card) before SDL gets to say why; our one line says it all. Its error
// handler is set through the library SDL itself loads by this name, opened here first and kept
// open, so the setting holds for SDL's handle too. Without the library nothing needs silencing.
extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsaError);
        return true;
    }();
    (void)done;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(const std::vector<std::filesystem::path>& roots, Log& log,
                                                     std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return nullptr;
    };
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio driver");
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(log));
    d->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";

    // Read before the device opens: the audio thread then only ever sees a finished table.
    for (const std::filesystem::path& root : roots) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(root / "sounds", ec))
            if (entry.path().extension() == ".wav") files.push_back(entry.path());
        std::sort(files.begin(), files.end());  // the log reads the same on every run
        for (const std::filesystem::path& file : files) {
            const std::string name = "sounds/" + file.stem().string();
            if (d->clips_.contains(name)) continue;  // an earlier root has it
            std::string why;
            std::vector<float> samples = readClip(file, &why);
            if (samples.empty())
                log.warn("sound: cannot read " + file.string() + ": " + why);
            else
                d->clips_.emplace(name, std::move(samples));
        }
    }

    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;  // about 23 ms: short enough that a tap and its click feel as one
    want.callback = &SdlAudioDevice::fill;
    want.userdata = d.get();
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer's format holds.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (d->device_ == 0) {
        const std::string why = std::string("no sound device: ") + SDL_GetError();
        d.reset();  // quits the subsystem, which may overwrite SDL's error text
        if (error) *error = why;
        return nullptr;
    }
    SDL_PauseAudioDevice(d->device_, 0);
    log.info("sound: " + std::to_string(d->clips_.size()) + " clips on the " + d->driver_ + " audio driver");
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
    d->mixer_.mix(reinterpret_cast<float*>(stream), count);
    d->samplesMixed_.fetch_add(count, std::memory_order_relaxed);
}

const std::vector<float>* SdlAudioDevice::found(std::string_view clip) {
    const auto at = clips_.find(std::string(clip));
    if (at != clips_.end()) return &at->second;
    if (missingTold_.insert(std::string(clip)).second)
        log_.warn("sound: no clip " + std::string(clip) + "; it plays nothing");
    return nullptr;
}

void SdlAudioDevice::play(std::string_view clip) {
    const std::vector<float>* samples = found(clip);
    if (!samples) return;
    SDL_LockAudioDevice(device_);
    mixer_.start(*samples);
    SDL_UnlockAudioDevice(device_);
    ++voicesStarted_;
}

void SdlAudioDevice::loopMusic(std::string_view clip) {
    const std::vector<float>* samples = clip.empty() ? nullptr : found(clip);
    SDL_LockAudioDevice(device_);
    if (samples)
        mixer_.startMusic(*samples);
    else
        mixer_.stopMusic();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::pauseOutput(bool paused) {
    // The mixer fades out and holds rather than the device stopping mid-sample, which clicks.
    SDL_LockAudioDevice(device_);
    mixer_.setPaused(paused);
    SDL_UnlockAudioDevice(device_);
}

std::unique_ptr<AudioDevice> openAudioOrSilent(const std::vector<std::filesystem::path>& roots, Log& log) {
    std::string why;
    if (std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open(roots, log, &why)) return device;
    log.warn("sound: " + why + "; the game runs silent");
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace pel
