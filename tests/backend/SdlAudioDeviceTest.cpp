#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/audio/SdlAudioDevice.h"
#include "platform/base/Log.h"
#include "TempDir.h"

namespace pel {
namespace {

const std::filesystem::path kAssets = PELMORA_ASSET_DIR;

// Samples in a 16-bit mono WAV as the build writes it (a 44-byte header, then the data).
std::size_t wavSamples(const std::filesystem::path& file) { return (std::filesystem::file_size(file) - 44) / 2; }

TEST(SdlAudioDevice, OpensOnTheDummyDriverWithEveryBuiltClipAndPlaysOverlappingRequests) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A second root with a clip the first lacks and a file that is no WAV.
    test::TempDir extra;
    std::filesystem::create_directories(extra / "sounds");
    std::ofstream(extra / "sounds" / "broken.wav") << "not a wave";
    Log log;
    std::string why;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open({kAssets, extra.path()}, log, &why);
    ASSERT_TRUE(device) << why;
    EXPECT_EQ(device->driverName(), "dummy");
    EXPECT_EQ(device->clipCount(), 10u);

    // The build's clips are 16-bit at 22050 Hz: twice as many float samples at the device's rate,
    // every one within the mixer's range and not all silent.
    for (const char* name : {"gold_add", "button_click", "fireworks"}) {
        SCOPED_TRACE(name);
        const std::vector<float>* clip = device->clip(std::string("sounds/") + name);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(static_cast<double>(clip->size()),
                    2.0 * static_cast<double>(wavSamples(kAssets / "sounds" / (std::string(name) + ".wav"))), 4.0);
        float peak = 0.f;
        for (float s : *clip) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.f);
    }

    device->playOnce("sounds/gold_add", "GameSound2");
    device->playOnce("sounds/ball_bomb", "GameSound");
    device->playOnce("sounds/gold_add", "GameSound2");
    EXPECT_EQ(device->voicesStarted(), 3u);
    EXPECT_EQ(device->played().size(), 3u);

    // A clip nobody made is asked for twice: recorded both times, told once, never mixed.
    device->playOnce("sounds/nothing_here", "GameSound2");
    device->playOnce("sounds/nothing_here", "GameSound2");
    EXPECT_EQ(device->voicesStarted(), 3u);
    EXPECT_EQ(device->played().size(), 5u);
    int warnings = 0;
    for (const LogLine& line : log.lines()) {
        if (line.level != LogLevel::Warn) continue;
        ++warnings;
        const bool known = line.text.find("broken.wav") != std::string::npos ||
                           line.text == "sound: no clip sounds/nothing_here; it plays nothing";
        EXPECT_TRUE(known) << line.text;
    }
    EXPECT_EQ(warnings, 2);
}

// The music clips are made at 11025 Hz and loop: converted to the device's rate they still last
// their eight seconds, and going from the last sample back to the first is no larger a step than
// the clip takes anywhere else, so the loop does not click. Music and pausing reach the device.
TEST(SdlAudioDevice, TheMusicLoopsStaySeamlessAtTheDeviceRate) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log log;
    std::string why;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open({kAssets}, log, &why);
    ASSERT_TRUE(device) << why;
    for (const char* name : {"sounds/background1", "sounds/background2"}) {
        SCOPED_TRACE(name);
        const std::vector<float>* clip = device->clip(name);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(static_cast<double>(clip->size()), 8.0 * SdlAudioDevice::kSampleRate, 8.0);
        float step = 0.f;
        for (std::size_t i = 1; i < clip->size(); ++i) step = std::max(step, std::abs((*clip)[i] - (*clip)[i - 1]));
        EXPECT_LE(std::abs(clip->front() - clip->back()), step);
    }
    device->playMusic("sounds/background2", "BackgroundSound2");
    device->setPaused(true);
    EXPECT_EQ(device->music().clip, "sounds/background2");
    EXPECT_TRUE(device->paused());
    device->stopMusic();
    EXPECT_EQ(device->music().clip, "");
}

TEST(SdlAudioDevice, AMissingDriverLeavesTheGameSilentAfterOneLine) {
    ::setenv("SDL_AUDIODRIVER", "pelmora_no_such_driver", 1);
    Log log;
    std::unique_ptr<AudioDevice> device = openAudioOrSilent({kAssets}, log);
    ASSERT_TRUE(device);
    EXPECT_EQ(dynamic_cast<SdlAudioDevice*>(device.get()), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warn);
    const std::string& text = log.lines()[0].text;
    EXPECT_EQ(text.rfind("sound: no audio driver: ", 0), 0u) << text;
    EXPECT_NE(text.find("pelmora_no_such_driver"), std::string::npos) << text;
    EXPECT_NE(text.find("; the game runs silent"), std::string::npos) << text;
    // The requests are still kept for whoever looks.
    device->playOnce("sounds/gold_add", "GameSound2");
    EXPECT_EQ(device->played().size(), 1u);
}

}  // namespace
}  // namespace pel
