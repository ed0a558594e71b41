/*
 * Checks how ScriptedInput turns option text such as "6@1-1.2" into key, pointer and finger
 * events, each stamped with a frame. Seconds become frames at 60 a second, so 0.5 s is frame 30
 * and 1 s is frame 60. The add methods queue events, and take(frame) removes and returns those due
 * by that frame, so the tests call it with rising frame numbers. Text that cannot be read makes an
 * add method return false, give a reason and queue nothing.
 */
#include "app/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pel::ScriptedEvent;
using pel::ScriptedInput;
using Kind = ScriptedEvent::Kind;

// Points are checked against this size with the far edge left out: an X of 540 or a Y of 960 is
// already outside.
const pel::Vec2 kWindow(540.f, 960.f);

TEST(ScriptedInput, PressesAndTapsGoDownAtTheirFrameAndUpAFrameLaterOrWhenSaid) {
    ScriptedInput script;
    // Down at frame 60 and up at frame 72, since 1.2 * 60 is 72. The reason pointer may be null
    // when the caller does not want the message.
    ASSERT_TRUE(script.addPress("6@1-1.2", nullptr));
    ASSERT_TRUE(script.addTap("270.5,480@0.5", kWindow, nullptr));
    ASSERT_TRUE(script.addMove("300,400@1", kWindow, nullptr));
    // Added last but due first: events come out by frame, not by the order in which they were
    // added.
    ASSERT_TRUE(script.addPress("Space@0", nullptr));

    const auto first = script.take(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, Kind::KeyDown);
    EXPECT_EQ(first[0].key, pel::Key::Space);
    // A press without an end time is released one frame after it went down.
    EXPECT_EQ(script.take(1).size(), 1u);  // Space up

    // Nothing is lost when frames are skipped: a later take hands out everything due by then.
    const auto tap = script.take(31);
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_EQ(tap[0].kind, Kind::ButtonDown);
    // The event keeps the frame it was due at, 30, although it was collected at 31.
    EXPECT_EQ(tap[0].frame, 30);
    EXPECT_EQ(tap[0].point, pel::Vec2(270.5f, 480.f));
    EXPECT_EQ(tap[1].kind, Kind::ButtonUp);

    // Same frame: in the order given.
    const auto atOne = script.take(60);
    ASSERT_EQ(atOne.size(), 2u);
    EXPECT_EQ(atOne[0].kind, Kind::KeyDown);
    EXPECT_EQ(atOne[0].key, pel::Key::Digit6);
    EXPECT_EQ(atOne[1].kind, Kind::Move);
    // Frame 71 is the last one before the release at 72, so this catches an end time that is
    // rounded down.
    EXPECT_TRUE(script.take(71).empty());
    const auto up = script.take(72);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].kind, Kind::KeyUp);
    EXPECT_TRUE(script.empty());
}

TEST(ScriptedInput, EachTouchIsAFingerOfItsOwn) {
    ScriptedInput script;
    ASSERT_TRUE(script.addTouch("100,100@1-2", kWindow, nullptr));
    ASSERT_FALSE(script.addTouch("100,100@x", kWindow, nullptr));  // a refused one takes no number
    ASSERT_TRUE(script.addTouch("200,200@1-2", kWindow, nullptr));
    const auto down = script.take(60);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].kind, Kind::FingerDown);
    EXPECT_EQ(down[1].kind, Kind::FingerDown);
    // Both fingers are down from frame 60 to 120, so only their numbers tell them apart.
    EXPECT_NE(down[0].finger, down[1].finger);
    const auto up = script.take(120);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].kind, Kind::FingerUp);
    // The release must carry the number its own press was given, or it would lift the wrong
    // finger.
    EXPECT_EQ(up[0].finger, down[0].finger);
}

TEST(ScriptedInput, RefusesTextThatIsNoMomentPointOrKey) {
    struct Case {
        const char* option;
        const char* text;
        const char* reason;  // part of the message
    };
    // "6@1-1.001" is refused because 0.001 s is 0.06 of a frame, so press and release would share
    // frame 60. "1e400" is too large for a double, and nan compares false with every bound, so
    // neither may slip through as a point or a time.
    const Case cases[] = {
        {"press", "6", "expected WHAT@SECONDS"},
        {"press", "F1@2", "unknown key"},
        {"press", "a@2", "unknown key"},  // names are exact
        {"press", "6@nan", "seconds from 0 to 86400"},
        {"press", "6@inf", "seconds from 0 to 86400"},
        {"press", "6@-1", "seconds from 0 to 86400"},
        {"press", "6@86401", "seconds from 0 to 86400"},
        {"press", "6@1s", "seconds from 0 to 86400"},
        {"press", "6@2-1", "at least a frame after"},
        {"press", "6@1-1.001", "at least a frame after"},
        {"press", "6@1-nan", "end time"},
        {"tap", "540,10@1", "0 <= X < 540"},
        {"tap", "10,960@1", "0 <= Y < 960"},
        {"tap", "-1,10@1", "the point"},
        {"tap", "10@1", "the point"},
        {"tap", "1e400,10@1", "the point"},
        {"tap", "nan,10@1", "the point"},
        {"move", "10,10@1-2", "seconds from 0 to 86400"},  // a move is a moment, not a span
        {"touch", "10,10@x", "seconds from 0 to 86400"},
        {"touch", "10,1000@1", "0 <= Y < 960"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.text);
        ScriptedInput script;
        std::string why;
        const std::string option = c.option;
        // An option name other than press, tap or touch ends up in addMove, so a new kind of case
        // needs its own branch here.
        const bool ok = option == "press"   ? script.addPress(c.text, &why)
                        : option == "tap"   ? script.addTap(c.text, kWindow, &why)
                        : option == "touch" ? script.addTouch(c.text, kWindow, &why)
                                            : script.addMove(c.text, kWindow, &why);
        EXPECT_FALSE(ok);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // Matters most for text whose first half is good: "6@2-1" has a valid start, and its key
        // press must not stay queued once the end is refused.
        EXPECT_TRUE(script.empty());
    }
}

}  // namespace
