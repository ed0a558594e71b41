#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

class Log;

// Asks the device to open a link (a store page) outside the game. Every request is kept, so tests
// and the driver can see what the game asked for whatever the platform then does with it.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    void openLink(std::string_view url) {
        requested_.emplace_back(url);
        open(url);
    }
    const std::vector<std::string>& requested() const { return requested_; }

protected:
    virtual void open(std::string_view url) = 0;

private:
    std::vector<std::string> requested_;
};

// Desktop and headless: there is no store app to hand the link to, so it is only logged.
class LoggingLinkOpener : public LinkOpener {
public:
    explicit LoggingLinkOpener(Log& log) : log_(log) {}

protected:
    void open(std::string_view url) override;

private:
    Log& log_;
};

}  // namespace pel
