/*
 * Turns browser events on one canvas into calls on the platform Input. The html5 callbacks only
 * queue an Event with CSS coordinates; pollEvents() later works through the queue, converts points
 * to drawable pixels and offers presses to the interface before the game sees them. Visibility is
 * the exception and is passed on at once. open() creates the WebGL 2 context, fits the canvas and
 * registers the callbacks with a raw pointer to the object, and the destructor unregisters them.
 */
#include "backend/web/WebCanvas.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/input/Key.h"

namespace pel {

namespace {

// Maps the browser's key name to a platform Key. Capitals are lowered first, so a letter typed
// with Shift gives the same Key, and its release matches the press even if Shift was let go in
// between. The offsets need the letters and the digits to lie in unbroken runs in Key: 'C' becomes
// 'c', offset 2 from Key::A.
std::optional<Key> keyFor(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
        if (c == ' ') return Key::Space;
        return std::nullopt;
    }
    if (name == "ArrowUp") return Key::UpArrow;
    if (name == "ArrowDown") return Key::DownArrow;
    if (name == "ArrowLeft") return Key::LeftArrow;
    if (name == "ArrowRight") return Key::RightArrow;
    if (name == "Escape") return Key::Escape;
    if (name == "Enter") return Key::Enter;
    return std::nullopt;
}

WebCanvas* self(void* user) { return static_cast<WebCanvas*>(user); }

// A phone game wants the whole screen: asked once, from inside the first finger's lift (browsers
// grant full screen only within a gesture). A browser that refuses (iOS Safari on a canvas, a
// desktop) leaves the page as it is, and a player who leaves full screen is not asked again.
EM_JS(void, pel_request_fullscreen, (), {
    var d = document.documentElement;
    if (document.fullscreenElement || !d.requestFullscreen) return;
    try {
        var asked = d.requestFullscreen({ navigationUI: "hide" });
        // A refusal can arrive later as a rejected promise, which the try block would not catch.
        if (asked && asked.catch) asked.catch(function() {});
    } catch (e) {
    }
});

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    using K = WebCanvas::Event::Kind;
    // A cancelled touch falls into the last case with a lifted one, so no finger stays down after
    // the browser takes the touch away.
    const K kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? K::FingerDown
                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? K::FingerMove
                                                        : K::FingerUp;
    const int count = std::clamp(e->numTouches, 0, 32);
    for (int i = 0; i < count; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list can hold fingers that did not move or lift; only those this event is about are
        // queued.
        if (!t.isChanged) continue;
        WebCanvas::Event ev{kind};
        ev.id = t.identifier;
        ev.css = Vec2(static_cast<float>(t.targetX), static_cast<float>(t.targetY));
        self(user)->queue(ev);
    }
    static bool askedForFullScreen = false;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND && !askedForFullScreen) {
        askedForFullScreen = true;
        pel_request_fullscreen();
    }
    return EM_TRUE;  // no page scroll or zoom, and no mouse made up from the finger
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    using K = WebCanvas::Event::Kind;
    // Only the left button counts. Moves are let through whatever the field says, since no button
    // changed with them.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const K kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? K::MouseDown : type == EMSCRIPTEN_EVENT_MOUSEUP ? K::MouseUp : K::MouseMove;
    WebCanvas::Event ev{kind};
    ev.css = Vec2(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    self(user)->queue(ev);
    return kind == K::MouseDown ? EM_TRUE : EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* user) {
    // One notch is a step, as the desktop counts it: about 100 pixels, or 3 lines. Down is negative.
    double steps = e->deltaY;
    // A deltaY of 250 pixels is 2.5 steps and is queued as -2.5; 3 lines are 1 step, queued as -1.
    // A delta in pages is left as it is, one page to a step.
    if (e->deltaMode == DOM_DELTA_PIXEL) steps /= 100.0;
    else if (e->deltaMode == DOM_DELTA_LINE) steps /= 3.0;
    if (!std::isfinite(steps)) return EM_TRUE;
    WebCanvas::Event ev{WebCanvas::Event::Kind::Wheel};
    ev.amount = static_cast<float>(std::clamp(-steps, -20.0, 20.0));
    self(user)->queue(ev);
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // Ctrl+R, Alt+Left and the like belong to the browser; a release always counts, so no key
    // stays held.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && (e->ctrlKey || e->metaKey || e->altKey)) return EM_FALSE;
    const std::optional<Key> key = keyFor(std::string_view(e->key, strnlen(e->key, sizeof e->key)));
    if (!key) return EM_FALSE;
    // A held key queues nothing new, but still returns true so that its repeats do not scroll the
    // page.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
    WebCanvas::Event ev{type == EMSCRIPTEN_EVENT_KEYDOWN ? WebCanvas::Event::Kind::KeyDown : WebCanvas::Event::Kind::KeyUp};
    ev.key = static_cast<int>(*key);
    self(user)->queue(ev);
    return EM_TRUE;  // the arrows and space would scroll the page
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    self(user)->shown(!e->hidden);
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::open(const std::string& selector, std::string* error) {
    std::unique_ptr<WebCanvas> c(new WebCanvas());
    c->selector_ = selector;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_FALSE;
    a.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &a);
    // Emscripten reports a failure as zero or a negative code. context_ is still 0 then, so the
    // destructor has no context to destroy.
    if (context <= 0) {
        if (error) *error = "this browser gives the canvas no WebGL 2 context (error " + std::to_string(context) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    c->context_ = static_cast<int>(context);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    c->glDescription_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    c->fitToPage();

    const char* target = selector.c_str();
    // The pointer stays good when the unique_ptr is returned, because the object itself does not
    // move.
    void* user = c.get();
    emscripten_set_touchstart_callback(target, user, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(target, user, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(target, user, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(target, user, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(target, user, EM_TRUE, onMouse);
    // Moves and the release on the whole document, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(target, user, EM_TRUE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(user, EM_TRUE, onVisibility);
    return c;
}

// The callbacks hold a raw pointer to this object, so each is unregistered here on the same target
// that open() used; one left behind would write into freed memory.
WebCanvas::~WebCanvas() {
    const char* target = selector_.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// Reads the canvas's CSS box anew and resizes the drawing buffer only when the pixel size differs,
// since setting a canvas's size clears it. A 390 by 844 box at ratio 3 gives 1170 by 2532.
bool WebCanvas::fitToPage() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    double ratio = emscripten_get_device_pixel_ratio();
    if (!std::isfinite(ratio) || ratio <= 0.0) ratio = 1.0;
    ratio = std::min(ratio, 4.0);
    // A canvas with no box, such as one not displayed, keeps its last size and reports no change.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1.0 || h < 1.0) return false;
    const int pw = std::clamp(static_cast<int>(std::lround(w * ratio)), 1, 8192);
    const int ph = std::clamp(static_cast<int>(std::lround(h * ratio)), 1, 8192);
    // Stored even when the pixel size turns out unchanged, because toPixels() divides by it.
    css_ = Vec2(static_cast<float>(w), static_cast<float>(h));
    const Vec2 drawable(static_cast<float>(pw), static_cast<float>(ph));
    if (drawable == drawable_) return false;
    emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
    drawable_ = drawable;
    return true;
}

// CSS points run down from the top left, game points up from the bottom left, so y is turned over.
// With a 400 by 300 box and an 800 by 600 buffer, (100, 50) becomes (200, 500). Points outside the
// box, as in a drag that has left the canvas, are held to its edge.
Vec2 WebCanvas::toPixels(Vec2 css) const {
    const float sx = css_.x > 0.f ? drawable_.x / css_.x : 1.f;
    const float sy = css_.y > 0.f ? drawable_.y / css_.y : 1.f;
    const float x = std::clamp(css.x, 0.f, css_.x), y = std::clamp(css.y, 0.f, css_.y);
    return Vec2(x * sx, (css_.y - y) * sy);
}

// Fits the canvas first, so that queued points are scaled by the present box, then replays the
// events in order. Mouse and key events reach Input one by one, while fingers are gathered and
// sent as one set at the end. The flags in `out` are only raised here, never reset.
void WebCanvas::pollEvents(Input& input, const TapOffer& offerTap, PageEvents& out) {
    // Resizes, rotations and a moved window to another screen all show here, whichever event said so.
    if (fitToPage()) out.resized = true;
    bool fingersChanged = false;
    using K = Event::Kind;
    for (const Event& e : events_) {
        switch (e.kind) {
        case K::FingerDown: {
            out.gesture = true;
            const Vec2 at = toPixels(e.css);
            // A repeated down with a known id replaces the old entry, so one finger is not counted
            // twice.
            std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.id; });
            // Only a lone first finger is a tap on the interface; a second one joins a pinch.
            const bool taken = fingers_.empty() && !pressHeld_ && offerTap && offerTap(at);
            // A taken finger stays in the list until it lifts: it is kept from the game, yet a
            // second finger still finds the list not empty and is not offered.
            fingers_.push_back({e.id, at, taken});
            fingersChanged = true;
            break;
        }
        case K::FingerMove:
            for (Finger& f : fingers_)
                if (f.id == e.id) f.pixels = toPixels(e.css);
            fingersChanged = true;
            break;
        case K::FingerUp:
            std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.id; });
            fingersChanged = true;
            break;
        case K::MouseDown:
            out.gesture = true;
            // pressTaken_ is decided once at the press and holds until the release, so a press the
            // interface took sends no move or release to the game.
            if (!pressHeld_) {
                const Vec2 at = toPixels(e.css);
                pressHeld_ = true;
                pressTaken_ = offerTap && offerTap(at);
                if (!pressTaken_) input.setMouse(at, true);
            }
            break;
        case K::MouseMove:
            if (pressHeld_ && !pressTaken_) input.setMouse(toPixels(e.css), true);
            break;
        case K::MouseUp:
            if (pressHeld_) {
                if (!pressTaken_) input.setMouse(toPixels(e.css), false);
                pressHeld_ = pressTaken_ = false;
            }
            break;
        case K::Wheel: input.addWheel(e.amount); break;
        case K::KeyDown:
            out.gesture = true;
            input.pressKey(static_cast<Key>(e.key));
            break;
        case K::KeyUp: input.releaseKey(static_cast<Key>(e.key)); break;
        }
    }
    events_.clear();
    // Finger positions are not sent while the mouse is held, so they cannot mix with its press. An
    // empty set is sent too, which is how the lift of the last finger reaches Input.
    if (fingersChanged && !pressHeld_) {
        std::vector<Vec2> touches;
        for (const Finger& f : fingers_)
            if (!f.taken) touches.push_back(f.pixels);
        input.setFingers(touches);
    }
}

}  // namespace pel
