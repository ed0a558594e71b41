// The audio thread against the game's: clips started while SDL's thread mixes the voices already
// queued, and the device closed in the middle of it. Meant to run under ThreadSanitizer too (the
// tsan preset), where an access to the mixer outside the device lock is reported as a race.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backend/audio/SdlAudioDevice.h"
#include "platform/base/Log.h"

namespace pel {
namespace {

const std::filesystem::path kAssets = PELMORA_ASSET_DIR;
// A bound for a device that never calls back, not a measure of speed.
constexpr auto kPatience = std::chrono::seconds(20);

TEST(AudioThread, ClipsStartWhileTheThreadMixesAndTheDeviceClosesWithVoicesQueued) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* clips[] = {"sounds/gold_add", "sounds/button_click", "sounds/fireworks", "sounds/ball_bomb"};
    // Opened and closed a few times: each close meets a thread in the middle of a mix.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Log log;
        std::string why;
        std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open({kAssets}, log, &why);
        ASSERT_TRUE(device) << why;
        std::uint64_t asked = 0;
        const std::uint64_t mixedAtOpen = device->samplesMixed();
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        // More voices than the mixer holds, started in bursts while the thread has mixed a few
        // buffers of them, so starting and mixing overlap and the oldest voices give way.
        while (device->samplesMixed() < mixedAtOpen + 4 * 1024 && std::chrono::steady_clock::now() < giveUp) {
            for (int i = 0; i < 6; ++i) {
                device->playOnce(clips[(asked + static_cast<std::uint64_t>(round)) % std::size(clips)], "GameSound");
                ++asked;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(device->samplesMixed(), mixedAtOpen + 4 * 1024) << "the audio thread never mixed";
        // A last burst just before the close: those voices are still queued when it comes.
        for (int i = 0; i < 20; ++i, ++asked) device->playOnce(clips[i % std::size(clips)], "GameSound2");
        EXPECT_EQ(device->voicesStarted(), asked);
        device.reset();
    }
}

}  // namespace
}  // namespace pel
