/*
 * Opens an SDL window with a GL context and turns SDL's event queue into calls on Input plus a few
 * flags for the caller. open() is the one way in: it starts the video subsystem, then makes the
 * window and the context, and a failure at any step yields null. After that, pollEvents() drains
 * the queue and present() shows the drawn frame. Pointer positions pass through toPixels(), while
 * the pressHeld_ and pressTaken_ flags carry one press from button down to button up, even across
 * several polls.
 */
#include "backend/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/base/Input.h"

namespace pel {

struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Teardown runs in reverse order of creation: the context goes before its window, and the
    // video subsystem last. The null checks let a half-finished open() use the same path.
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string* error) {
    // The SDL error text is copied here, before returning from open() destroys the handles, whose
    // own SDL calls could change it.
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
    // Made only once the video subsystem is up, as its destructor quits that subsystem. From here
    // on, each early return cleans up through it.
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
    // SDL reads the GL attributes when it creates the window and the context, so all of them must
    // be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->h_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->h_->window) return fail("cannot open a window");
    w->h_->context = SDL_GL_CreateContext(w->h_->window);
    if (!w->h_->context) return fail("no OpenGL 3.3 context");
    SDL_GL_MakeCurrent(w->h_->window, w->h_->context);
    // Swap interval and GL strings both need the current context set just above. vsync_ ends up
    // true only if it was asked for and SDL accepted it.
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may return null, which std::string must not be given, so "?" stands in.
    w->glDescription_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    return w;
}

// Defined here because Handles is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
SdlWindow::~SdlWindow() = default;

Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(h_->window, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// Scales window points to drawable pixels and flips y, as SDL counts from the top. With a 540x960
// window and a 1080x1920 drawable, (100, 200) becomes (200, 1520). A zero window size falls back
// to scale 1 instead of dividing by zero.
Vec2 SdlWindow::toPixels(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(h_->window, &ww, &wh);
    const Vec2 d = drawableSize();
    const float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? d.y / static_cast<float>(wh) : 1.f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(wh - y) * sy);
}

void SdlWindow::present() { SDL_GL_SwapWindow(h_->window); }

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(h_->window, title.c_str()); }

std::optional<Key> SdlWindow::keyFor(int code) {
    // The offset arithmetic relies on Key listing its letters, and likewise its digits,
    // consecutively and in order: SDLK_c is 2 past SDLK_a, so it gives Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
    switch (code) {
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range above.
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

// Flags in `out` are only ever set here, never cleared, so the caller has to pass a fresh or reset
// struct to see just this round's events.
void SdlWindow::pollEvents(Input& input, const TapOffer& offerTap, WindowEvents& out) {
    SDL_Event e;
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
            default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) out.screenshotKey = true;
            if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) out.statsKey = true;
            // Auto-repeat is dropped, so holding a key gives a single pressKey() until its
            // release.
            if (auto key = keyFor(e.key.keysym.sym); key && !e.key.repeat) input.pressKey(*key);
            break;
        case SDL_KEYUP:
            if (auto key = keyFor(e.key.keysym.sym)) input.releaseKey(*key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !pressHeld_) {
                const Vec2 at = toPixels(e.button.x, e.button.y);
                pressHeld_ = true;
                // The interface sees the press first; only an untaken press becomes the touch.
                pressTaken_ = offerTap && offerTap(at);
                if (!pressTaken_) input.setMouse(at, true);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is ignored, so Input gets no stray touch end.
            if (e.button.button == SDL_BUTTON_LEFT && pressHeld_) {
                const Vec2 at = toPixels(e.button.x, e.button.y);
                if (!pressTaken_) input.setMouse(at, false);
                pressHeld_ = pressTaken_ = false;
            }
            break;
        case SDL_MOUSEMOTION:
            if (pressHeld_ && !pressTaken_) input.setMouse(toPixels(e.motion.x, e.motion.y), true);
            break;
        case SDL_MOUSEWHEEL: {
            const float dy = e.wheel.preciseY;
            // SDL reports flipped ("natural") scrolling with the sign reversed; negating it gives
            // Input one direction for both settings.
            input.addWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy);
            break;
        }
        default: break;
        }
    }
}

}  // namespace pel
