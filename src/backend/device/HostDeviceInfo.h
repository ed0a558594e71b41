#pragma once
#include "platform/net/DeviceInfo.h"

namespace pel {

// The machine the game runs on: host name, "Desktop", the processor kind, the language of LANG,
// and the local clock.
class HostDeviceInfo : public DeviceInfo {
public:
    std::string deviceName() const override;
    std::string deviceType() const override { return "Desktop"; }
    std::string deviceModel() const override;
    std::string systemLanguage() const override;
    std::string localDateTime() const override;
};

}  // namespace pel
