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

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One note of a loop: when it starts, how long it sounds (its release included), and its voice.
struct Note {
    double onset;   // seconds into the loop
    double length;  // seconds
    double hz;
    double gain;
    bool pad;  // a slow swell; else a soft pluck
};

// The voices end at exactly 0 after `length`, so a note cut there does not click.
double voice(const Note& n, double t) {
    const double release = std::clamp((n.length - t) / (n.pad ? 0.8 : 0.12), 0.0, 1.0);
    if (n.pad) {
        const double swell = std::min(1.0, t / 0.6);
        // Two slightly detuned partials beat slowly, which keeps a held chord alive.
        return n.gain * swell * release * (tone(n.hz, t) + 0.6 * tone(n.hz * 1.004, t) + 0.15 * tone(n.hz * 2.0, t));
    }
    const double attack = std::min(1.0, t / 0.012);
    return n.gain * attack * release * decay(t, 2.5) * (tone(n.hz, t) + 0.25 * decay(t, 6.0) * tone(n.hz * 2.0, t));
}

// The loop as one period of an endless repeat: a note still sounding at the end wraps round to the
// start, so the last sample leads into the first as any two neighbours do. Scaled to kMusicPeak.
std::vector<std::int16_t> renderLoop(const std::vector<Note>& notes) {
    const auto count = static_cast<std::size_t>(kMusicLoopSeconds * kMusicSampleRate);
    std::vector<double> mix(count, 0.0);
    for (const Note& n : notes) {
        for (std::size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kMusicSampleRate - n.onset;
            if (t < 0.0) t += kMusicLoopSeconds;
            if (t < n.length) mix[i] += voice(n, t);
        }
    }
    double peak = 0.0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? kMusicPeak / peak : 0.0;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale * 32767.0));
    return out;
}

// Four chords of two seconds each: a held pad, a bass note, and an arpeggio walking the chord
// `pattern` (indexes into the chord, one every `step` seconds).
std::vector<Note> chordLoop(const std::vector<std::vector<int>>& chords, const std::vector<int>& pattern, double step,
                            int arpeggioOctave, double arpeggioGain) {
    std::vector<Note> notes;
    const double bar = kMusicLoopSeconds / static_cast<double>(chords.size());
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const std::vector<int>& chord = chords[c];
        const double start = bar * static_cast<double>(c);
        for (int key : chord) notes.push_back({start, bar + 0.8, midiHz(key), 0.07, true});
        notes.push_back({start, bar, midiHz(chord.front() - 12), 0.12, true});
        const int steps = static_cast<int>(std::lround(bar / step));
        for (int k = 0; k < steps; ++k) {
            const int at = pattern[static_cast<std::size_t>(k) % pattern.size()];
            const int key = chord[static_cast<std::size_t>(at) % chord.size()] + 12 * arpeggioOctave;
            notes.push_back({start + step * k, 1.4, midiHz(key), arpeggioGain, false});
        }
    }
    return notes;
}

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
    // The music. Waiting (the level end): a slow music-box line over a falling progression,
    // Fmaj7 Em7 Dm7 Cmaj7. Play: a livelier arpeggio over Cmaj7 Am7 Fmaj7 G6, two octaves up.
    clips.push_back({"background1",
                     renderLoop(chordLoop({{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 52, 55, 59}},
                                          {0, 2, 3, 1}, 0.5, 1, 0.16)),
                     kMusicSampleRate});
    clips.push_back({"background2",
                     renderLoop(chordLoop({{48, 52, 55, 59}, {45, 48, 52, 55}, {41, 45, 48, 52}, {43, 47, 50, 52}},
                                          {0, 1, 2, 3, 2, 1, 3, 2}, 0.25, 1, 0.12)),
                     kMusicSampleRate});
    return clips;
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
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
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    u16(2);                // bytes per frame
    u16(16);               // bits per sample
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace pel::synth
