/*
 * Drives an Input object by hand, frame by frame, and checks what it reports for keys, touches,
 * the pointer, the wheel and the virtual stick. A test injects events, reads the state, then calls
 * endFrame(), which clears one-frame flags such as down and up and makes the current touches the
 * baseline for the next phases and deltas. Reads placed before endFrame() therefore see something
 * different from reads after it, so the order of calls is part of each test. The stick tests share
 * a fixture that begins with a finger already resting at a known centre.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/input/Input.h"

using namespace pel;

namespace {

// The three answers for one key, checked together so that each step also proves which flags are
// not set.
struct KeyState {
    bool down, held, up;
};

KeyState keyState(const Input& in, Key k) { return {in.getKeyDown(k), in.getKey(k), in.getKeyUp(k)}; }

// The labels matter because a failed bool comparison would not say which of the three flags was
// wrong.
void expectKey(const Input& in, Key k, KeyState expected) {
    const KeyState s = keyState(in, k);
    EXPECT_EQ(s.down, expected.down) << "down";
    EXPECT_EQ(s.held, expected.held) << "held";
    EXPECT_EQ(s.up, expected.up) << "up";
}

// The tolerance is absolute and applies to each component, not to the length of the difference.
void expectVec(Vec2 actual, Vec2 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

}  // namespace

TEST(Input, KeyGoesDownIsHeldAndGoesUpAcrossFrames) {
    Input in;
    in.pressKey(Key::T);
    expectKey(in, Key::T, {true, true, false});
    expectKey(in, Key::K, {false, false, false});
    // Ending the frame drops the down flag but keeps the key held until a release arrives.
    in.endFrame();
    expectKey(in, Key::T, {false, true, false});
    in.pressKey(Key::T);  // auto-repeat from the back-end is not a new press
    expectKey(in, Key::T, {false, true, false});
    in.endFrame();
    in.releaseKey(Key::T);
    expectKey(in, Key::T, {false, false, true});
    // A second release in the same frame adds nothing that could outlive endFrame().
    in.releaseKey(Key::T);
    in.endFrame();
    expectKey(in, Key::T, {false, false, false});
}

TEST(Input, TapWithinOneFrameShowsDownAndUp) {
    Input in;
    in.pressKey(Key::Space);
    in.releaseKey(Key::Space);
    // The key is no longer held when it is read, yet both edges survive until endFrame(), so a
    // quick tap is not lost to code that polls once per frame.
    expectKey(in, Key::Space, {true, false, true});
    in.endFrame();
    expectKey(in, Key::Space, {false, false, false});
    in.releaseKey(Key::Enter);  // never held: nothing to report
    expectKey(in, Key::Enter, {false, false, false});
}

TEST(Input, KeysOutsideTheEnumAreIgnored) {
    Input in;
    const Key bogus = static_cast<Key>(200);
    // A key value outside the enum is dropped when pressed and reads as not pressed; its name is
    // empty rather than an error.
    in.pressKey(bogus);
    EXPECT_FALSE(in.getKey(bogus));
    EXPECT_FALSE(in.getKeyDown(bogus));
    EXPECT_EQ(keyName(bogus), "");
}

TEST(KeyName, RoundTripsAndRejectsUnknownNames) {
    // Relies on the keys being numbered from 0 to kKeyCount - 1 without gaps. A key added without
    // a name stops at the assertion, and two keys sharing a name fail the round trip for one of
    // them.
    for (int i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        SCOPED_TRACE(std::string(keyName(k)));
        ASSERT_FALSE(keyName(k).empty());
        EXPECT_EQ(keyFromName(keyName(k)), k);
    }
    struct Case {
        const char* name;
        Key key;
    };
    // Pins the spellings themselves. The loop above would still pass if a name were changed in
    // both directions at once.
    for (const Case& c : {Case{"T", Key::T}, Case{"K", Key::K}, Case{"8", Key::Digit8}, Case{"0", Key::Digit0},
                          Case{"UpArrow", Key::UpArrow}, Case{"DownArrow", Key::DownArrow},
                          Case{"LeftArrow", Key::LeftArrow}, Case{"RightArrow", Key::RightArrow},
                          Case{"Space", Key::Space}, Case{"Escape", Key::Escape}, Case{"Enter", Key::Enter}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyFromName(c.name), c.key);
    }
    // Matching is exact: case, stray spaces and enum spellings such as Digit8 are refused. The
    // empty name matters too, since keyName() returns it for an invalid key and it must not turn
    // into a real one.
    for (const char* name : {"", "t", "space", "Up", "10", "Shift", "UpArrow ", " T", "Digit8"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(keyFromName(name).has_value());
    }
}

TEST(Input, TouchPhasesFollowThePreviousFrameByIndex) {
    Input in;
    in.setTouches({{100, 200}});
    ASSERT_EQ(in.touchCount(), 1);
    // The test compares ids only with each other, so it does not depend on how they are numbered.
    const int firstId = in.touch(0).id;
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    expectVec(in.touch(0).deltaPosition, {0, 0});
    in.endFrame();

    // Nothing injected: the finger is still down and has not moved.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.endFrame();

    // Index 0 went from (100, 200) to (110, 190), hence the delta of (10, -10). Index 1 had no
    // touch in the previous frame, so it begins with a new id.
    in.setTouches({{110, 190}, {500, 600}});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).id, firstId);
    expectVec(in.touch(0).deltaPosition, {10, -10});
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
    EXPECT_NE(in.touch(1).id, firstId);
    const int secondId = in.touch(1).id;
    in.endFrame();

    // The list is one shorter, so index 1 has ended. It still counts for this frame, with its id
    // and last position, so that callers can see the release.
    in.setTouches({{110, 190}});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(1).id, secondId);
    expectVec(in.touch(1).position, {500, 600});
    in.endFrame();

    // The ended touch left with endFrame(), and the empty list now ends the remaining one in the
    // same way.
    EXPECT_EQ(in.touchCount(), 1);
    in.setTouches({});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    in.endFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_THROW(in.touch(0), std::out_of_range);
    EXPECT_THROW(in.touch(-1), std::out_of_range);
}

TEST(Input, RepeatedTouchReportsInOneFrameCompareWithThePreviousFrame) {
    Input in;
    in.setTouches({{0, 0}});
    in.endFrame();
    // Several motion events before the next frame: the last one wins, measured from last frame.
    in.setTouches({{5, 0}});
    // The delta is 20 - 0 = 20, not 20 - 5 = 15: a later report replaces the earlier one and does
    // not become a new baseline.
    in.setTouches({{20, 0}});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    expectVec(in.touch(0).deltaPosition, {20, 0});

    // A new finger reported twice within its first frame keeps one id.
    in.setTouches({{20, 0}, {300, 300}});
    const int id = in.touch(1).id;
    in.setTouches({{20, 0}, {310, 300}});
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(1).id, id);
}

TEST(Input, PointerAndWheelFlagsLastOneFrame) {
    Input in;
    in.setPointer({10, 10}, true);
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerReleased());
    // Wheel steps add up within a frame: 1.5 - 0.5 = 1.
    in.addWheel(1.5f);
    in.addWheel(-0.5f);
    EXPECT_FLOAT_EQ(in.wheelDelta(), 1.f);
    in.endFrame();

    EXPECT_FALSE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FLOAT_EQ(in.wheelDelta(), 0.f);
    // Moving while held updates the position without counting as another press.
    in.setPointer({40, 20}, true);
    EXPECT_FALSE(in.pointerPressed());
    expectVec(in.pointerPosition(), {40, 20});
    in.setPointer({40, 20}, false);
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    in.endFrame();
    EXPECT_FALSE(in.pointerReleased());
}

TEST(Input, MouseButtonIsAlsoTouchZero) {
    Input in;
    in.setMouse({50, 60}, false);  // hovering is no touch
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.pointerHeld());
    in.endFrame();

    in.setMouse({50, 60}, true);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerPressed());
    in.endFrame();

    in.setMouse({80, 60}, true);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    expectVec(in.touch(0).position, {80, 60});
    expectVec(in.pointerPosition(), {80, 60});
    in.endFrame();

    // One release reaches both views: touch 0 stays for this frame as Ended while the pointer
    // reports released.
    in.setMouse({80, 60}, false);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pointerReleased());
    in.endFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

// Starts each test with a finger held at kCentre and a radius of 100, so an offset in pixels reads
// as hundredths of full deflection. The frame is ended so that later touches continue that finger.
class InputStick : public testing::Test {
protected:
    InputStick() {
        in.setStickRadius(100.f);
        in.setTouches({kCentre});
        in.endFrame();
    }
    // Moves the held finger without ending the frame. The centre stays where the finger landed, so
    // the result depends on this offset alone and calls can follow each other freely.
    Vec2 directionAtOffset(Vec2 offset) {
        in.setTouches({kCentre + offset});
        return in.stickDirection();
    }
    static constexpr Vec2 kCentre{400.f, 300.f};
    Input in;
};

TEST_F(InputStick, DirectionIsScaledByRadiusClampedAndZeroInDeadZone) {
    struct Case {
        Vec2 offset;
        Vec2 expected;
    };
    // Outside the dead zone the length is not rescaled: 10.1 pixels gives 0.101, not a value just
    // above zero. Past the radius only the direction remains: (300, 400) has length 500 and
    // becomes (0.6, 0.8).
    const Case cases[] = {
        {{0, 0}, {0, 0}},           {{5, 5}, {0, 0}},  // length 0.07 of the radius: inside the 0.1 dead zone
        {{0, -9.9f}, {0, 0}},       {{0, -10.1f}, {0, -0.101f}},
        {{50, 0}, {0.5f, 0}},       {{-60, 80}, {-0.6f, 0.8f}},  // exactly the radius
        {{300, 400}, {0.6f, 0.8f}},                              // beyond the radius: unit length
        {{0, -1000}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        expectVec(directionAtOffset(c.offset), c.expected);
    }
}

TEST_F(InputStick, DeadZoneAndRadiusAreSettable) {
    // An offset of 50 is 0.5 of the radius and falls inside the zone; 70 is outside and comes
    // through as a plain 0.7.
    in.setStickDeadZone(0.6f);
    expectVec(directionAtOffset({50, 0}), {0, 0});
    expectVec(directionAtOffset({70, 0}), {0.7f, 0});
    in.setStickDeadZone(0.f);
    in.setStickRadius(200.f);
    expectVec(directionAtOffset({1, 0}), {0.005f, 0});
    // A radius that is zero, negative or not finite cannot serve as a divisor, so it is ignored
    // and the previous 200 stays.
    for (const float bad :
         {0.f, -50.f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        in.setStickRadius(bad);
        EXPECT_FLOAT_EQ(in.stickRadius(), 200.f);
    }
    // Unlike a bad radius, a dead zone that is too large is clamped to 1 rather than ignored.
    in.setStickDeadZone(3.f);
    EXPECT_FLOAT_EQ(in.stickDeadZone(), 1.f);
}

TEST_F(InputStick, ReleasingRecentresOnTheNextTouch) {
    expectVec(directionAtOffset({100, 0}), {1, 0});
    in.endFrame();
    // The stick lets go in the frame of the release itself, before endFrame() removes the ended
    // touch.
    in.setTouches({});
    EXPECT_FALSE(in.stickHeld());
    expectVec(in.stickDirection(), {0, 0});
    in.endFrame();

    // The new finger sets the centre where it lands, so the direction begins at zero; 50 pixels
    // further down then gives 0.5.
    in.setTouches({{10, 10}});
    EXPECT_TRUE(in.stickHeld());
    expectVec(in.stickCentre(), {10, 10});
    expectVec(in.stickDirection(), {0, 0});
    in.endFrame();
    in.setTouches({{10, 60}});
    expectVec(in.stickDirection(), {0, 0.5f});
}

TEST_F(InputStick, FollowsItsOwnFingerWhenOthersComeAndGo) {
    in.setTouches({kCentre, {900, 900}});  // a second finger does not move the centre
    in.endFrame();
    // The second finger jumps across the screen while the first moves 50 pixels, so following the
    // wrong one would change the result.
    in.setTouches({kCentre + Vec2(0, 50), {0, 0}});
    expectVec(in.stickCentre(), kCentre);
    expectVec(in.stickDirection(), {0, 0.5f});
}

TEST(Input, StickFollowsThePointerOnDesktop) {
    Input in;
    in.setMouse({200, 200}, true);
    in.endFrame();
    // No radius is set here: 75 pixels giving 0.5 also pins the default radius at 150.
    in.setMouse({200 + 75, 200}, true);
    expectVec(in.stickCentre(), {200, 200});
    expectVec(in.stickDirection(), {0.5f, 0});
    in.endFrame();
    in.setMouse({275, 200}, false);
    expectVec(in.stickDirection(), {0, 0});
    EXPECT_FALSE(in.stickHeld());
}

TEST(Input, InjectedStickOverridesUntilCleared) {
    Input in;
    // An injected direction longer than 1 is brought to unit length: (3, 4) / 5 = (0.6, 0.8).
    in.setStick({3, 4});
    expectVec(in.stickDirection(), {0.6f, 0.8f});
    in.setStick({0.02f, 0});  // no dead zone for an injected direction
    expectVec(in.stickDirection(), {0.02f, 0});
    // The finger is still tracked beneath the override. Its centre and 150 pixels of travel are
    // there as soon as clearStick() is called, with no new touch needed.
    in.setTouches({{0, 0}});
    in.endFrame();
    in.setTouches({{0, 150}});
    expectVec(in.stickDirection(), {0.02f, 0});
    in.endFrame();
    in.clearStick();
    expectVec(in.stickDirection(), {0, 1});
}

// The first finger of a touch screen is also the pointer; lifting the last lets the pointer go
// where it was, and a second finger does not move it.
TEST(Input, FingersDriveTheTouchesAndTheFirstDrivesThePointer) {
    Input in;
    in.setFingers({{100, 200}});
    EXPECT_TRUE(in.pointerHeld());
    expectVec(in.pointerPosition(), {100, 200});
    EXPECT_EQ(in.touchCount(), 1);
    in.endFrame();
    in.setFingers({{120, 210}, {500, 600}});
    expectVec(in.pointerPosition(), {120, 210});
    EXPECT_EQ(in.touchCount(), 2);
    in.endFrame();
    // An empty list carries no position, so the pointer is released at the last one it had.
    in.setFingers({});
    EXPECT_FALSE(in.pointerHeld());
    expectVec(in.pointerPosition(), {120, 210});
    in.endFrame();
    in.setFingers({});  // no finger and no pointer held: nothing changes
    EXPECT_FALSE(in.pointerHeld());
}
