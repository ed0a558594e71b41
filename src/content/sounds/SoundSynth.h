#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pel::synth {

constexpr int kSampleRate = 22050;
// The music has nothing above a few kHz, so half the rate keeps the loops small (a browser build
// loads every clip before the game starts).
constexpr int kMusicSampleRate = 11025;
constexpr double kMusicLoopSeconds = 8.0;
constexpr double kMusicPeak = 0.3;  // of full scale: the effects stay on top

// One clip the build makes: its file name under sounds/ (without ".wav") and its samples.
struct Clip {
    std::string name;
    std::vector<std::int16_t> samples;  // mono at sampleRate
    int sampleRate = kSampleRate;
};

// Every clip the game assigns, synthesised from fixed recipes: the same build gives the same bytes.
// The two background clips are loops: their last sample leads into their first.
std::vector<Clip> allClips();
// A RIFF/WAVE file of 16-bit mono PCM.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate = kSampleRate);

}  // namespace pel::synth
