#pragma once
#include <bitset>
#include <optional>
#include <vector>

#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Math.h"

namespace pel {

// What the player is doing this frame: keys, touches, the primary pointer, the wheel and a
// floating thumb stick. Back-ends, the headless driver and tests feed it through the inject
// calls; the game only reads. The main loop calls endFrame() after the game's update, so what is
// injected between two endFrame() calls is what the next frame sees.
class Input {
public:
    static constexpr float kDefaultStickRadiusPixels = 150.f;
    static constexpr float kDefaultStickDeadZone = 0.1f;  // fraction of the radius

    // Keys. A press and a release within one frame show as both down and up that frame.
    bool getKey(Key key) const;      // held
    bool getKeyDown(Key key) const;  // went down this frame
    bool getKeyUp(Key key) const;    // went up this frame

    // Touches, including those that ended this frame (reported once with phase Ended).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // The primary pointer (mouse, or the finger the back-end reports as the pointer).
    Vec2 pointerPosition() const { return pointerPosition_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }    // this frame
    bool pointerReleased() const { return pointerReleased_; }  // this frame

    // Wheel movement this frame, summed over all events.
    float wheelDelta() const { return wheelDelta_; }

    // The thumb stick: unit-length at most, (0,0) when idle or inside the dead zone. Its centre is
    // placed where a touch begins or the pointer is pressed, and it follows that finger until it
    // lifts. An injected direction (setStick) takes precedence until clearStick().
    Vec2 stickDirection() const;
    bool stickHeld() const { return stickSource_ != StickSource::None; }
    // A direction given by setStick rather than by a finger.
    bool stickInjected() const { return stickOverride_.has_value(); }
    Vec2 stickCentre() const { return stickCentre_; }  // pixels; meaningful while stickHeld()
    // Values that are not positive and finite are ignored.
    void setStickRadius(float pixels);
    float stickRadius() const { return stickRadiusPixels_; }
    // Clamped to 0..1; NaN is ignored.
    void setStickDeadZone(float fractionOfRadius);
    float stickDeadZone() const { return stickDeadZone_; }

    // Injection.
    void pressKey(Key key);    // down this frame unless already held, and held from now
    void releaseKey(Key key);  // up this frame if it was held
    // The fingers now on the screen. Phases come from the previous frame's touches by index: a new
    // index Began, the same position Stationary, another position Moved, and an index no longer
    // given Ended for one frame. Calling it again within a frame replaces the earlier call.
    void setTouches(const std::vector<Vec2>& positions);
    void setPointer(Vec2 position, bool down);
    // A touch screen's fingers: every finger is a touch (two pinch the camera) and the first is
    // also the pointer, set first so the stick anchors to it as it does to the mouse; the pointer
    // is let go with the last finger.
    void setFingers(const std::vector<Vec2>& positions);
    // Desktop: the mouse is the pointer, and a held left button is also touch 0.
    void setMouse(Vec2 position, bool leftDown);
    void addWheel(float delta);
    // Overrides the floating stick (clamped to length 1, no dead zone) until clearStick().
    void setStick(Vec2 direction);
    void clearStick();

    // Clears what lasts one frame: down and up flags, pointer press and release, the wheel and
    // ended touches; the remaining touches become Stationary.
    void endFrame();

private:
    enum class StickSource { None, Touch, Pointer };

    static bool validKey(Key key) { return static_cast<int>(key) < kKeyCount; }
    void updateStickFromTouches();

    std::bitset<kKeyCount> held_;
    std::bitset<kKeyCount> down_;
    std::bitset<kKeyCount> up_;

    std::vector<Touch> touches_;
    std::vector<Touch> previousTouches_;  // live touches at the last endFrame()
    int nextTouchId_ = 0;

    Vec2 pointerPosition_{0.f};
    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;

    float wheelDelta_ = 0.f;

    StickSource stickSource_ = StickSource::None;
    int stickTouchId_ = 0;
    Vec2 stickCentre_{0.f};
    float stickRadiusPixels_ = kDefaultStickRadiusPixels;
    float stickDeadZone_ = kDefaultStickDeadZone;
    std::optional<Vec2> stickOverride_;
};

}  // namespace pel
