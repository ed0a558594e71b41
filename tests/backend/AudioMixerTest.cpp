#include <gtest/gtest.h>

#include <vector>

#include "backend/audio/AudioMixer.h"

namespace pel {
namespace {

std::vector<float> mixed(AudioMixer& mixer, std::size_t count) {
    std::vector<float> out(count, 99.f);  // stale data the mixer must overwrite
    mixer.mix(out.data(), out.size());
    return out;
}

TEST(AudioMixer, OverlappingClipsAddUpAndEachEndsOnItsOwn) {
    const std::vector<float> longer{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    const std::vector<float> shorter{0.25f, -0.5f};
    AudioMixer mixer;
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.f, 0.f}));
    mixer.start(longer);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.1f, 0.2f}));
    // Started while the first plays: it begins at its own first sample, not the first clip's place.
    mixer.start(shorter);
    EXPECT_EQ(mixer.playing(), 2u);
    const std::vector<float> out = mixed(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.3f + 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.4f - 0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_EQ(out[3], 0.f);
    EXPECT_EQ(mixer.playing(), 0u);
    // The same clip twice plays twice, the copies overlapping.
    mixer.start(shorter);
    mixer.start(shorter);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.5f, -1.f}));
}

TEST(AudioMixer, LoudSumsAreLimitedAndTheOldestVoiceGivesWayWhenFull) {
    const std::vector<float> loud{0.9f, -0.9f};
    const std::vector<float> marker{0.01f, 0.01f, 0.01f};
    AudioMixer mixer;
    mixer.start(loud);
    mixer.start(loud);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{1.f, -1.f}));

    const std::vector<float> quiet(3, 0.f);
    mixer.start(marker);
    for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i) mixer.start(quiet);
    EXPECT_EQ(mixer.playing(), AudioMixer::kMaxVoices);
    EXPECT_EQ(mixed(mixer, 1), std::vector<float>{0.f});  // the marker was the oldest
    const std::vector<float> empty;
    mixer.start(empty);  // nothing to play: no voice
    EXPECT_EQ(mixer.playing(), AudioMixer::kMaxVoices);
}

}  // namespace
}  // namespace pel
