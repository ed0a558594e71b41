#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace pel {

class Input;

// What the shell must act on after a round of events; input itself goes straight to Input.
struct WindowEvents {
    bool closeRequested = false;
    bool minimised = false;
    bool restored = false;
    bool resized = false;
    std::optional<bool> focused;  // the latest change of keyboard focus this round
    bool screenshotKey = false;   // F12
    bool statsKey = false;        // F3
};

// The fingers on the screen in the order they came down, in drawable pixels from the bottom
// left: what Input::setTouches takes. A finger the interface took is kept apart, so it never
// reaches the game.
class FingerTable {
public:
    // SDL reports a finger at 0..1 of the window from the top left.
    static Vec2 toPixels(float normalisedX, float normalisedY, Vec2 drawable);

    void down(std::int64_t id, Vec2 pixels, bool takenByInterface);
    void move(std::int64_t id, Vec2 pixels);
    void up(std::int64_t id);
    bool empty() const { return fingers_.empty(); }
    // The fingers the game sees.
    std::vector<Vec2> positions() const;

private:
    struct Finger {
        std::int64_t id;
        Vec2 pixels;
        bool taken;
    };
    std::vector<Finger> fingers_;
};

// The SDL window with its GL context: portrait by default, resizable, high-DPI aware. Translates
// mouse, wheel, keys and fingers into the platform Input; a press the interface takes (offerTap
// answers true) never reaches the game: a mouse press, or the first finger to come down. Points given out are drawable
// pixels from the bottom left, as the interface and the touches count them.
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
    // SDL's name for the video driver in use: "x11", "wayland", "offscreen" ...
    std::string videoDriver() const;

    // The game's key for an SDL key code, if it has one, and back.
    static std::optional<Key> keyFor(int sdlKeycode);
    static int keycodeFor(Key key);

    // Events put on SDL's own queue, as the system would: the next pollEvents translates them
    // like a player's. Points are window points from the top left.
    void pushKey(Key key, bool down);
    void pushButton(Vec2 point, bool down);
    void pushMove(Vec2 point);
    void pushFinger(std::int64_t finger, Vec2 point, bool down);

private:
    SdlWindow() = default;
    Vec2 toPixels(int x, int y) const;

    struct Handles;
    std::unique_ptr<Handles> h_;
    bool vsync_ = false;
    bool pressTaken_ = false;  // the held press went to the interface
    bool pressHeld_ = false;
    Vec2 mouseAt_{0.f};  // window points, for the motion a pushed move reports
    FingerTable fingers_;
    std::string glDescription_;
};

}  // namespace pel
