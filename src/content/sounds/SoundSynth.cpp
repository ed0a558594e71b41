#include "content/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pel::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A small fixed noise source so the clips come out identical on every machine.
class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x9e3779b97f4a7c15ull;
};

// Samples of `seconds` from f(t), limited to [-1, 1], at 0.8 of full scale to leave headroom
// for clips that overlap.
std::vector<std::int16_t> render(double seconds, const std::function<double(double)>& f) {
    const auto count = static_cast<std::size_t>(seconds * kSampleRate);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A few milliseconds of fade at both ends, so no clip starts or stops with a click.
        const double edge = std::min({1.0, t / 0.004, (seconds - t) / 0.004});
        const double v = std::clamp(f(t) * edge, -1.0, 1.0);
        out[i] = static_cast<std::int16_t>(std::lround(v * 0.8 * 32767.0));
    }
    return out;
}

double tone(double hz, double t) { return std::sin(kTwoPi * hz * t); }
double decay(double t, double perSecond) { return std::exp(-perSecond * t); }

}  // namespace

std::vector<Clip> allClips() {
    std::vector<Clip> clips;
    clips.push_back({"button_click", render(0.05, [](double t) { return tone(1400.0, t) * decay(t, 90.0); })});
    clips.push_back({"gold_add", render(0.22, [](double t) {
                         const double hz = t < 0.07 ? 1320.0 : 1760.0;
                         return 0.7 * tone(hz, t) * decay(t < 0.07 ? t : t - 0.07, 18.0);
                     })});
    clips.push_back({"gold_no", render(0.28, [](double t) {
                         const double hz = 220.0 - 120.0 * t;
                         return 0.5 * (tone(hz, t) > 0.0 ? 1.0 : -1.0) * decay(t, 8.0);
                     })});
    // A sweep rising from 300 Hz at 3000 Hz per second: the phase is the integral of the frequency.
    clips.push_back(
        {"ball_start", render(0.2, [](double t) { return 0.6 * std::sin(kTwoPi * (300.0 * t + 1500.0 * t * t)); })});
    clips.push_back({"ball_passed", render(0.14, [](double t) {
                         return 0.6 * (tone(660.0, t) + 0.3 * tone(1320.0, t)) * decay(t, 30.0);
                     })});
    clips.push_back({"ball_destroy", render(0.22, [noise = Noise()](double t) mutable {
                         return 0.6 * noise.next() * decay(t, 20.0);
                     })});
    clips.push_back({"ball_bomb", render(0.6, [noise = Noise()](double t) mutable {
                         return (0.6 * tone(55.0 + 40.0 * decay(t, 6.0), t) + 0.5 * noise.next()) * decay(t, 6.0);
                     })});
    clips.push_back({"fireworks", render(1.3, [noise = Noise()](double t) mutable {
                         // A whistle up, then three bursts of crackle.
                         double v = t < 0.35 ? 0.3 * tone(900.0 + 2400.0 * t, t) : 0.0;
                         for (double at : {0.35, 0.6, 0.85})
                             if (t >= at) v += 0.5 * noise.next() * decay(t - at, 9.0);
                         return v;
                     })});
    // Soft loops of chords for the background sources, which the game holds but does not start.
    const auto pad = [](double root) {
        return [root](double t) {
            const double swell = 0.5 - 0.5 * std::cos(kTwoPi * t / 4.0);
            return 0.25 * swell * (tone(root, t) + tone(root * 1.25, t) + tone(root * 1.5, t));
        };
    };
    clips.push_back({"background1", render(4.0, pad(220.0))});
    clips.push_back({"background2", render(4.0, pad(196.0))});
    return clips;
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);  // bytes per second
    u16(2);                // bytes per frame
    u16(16);               // bits per sample
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace pel::synth
