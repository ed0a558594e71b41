#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// At 1000 samples a second the fades are whole sample counts: 600 for the music, 80 down and
// 600 up for the duck, 50 for a pause.
constexpr int kRate = 1000;

std::vector<float> ramp(std::size_t n) {
    std::vector<float> clip(n);
    for (std::size_t i = 0; i < n; ++i) clip[i] = 0.001f * static_cast<float>(i + 1);
    return clip;
}

float largestStep(const std::vector<float>& out) {
    float step = 0.f;
    for (std::size_t i = 1; i < out.size(); ++i) step = std::max(step, std::abs(out[i] - out[i - 1]));
    return step;
}

TEST(AudioMixer, MusicFadesInThenLoopsSampleForSampleAndStartingItAgainKeepsItsPlace) {
    const std::vector<float> clip = ramp(250);
    AudioMixer mixer(kRate);
    mixer.startMusic(clip);
    const std::vector<float> in = mixed(mixer, 600);
    EXPECT_NEAR(in[0], clip[0] / 600.f, 1e-6f);
    EXPECT_NEAR(in[599], clip[599 % 250], 1e-6f);  // fully in at the end of the fade
    mixer.startMusic(clip);                         // the same clip: no restart, no second voice
    EXPECT_EQ(mixer.musicPlaying(), 1u);
    const std::vector<float> out = mixed(mixer, 600);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], clip[(600 + i) % 250]) << "sample " << i;
}

TEST(AudioMixer, EffectsDuckTheMusicSmoothlyAndItComesBackAfterTheLastEnds) {
    const std::vector<float> music(100, 0.5f);
    const std::vector<float> silentEffect(300, 0.f);  // only the music is heard
    AudioMixer mixer(kRate);
    mixer.startMusic(music);
    mixed(mixer, 600);
    mixer.start(silentEffect);
    const std::vector<float> under = mixed(mixer, 300);
    EXPECT_FLOAT_EQ(under[79], 0.5f * AudioMixer::kDuckGain);  // down in 80 samples
    EXPECT_FLOAT_EQ(under[299], 0.5f * AudioMixer::kDuckGain);
    const std::vector<float> after = mixed(mixer, 700);
    EXPECT_LT(after[300], 0.5f);  // still coming back
    EXPECT_FLOAT_EQ(after[650], 0.5f);
    // No step anywhere larger than a fade's share: no click.
    EXPECT_LT(largestStep(under), 0.5f * (1.f - AudioMixer::kDuckGain) / 70.f);
    EXPECT_LT(largestStep(after), 0.5f / 500.f);
}

TEST(AudioMixer, PausingFadesOutAndHoldsTheMusicWhereItWas) {
    const std::vector<float> clip = ramp(1000);
    AudioMixer mixer(kRate);
    mixer.startMusic(clip);
    mixed(mixer, 600);
    mixer.setPaused(true);
    const std::vector<float> fading = mixed(mixer, 100);
    EXPECT_GT(fading[0], 0.5f);
    EXPECT_EQ(fading[50], 0.f);
    EXPECT_EQ(fading[99], 0.f);
    EXPECT_EQ(mixed(mixer, 5000), std::vector<float>(5000, 0.f));
    mixer.start(clip);  // an effect asked for while paused waits too
    mixer.setPaused(false);
    const std::vector<float> back = mixed(mixer, 300);
    // Music and effect go on from where the pause held them (50 samples into the fade).
    EXPECT_FLOAT_EQ(back[200], clip[850] * AudioMixer::kDuckGain + clip[200]);
    EXPECT_LT(largestStep(fading), 0.7f / 45.f);
}

TEST(AudioMixer, SwitchingCrossfadesAndStoppingFadesOut) {
    const std::vector<float> first(100, 0.4f);
    const std::vector<float> second(100, -0.2f);
    AudioMixer mixer(kRate);
    mixer.startMusic(first);
    mixed(mixer, 600);
    mixer.startMusic(second);
    EXPECT_EQ(mixer.musicPlaying(), 2u);
    const std::vector<float> across = mixed(mixer, 600);
    EXPECT_NEAR(across[299], 0.4f * 0.5f - 0.2f * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(across[599], -0.2f);
    EXPECT_EQ(mixer.musicPlaying(), 1u);
    mixer.stopMusic();
    const std::vector<float> out = mixed(mixer, 700);
    EXPECT_NEAR(out[299], -0.1f, 1e-3f);
    EXPECT_EQ(out[650], 0.f);
    EXPECT_EQ(mixer.musicPlaying(), 0u);
    const std::vector<float> none;
    mixer.startMusic(first);
    mixer.startMusic(none);  // an empty clip stops it
    EXPECT_EQ(mixer.musicPlaying(), 1u);
    mixed(mixer, 600);
    EXPECT_EQ(mixer.musicPlaying(), 0u);
}

}  // namespace
}  // namespace pel
