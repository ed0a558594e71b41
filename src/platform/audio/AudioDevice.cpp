#include "platform/audio/AudioDevice.h"

namespace pel {

void AudioDevice::playOnce(std::string_view clip, std::string_view source) {
    played_.push_back({std::string(clip), std::string(source)});
    while (played_.size() > kMaxPlays) played_.pop_front();
    play(clip);
}

}  // namespace pel
