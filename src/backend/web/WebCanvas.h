#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace pel {

class Input;

// What the page asks of the game after a round of events; input itself goes straight to Input.
struct PageEvents {
    bool resized = false;
    bool gesture = false;         // a tap, click or key: the moment a browser lets audio start
};

// The page's canvas with a WebGL 2 context (html5.h), sized to its CSS box times the device pixel
// ratio. Translates touches (every finger a touch), mouse, wheel and keys into the platform Input
// as the desktop window does: a press the interface takes (offerTap answers true) never reaches
// the game, and only a lone first finger is offered. Points are drawable pixels from the bottom left.
class WebCanvas {
public:
    using TapOffer = std::function<bool(Vec2 pixels)>;

    // Nothing, with the reason, when the page has no canvas or the browser no WebGL 2.
    static std::unique_ptr<WebCanvas> open(const std::string& selector, std::string* error);
    ~WebCanvas();

    Vec2 drawableSize() const { return drawable_; }
    Vec2 cssSize() const { return css_; }
    std::string glDescription() const { return glDescription_; }
    void pollEvents(Input& input, const TapOffer& offerTap, PageEvents& out);
    // Called at once when the page is hidden or shown again: a hidden tab gets no more frames, so
    // this cannot wait for the next poll.
    void setShownListener(std::function<void(bool shown)> listener) { shownListener_ = std::move(listener); }
    void shown(bool isShown) {
        if (shownListener_) shownListener_(isShown);
    }

    // Called by the html5 callbacks; public for them only.
    struct Event {
        enum class Kind { FingerDown, FingerMove, FingerUp, MouseDown, MouseMove, MouseUp, Wheel, KeyDown, KeyUp };
        Kind kind;
        std::int64_t id = 0;  // finger
        Vec2 css{0.f};        // CSS pixels from the canvas's top left
        float amount = 0.f;   // wheel steps
        int key = -1;         // platform Key
    };
    void queue(const Event& e) { events_.push_back(e); }

private:
    WebCanvas() = default;
    bool fitToPage();  // true when the drawable size changed
    Vec2 toPixels(Vec2 css) const;

    std::string selector_;
    int context_ = 0;
    Vec2 css_{0.f}, drawable_{0.f};
    std::string glDescription_;
    std::vector<Event> events_;
    std::function<void(bool)> shownListener_;
    struct Finger {
        std::int64_t id;
        Vec2 pixels;
        bool taken;
    };
    std::vector<Finger> fingers_;
    bool pressHeld_ = false, pressTaken_ = false;
};

}  // namespace pel
