#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pel::synth {

constexpr int kSampleRate = 22050;

// One clip the build makes: its file name under sounds/ (without ".wav") and its samples.
struct Clip {
    std::string name;
    std::vector<std::int16_t> samples;  // mono at kSampleRate
};

// Every clip the game assigns, synthesised from fixed recipes: the same build gives the same bytes.
std::vector<Clip> allClips();
// A RIFF/WAVE file of 16-bit mono PCM at kSampleRate.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples);

}  // namespace pel::synth
