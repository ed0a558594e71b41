/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into calls on the
 * platform Input and flags for the caller. Real events and those made by the push functions go
 * through the same queue, so pollEvents() treats them alike. Mouse and fingers are tracked apart:
 * pressHeld_ and pressTaken_ follow the left button, FingerTable the touches. The interface is
 * offered a press first, and one it takes stays hidden from the game. Points are handed on in
 * drawable pixels from the bottom left.
 */
#include "backend/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace pel {

// Owns the SDL resources. The context goes before the window it was made for, and the video
// subsystem last. The object is built only after SDL_InitSubSystem has succeeded, so the quit here
// matches exactly one init, also when open() gives up halfway.
struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string* error) {
    // Copies SDL_GetError() into the text before the half-built window is torn down on return, so
    // the teardown cannot overwrite the reason.
    const auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return nullptr;
    };
    if (!(options.width > 0 && options.height > 0 && options.width <= 16384 && options.height <= 16384)) {
        if (error) *error = "window size out of range";
        return nullptr;
    }
    // The game pauses itself when minimised; SDL must not also stop the screensaver or eat touches.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->h_ = std::make_unique<Handles>();

#if defined(PELMORA_GLES)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // The GL attributes must be set before SDL_CreateWindow, which picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->h_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->h_->window) return fail("cannot open a window");
    w->h_->context = SDL_GL_CreateContext(w->h_->window);
    if (!w->h_->context) return fail("no OpenGL 3.3 context");
    SDL_GL_MakeCurrent(w->h_->window, w->h_->context);
    // vsync_ is true only when it was both asked for and accepted, since a driver may refuse it.
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glDescription_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    return w;
}

SdlWindow::~SdlWindow() = default;

Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(h_->window, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// Mouse events use window units, which can be coarser than pixels on a high-density screen. In an
// 800 by 600 window with a 1600 by 1200 drawable, (100, 50) becomes (200, 1100): both axes are
// doubled and y is counted from the bottom.
Vec2 SdlWindow::toPixels(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(h_->window, &ww, &wh);
    const Vec2 d = drawableSize();
    const float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? d.y / static_cast<float>(wh) : 1.f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(wh - y) * sy);
}

// Fingers come as fractions of the window, so only the drawable size is needed: (0.25, 0.25) on
// 800 by 600 gives (200, 450). A value that is not finite counts as 0 before the clamp, because
// NaN would pass through it.
Vec2 FingerTable::toPixels(float normalisedX, float normalisedY, Vec2 drawable) {
    // Some drivers report a finger dragged off the window a little outside 0..1.
    const float x = std::clamp(std::isfinite(normalisedX) ? normalisedX : 0.f, 0.f, 1.f);
    const float y = std::clamp(std::isfinite(normalisedY) ? normalisedY : 0.f, 0.f, 1.f);
    return Vec2(x * drawable.x, (1.f - y) * drawable.y);
}

void FingerTable::down(std::int64_t id, Vec2 pixels, bool takenByInterface) {
    up(id);  // a repeated down of one finger must not count it twice
    fingers_.push_back({id, pixels, takenByInterface});
}

void FingerTable::move(std::int64_t id, Vec2 pixels) {
    for (Finger& f : fingers_)
        if (f.id == id) f.pixels = pixels;
}

void FingerTable::up(std::int64_t id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

// Leaves out the fingers the interface took. They stay in the table until they lift, so that the
// next finger is not seen as a lone first one.
std::vector<Vec2> FingerTable::positions() const {
    std::vector<Vec2> out;
    out.reserve(fingers_.size());
    for (const Finger& f : fingers_)
        if (!f.taken) out.push_back(f.pixels);
    return out;
}

std::string SdlWindow::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "?";
}

void SdlWindow::present() { SDL_GL_SwapWindow(h_->window); }

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(h_->window, title.c_str()); }

// SDL gives letter keys their lower-case code whether or not Shift is held, so one range covers
// them. The keypad has 1 to 9 in a run with 0 after the 9, which is why its 0 has a case of its
// own. Keypad digits and Enter give the same Key as the main ones.
std::optional<Key> SdlWindow::keyFor(int code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
    switch (code) {
    case SDLK_KP_0: return Key::Digit0;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    default: return std::nullopt;
    }
}

// The reverse of keyFor() for made-up events; it gives the main key's code, never the keypad's.
// The first test relies on the letters being the first values of Key, with A at 0: C is 2 and
// gives SDLK_a + 2, which is SDLK_c.
int SdlWindow::keycodeFor(Key key) {
    const int k = static_cast<int>(key);
    if (key <= Key::Z) return SDLK_a + k;
    if (key >= Key::Digit0 && key <= Key::Digit9) return SDLK_0 + (k - static_cast<int>(Key::Digit0));
    switch (key) {
    case Key::UpArrow: return SDLK_UP;
    case Key::DownArrow: return SDLK_DOWN;
    case Key::LeftArrow: return SDLK_LEFT;
    case Key::RightArrow: return SDLK_RIGHT;
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Space: return SDLK_SPACE;
    case Key::Enter: return SDLK_RETURN;
    default: return SDLK_UNKNOWN;
    }
}

