#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Key.h"
#include "platform/math/Math.h"

namespace pel {

class Input;

// What the shell must act on after a round of events; input itself goes straight to Input.
struct WindowEvents {
    bool closeRequested = false;
    bool minimised = false;
    bool restored = false;
    bool resized = false;
    bool screenshotKey = false;  // F12
    bool statsKey = false;       // F3
};

// The SDL window with its GL context: portrait by default, resizable, high-DPI aware. Translates
// mouse, wheel and keys into the platform Input; a press the interface takes (offerTap answers
// true) never reaches the game. Points given out are drawable pixels from the bottom left, as
// the interface and the touches count them.
class SdlWindow {
public:
    struct Options {
        int width = 540;  // window points
        int height = 960;
        std::string title = "Pelmora";
        bool vsync = true;
    };

    // The window, or nothing with the reason when no display (or no GL 3.3 context) is to be had.
    static std::unique_ptr<SdlWindow> open(const Options& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    using TapOffer = std::function<bool(Vec2 pixels)>;
    void pollEvents(Input& input, const TapOffer& offerTap, WindowEvents& out);

    Vec2 drawableSize() const;  // pixels
    void present();
    // False when the driver refused a swap interval: the shell then limits the frame rate itself.
    bool vsync() const { return vsync_; }
    void setTitle(const std::string& title);
    const std::string& glDescription() const { return glDescription_; }

    // The game's key for an SDL key code, if it has one.
    static std::optional<Key> keyFor(int sdlKeycode);

private:
    SdlWindow() = default;
    Vec2 toPixels(int x, int y) const;

    struct Handles;
    std::unique_ptr<Handles> h_;
    bool vsync_ = false;
    bool pressTaken_ = false;  // the held press went to the interface
    bool pressHeld_ = false;
    std::string glDescription_;
};

}  // namespace pel
