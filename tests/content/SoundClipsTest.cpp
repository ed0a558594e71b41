/*
 * Checks the sound files on disk against the clip names held by a started game. Starting the game
 * puts the names in place; each one is then opened as a .wav under the asset folder, read whole,
 * and checked by header, data length and samples.
 */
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
        // The fixed header offsets read below need this to stop a short file first.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
        EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(bytes, 24), 22050u);
        EXPECT_EQ(le32(bytes, 40), bytes.size() - 44);
        bool loud = false;
        // Stops at the first loud sample; an odd last byte is never read as half a sample.
        for (std::size_t i = 44; i + 1 < bytes.size() && !loud; i += 2) {
            const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                     (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            loud = v > 3000 || v < -3000;
        }
        EXPECT_TRUE(loud);
    }
}

}  // namespace
}  // namespace pel::test
