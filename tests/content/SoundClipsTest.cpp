#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "GameFixture.h"
#include "services/ZbSound.h"

namespace pel::test {
namespace {

class SoundClipsTest : public GameFixture {};

// Builds the value from the highest byte down. The cast to unsigned keeps a byte of 0x80 or more
// from filling the upper bits with ones.
std::uint32_t le32(const std::vector<char>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Every clip the scene assigns was made by the build as 16-bit mono PCM WAV with some sound in it.
TEST_F(SoundClipsTest, EveryAssignedClipIsAPlayableWav) {
    startGame();
    const ZbSound& s = *mc().zbSound;
    for (const std::string* clip : {&s.background1, &s.background2, &s.goldAdd, &s.goldNo, &s.buttonClickClip,
                                    &s.ballStart, &s.ballPassed, &s.ballDestroy, &s.ballBomb, &s.fireworks}) {
        SCOPED_TRACE(*clip);
        std::ifstream in(std::filesystem::path(PELMORA_ASSET_DIR) / (*clip + ".wav"), std::ios::binary);
        ASSERT_TRUE(in);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
        EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
        // The music is made at half the effects' rate.
        EXPECT_EQ(le32(bytes, 24), clip == &s.background1 || clip == &s.background2 ? 11025u : 22050u);
        EXPECT_EQ(le32(bytes, 40), bytes.size() - 44);
        bool loud = false;
        for (std::size_t i = 44; i + 1 < bytes.size() && !loud; i += 2) {
            const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                     (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            loud = v > 3000 || v < -3000;
        }
        EXPECT_TRUE(loud);
    }
}

std::vector<double> wavSamples(const std::string& clip) {
    std::ifstream in(std::filesystem::path(PELMORA_ASSET_DIR) / (clip + ".wav"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> out;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)) /
                      32767.0);
    return out;
}

// The two music clips are calm eight-second loops, small enough to load up front: a steady level
// well under the effects' (every half second about as loud as the next, no silence), and a seam
// no larger a step than the clip takes anywhere else.
TEST(SoundClips, TheMusicIsTwoQuietSteadySeamlessLoops) {
    for (const char* clip : {"sounds/background1", "sounds/background2"}) {
        SCOPED_TRACE(clip);
        const std::vector<double> s = wavSamples(clip);
        ASSERT_EQ(s.size(), 8u * 11025u);  // 176 KB
        double peak = 0.0, step = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(s[i]));
            if (i > 0) step = std::max(step, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_NEAR(peak, 0.3, 0.01);
        EXPECT_LE(std::abs(s.back() - s.front()), step);
        double quietest = 1.0, loudest = 0.0;
        for (std::size_t from = 0; from + 5512 <= s.size(); from += 5512) {
            double sum = 0.0;
            for (std::size_t i = from; i < from + 5512; ++i) sum += s[i] * s[i];
            const double rms = std::sqrt(sum / 5512.0);
            quietest = std::min(quietest, rms);
            loudest = std::max(loudest, rms);
        }
        EXPECT_GT(quietest, 0.04);
        EXPECT_LT(loudest, 0.15);
        EXPECT_LT(loudest / quietest, 1.6);
    }
}

}  // namespace
}  // namespace pel::test