// The zeroed event leaves repeat at 0, so pollEvents() takes it as a fresh press and not as
// auto-repeat. Nothing reaches Input until the next poll.
void SdlWindow::pushKey(Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(h_->window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = keycodeFor(key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

// Takes window units from the top left, as SDL reports them. `which` stays 0 and so differs from
// SDL_TOUCH_MOUSEID, and the event counts as a real mouse.
void SdlWindow::pushButton(Vec2 point, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(h_->window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(std::lround(point.x));
    e.button.y = static_cast<int>(std::lround(point.y));
    mouseAt_ = point;
    SDL_PushEvent(&e);
}

void SdlWindow::pushMove(Vec2 point) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(h_->window);
    e.motion.state = pressHeld_ ? SDL_BUTTON_LMASK : 0;
    e.motion.x = static_cast<int>(std::lround(point.x));
    e.motion.y = static_cast<int>(std::lround(point.y));
    // The relative motion is measured from the last point pushed: from (10, 10) to (25, 4) gives
    // 15 and -6.
    e.motion.xrel = static_cast<int>(std::lround(point.x - mouseAt_.x));
    e.motion.yrel = static_cast<int>(std::lround(point.y - mouseAt_.y));
    mouseAt_ = point;
    SDL_PushEvent(&e);
}

void SdlWindow::pushFinger(std::int64_t finger, Vec2 point, bool down) {
    int w = 0, h = 0;
    // Divides by the window size, not the drawable size, because `point` is in window units: (200,
    // 150) in an 800 by 600 window is sent as (0.25, 0.25).
    SDL_GetWindowSize(h_->window, &w, &h);
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;  // one made-up touch screen
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger);
    // Fingers come normalised to the window, 0..1 from the top left.
    e.tfinger.x = w > 0 ? point.x / static_cast<float>(w) : 0.f;
    e.tfinger.y = h > 0 ? point.y / static_cast<float>(h) : 0.f;
    e.tfinger.pressure = down ? 1.f : 0.f;
    SDL_PushEvent(&e);
}

// Empties SDL's queue in order. Mouse and key events reach Input as they are met; fingers only
// change the table, and Input gets the resulting set once at the end.
void SdlWindow::pollEvents(Input& input, const TapOffer& offerTap, WindowEvents& out) {
    SDL_Event e;
    bool fingersChanged = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: out.closeRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out.closeRequested = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: out.minimised = true; break;
            case SDL_WINDOWEVENT_RESTORED: out.restored = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: out.resized = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: out.focused = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: out.focused = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
            // keyFor() does not know F12 and F3, so they raise a flag for the caller and do not
            // reach Input.
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) out.screenshotKey = true;
            if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) out.statsKey = true;
            if (auto key = keyFor(e.key.keysym.sym); key && !e.key.repeat) input.pressKey(*key);
            break;
        case SDL_KEYUP:
            if (auto key = keyFor(e.key.keysym.sym)) input.releaseKey(*key);
            break;
        // A finger also arrives as a mouse SDL made up for it; the finger alone counts.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT && !pressHeld_) {
                const Vec2 at = toPixels(e.button.x, e.button.y);
                pressHeld_ = true;
                // The interface sees the press first; only an untaken press becomes the touch.
                pressTaken_ = offerTap && offerTap(at);
                if (!pressTaken_) input.setMouse(at, true);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Only a release that follows a recorded press counts, and one that ends a press the
            // interface took is not passed to Input.
            if (e.button.button == SDL_BUTTON_LEFT && pressHeld_) {
                const Vec2 at = toPixels(e.button.x, e.button.y);
                if (!pressTaken_) input.setMouse(at, false);
                pressHeld_ = pressTaken_ = false;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (pressHeld_ && !pressTaken_) input.setMouse(toPixels(e.motion.x, e.motion.y), true);
            break;
        case SDL_MOUSEWHEEL: {
            const float dy = e.wheel.preciseY;
            // A flipped wheel (natural scrolling) reports the opposite sign; turning it back gives
            // a step the same meaning on both settings.
            input.addWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy);
            break;
        }
        case SDL_FINGERDOWN: {
            const Vec2 at = FingerTable::toPixels(e.tfinger.x, e.tfinger.y, drawableSize());
            // Only a lone first finger is a tap on the interface; a second one joins a pinch.
            const bool taken = fingers_.empty() && !pressHeld_ && offerTap && offerTap(at);
            fingers_.down(static_cast<std::int64_t>(e.tfinger.fingerId), at, taken);
            fingersChanged = true;
            break;
        }
        case SDL_FINGERMOTION:
            fingers_.move(static_cast<std::int64_t>(e.tfinger.fingerId),
                          FingerTable::toPixels(e.tfinger.x, e.tfinger.y, drawableSize()));
            fingersChanged = true;
            break;
        case SDL_FINGERUP:
            fingers_.up(static_cast<std::int64_t>(e.tfinger.fingerId));
            fingersChanged = true;
            break;
        default: break;
        }
    }
    // Skipped while the mouse button is held, so that the finger set does not cut into its press.
    if (fingersChanged && !pressHeld_) {
        input.setFingers(fingers_.positions());
    }
}

}  // namespace pel
