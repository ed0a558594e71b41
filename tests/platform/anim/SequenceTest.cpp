/*
 * Exercises sequences, which place tweens, waits and callbacks on a clock of their own that the
 * animator's update advances. Items are built first, handed to the sequence and from then on run,
 * complete and die with it. Most tests compare the rig's log with the expected order of actions
 * and then check where the node ended up. The later ones complete or kill a sequence early, also
 * from inside its own actions, and reuse handles that are no longer active.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AnimRig.h"

using namespace pel;

// The second move takes its start when its turn comes, at (2, 0, 0). Had it been taken at
// creation, from the origin, the node would be at (1, 2, 0) after 1.5 s.
TEST(Sequence, AppendedMoveStartsWhereThePreviousEnded) {
    AnimRig rig;
    rig.anim.sequence()
        .append(rig.anim.moveLocalTo(rig.node, {2, 0, 0}, 1.f).setEase(Ease::Linear))
        .append(rig.anim.moveLocalTo(rig.node, {2, 4, 0}, 1.f).setEase(Ease::Linear));
    const Vec3 expected[] = {{1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 4, 0}};
    for (const Vec3& e : expected) {
        rig.anim.update(0.5f);
        EXPECT_EQ(rig.node.localPosition(), e);
    }
    EXPECT_EQ(rig.anim.activeSequenceCount(), 0);
}

TEST(Sequence, PlacesItemsByAppendJoinInsertIntervalAndCallback) {
    AnimRig rig;
    float now = 0.f;
    // The returned action reads now by reference when it fires, so the log shows the time of
    // completion and not the time of building.
    auto at = [&](const char* name) {
        return [&rig, &now, name] {
            std::ostringstream s;
            s << name << "@" << now;
            rig.log.push_back(s.str());
        };
    };
    auto wait = [&](float seconds, const char* name) { return rig.anim.wait(nullptr, seconds).onComplete(at(name)); };
    Sequence seq = rig.anim.sequence()
                       .append(wait(1.f, "A"))                   // 0 .. 1
                       .join(wait(0.5f, "B"))                    // 0 .. 0.5, with A
                       .append(wait(1.f, "C"))                   // 1 .. 2
                       .insert(0.25f, wait(0.5f, "D"))           // 0.25 .. 0.75, join anchor stays on C
                       .appendInterval(0.5f)                     // 2 .. 2.5
                       .appendCallback(at("E"))                  // 2.5
                       .join(wait(0.25f, "F"))                   // 2.5 .. 2.75
                       .append(wait(0.5f, "G").setDelay(0.25f))  // 2.75 .. 3.5, slot includes the delay
                       .onComplete(at("seq"));
    EXPECT_EQ(seq.duration(), 3.5f);
    while (seq.isActive() && now < 10.f) {
        // The time is advanced before the update so that actions see the time the step ends at.
        // All item ends are multiples of 0.125, so the stamps come out exact.
        now += 0.125f;
        rig.anim.update(0.125f);
    }
    EXPECT_EQ(rig.log, (AnimRig::Log{"B@0.5", "D@0.75", "A@1", "C@2", "E@2.5", "F@2.75", "G@3.5", "seq@3.5"}));
}

// The second slot starts at 1 s, but its move runs from 1.5 to 2.5 s, so x rests at 1 for two more
// steps. Its start is 1, giving 1.5 after a quarter of the way to 3.
TEST(Sequence, DelayOffsetsATweenWithinItsSlot) {
    AnimRig rig;
    rig.anim.sequence()
        .append(rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, 1.f).setEase(Ease::Linear))
        .append(rig.anim.moveLocalAxisTo(rig.node, Axis::X, 3.f, 1.f).setEase(Ease::Linear).setDelay(0.5f));
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.f, 1.f, 1.f, 1.5f, 2.f, 2.5f, 3.f};
    for (float x : expected) {
        rig.anim.update(0.25f);
        EXPECT_EQ(rig.node.localPosition().x, x);
    }
    EXPECT_EQ(rig.anim.activeSequenceCount(), 0);
}

TEST(Sequence, BigStepFinishesEachItemBeforeTheNextBegins) {
    AnimRig rig;
    // The punch captures its start (and so its end) only after the scale-up has finished.
    rig.anim.sequence()
        .append(rig.anim.scaleTo(rig.node, {2, 2, 2}, 1.f).onComplete(rig.note("grow")))
        .appendCallback(rig.note("callback"))
        .append(rig.anim.punchScale(rig.node, {1, 1, 1}, 0.5f).onComplete(rig.note("punch")))
        .append(rig.anim.moveLocalAxisTo(rig.node, Axis::X, 3.f, 1.f).onComplete(rig.note("move")))
        .onComplete(rig.note("sequence"));
    // One step covers the whole 2.5 s. A punch that took its start too early would bring the scale
    // back to 1 rather than 2.
    rig.anim.update(10.f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"grow", "callback", "punch", "move", "sequence"}));
    EXPECT_EQ(rig.node.localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(rig.node.localPosition(), Vec3(3, 0, 0));
}

// Adding the action does not finish the empty sequence; it takes an update, and one of zero length
// is enough.
TEST(Sequence, EmptySequenceCompletesAtItsFirstUpdate) {
    AnimRig rig;
    Sequence seq = rig.anim.sequence().onComplete(rig.note("done"));
    EXPECT_TRUE(seq.isActive());
    EXPECT_TRUE(rig.log.empty());
    rig.anim.update(0.f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"done"}));
    EXPECT_FALSE(seq.isActive());
}

// Items finish by their end time and not by the order they were added: the joined wait ends at 1
// s, before the scale-up at 2 s. The punch follows and returns to the scale of 2 it finds there.
TEST(Sequence, CompleteRunsTheRestInTimeOrderCapturingStartsOnTheWay) {
    AnimRig rig;
    Sequence seq = rig.anim.sequence()
                       .append(rig.anim.scaleTo(rig.node, {2, 2, 2}, 2.f).onComplete(rig.note("grow")))
                       .join(rig.anim.wait(nullptr, 1.f).onComplete(rig.note("short")))
                       .appendCallback(rig.note("callback"))
                       .append(rig.anim.punchScale(rig.node, {1, 1, 1}, 1.f).onComplete(rig.note("punch")))
                       .onComplete(rig.note("sequence"));
    rig.anim.update(0.5f);
    seq.complete();
    EXPECT_EQ(rig.log, (AnimRig::Log{"short", "grow", "callback", "punch", "sequence"}));
    EXPECT_EQ(rig.node.localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(rig.anim.activeTweenCount(), 0);
    // The handle is spent, so a second complete must neither repeat the actions nor fail.
    seq.complete();
    rig.anim.update(5.f);
    EXPECT_EQ(rig.log.size(), 5u);
}

// An action completes the sequence while that sequence is still being updated. The remaining items
// must run to their goals, but the item whose action made the call must not run again.
TEST(Sequence, CompleteFromInsideItsOwnItemsRunsEveryActionOnce) {
    struct Case {
        const char* name;
        bool fromCallback;
    };
    for (const Case& c : {Case{"from a tween's action", false}, Case{"from a callback", true}}) {
        SCOPED_TRACE(c.name);
        AnimRig rig;
        // Declared ahead of the lambda, which captures it by reference and uses whatever handle it
        // holds when the action fires.
        Sequence seq;
        auto completeSeq = [&](const char* what) {
            return [&rig, &seq, what] {
                rig.log.push_back(what);
                seq.complete();
            };
        };
        seq = rig.anim.sequence();
        seq.append(rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, 1.f)
                       .onComplete(c.fromCallback ? rig.note("first") : completeSeq("first")))
            .appendCallback(c.fromCallback ? completeSeq("callback") : rig.note("callback"))
            .append(rig.anim.moveLocalAxisTo(rig.node, Axis::Y, 2.f, 1.f).onComplete(rig.note("second")))
            .onComplete(rig.note("sequence"));
        rig.anim.update(1.f);
        rig.anim.update(1.f);
        EXPECT_EQ(rig.log, (AnimRig::Log{"first", "callback", "second", "sequence"}));
        EXPECT_EQ(rig.node.localPosition(), Vec3(1, 2, 0));
    }
}

// After 1.5 s the first move is done and the second is halfway, at y = 1. Killing freezes the node
// there, ends the nested tween as well and skips the remaining actions; completing the dead handle
// afterwards changes nothing.
TEST(Sequence, KillHalfwayLeavesValuesWhereTheyAreWithoutActions) {
    AnimRig rig;
    Tween second =
        rig.anim.moveLocalAxisTo(rig.node, Axis::Y, 2.f, 1.f).setEase(Ease::Linear).onComplete(rig.note("second"));
    Sequence seq = rig.anim.sequence()
                       .append(rig.anim.moveLocalAxisTo(rig.node, Axis::X, 2.f, 1.f).onComplete(rig.note("first")))
                       .append(second)
                       .appendCallback(rig.note("callback"))
                       .onComplete(rig.note("sequence"));
    rig.anim.update(1.5f);
    seq.kill();
    rig.anim.update(5.f);
    EXPECT_EQ(rig.node.localPosition(), Vec3(2, 1, 0));
    EXPECT_EQ(rig.log, (AnimRig::Log{"first"}));
    EXPECT_FALSE(second.isActive());
    EXPECT_EQ(rig.anim.activeTweenCount(), 0);
    seq.complete();
    EXPECT_EQ(rig.log.size(), 1u);
}

// The callback kills its own sequence and at once starts another, which may take over the freed
// storage. The old sequence must stop there instead of carrying on with the new one's items. The
// move has zero duration, so it would show up in this same update if it still ran.
TEST(Sequence, KillFromItsOwnCallbackStopsTheRestEvenWhenItsSlotIsReused) {
    AnimRig rig;
    Sequence seq, replacement;
    seq = rig.anim.sequence()
              .appendCallback([&] {
                  rig.log.push_back("callback");
                  seq.kill();
                  replacement = rig.anim.sequence().appendInterval(1.f).onComplete(rig.note("replacement"));
              })
              .append(rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, 0.f).onComplete(rig.note("move")))
              .onComplete(rig.note("sequence"));
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"callback"}));
    EXPECT_EQ(rig.node.localPosition().x, 0.f);
    EXPECT_TRUE(replacement.isActive());
    rig.anim.update(0.5f);
    EXPECT_TRUE(replacement.isActive());  // made during the last update, so it has run for 0.5 s
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"callback", "replacement"}));
}

// If the tween also ran on its own, x would already be 0.5 after the first update. The sequence
// waits out its delay of 1 s, so at 1.5 s the move is halfway. The duration of 1 leaves out the
// delay and shows that the second append added nothing.
TEST(Sequence, PlacedTweenRunsOnlyOnTheSequenceClock) {
    AnimRig rig;
    Tween t = rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, 1.f).setEase(Ease::Linear);
    Sequence seq = rig.anim.sequence().setDelay(1.f).append(t);
    seq.append(t);  // a second placement is ignored
    EXPECT_EQ(seq.duration(), 1.f);
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.node.localPosition().x, 0.f);
    rig.anim.update(1.f);
    EXPECT_EQ(rig.node.localPosition().x, 0.5f);
}

// The zero-length update finishes the empty sequence. A tween appended after that is ended on the
// spot; it does not go on as a stand-alone tween, and its action stays silent.
TEST(Sequence, PlacingIntoAFinishedSequenceKillsTheTween) {
    AnimRig rig;
    Sequence seq = rig.anim.sequence();
    rig.anim.update(0.f);
    Tween t = rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, 1.f).onComplete(rig.note("orphan"));
    seq.append(t);
    EXPECT_FALSE(t.isActive());
    rig.anim.update(1.f);
    EXPECT_EQ(rig.node.localPosition().x, 0.f);
    EXPECT_TRUE(rig.log.empty());
}
