#pragma once
#include <string>

namespace pel {

// What the device says about itself, for the reports. The shell hands in the real one; the
// default describes an unknown device so that nothing in a test depends on the machine.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual std::string deviceName() const { return "unknown"; }
    virtual std::string deviceType() const { return "Unknown"; }
    virtual std::string deviceModel() const { return "unknown"; }
    virtual std::string systemLanguage() const { return "Unknown"; }
    // The local date in the culture's short form, a space, the local time in its long form.
    virtual std::string localDateTime() const { return "01/01/2000 00:00:00"; }
};

}  // namespace pel
