/*
 * Times one animation frame over 3125 running tweens in three ways: the Animator with tweens
 * grouped in sequences, the Animator with stand-alone moves, and tweeny with the same moves. Each
 * benchmark builds a new scene through makeParts, starts its tweens before the timed loop and then
 * advances them by one frame per iteration. When a run ends, the timer is paused while the parts
 * return to their rest pose and the tweens start again, so the measured load stays close to full.
 */
#include <benchmark/benchmark.h>

#include <tweeny.h>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"

using namespace pel;

namespace {

constexpr int kTweens = 3125;
constexpr int kSequences = 312;
constexpr float kFrameSeconds = 1.f / 60.f;
constexpr float kRunSeconds = 60.f;  // a run of frames between restarts (tweeny caps durations at 65 s)

// Machines with about ten moving parts each, as on a busy board; each machine's parts are made together.
std::vector<SceneNode*> makeParts(Scene& scene) {
    scene.reserveNodes(kTweens + kSequences + 1);
    std::vector<SceneNode*> parts;
    parts.reserve(kTweens);
    for (int m = 0; m < kSequences; ++m) {
        SceneNode& machine = scene.createNode("Machine");
        machine.setLocalPosition(Vec3(static_cast<float>(m % 20), 0.f, static_cast<float>(m / 20)));
        // The remainder goes to the first machines: 3125 / 312 is 10 with 5 left over, so machines
        // 0 to 4 get eleven parts, the other 307 get ten, and the total is exactly 3125.
        const int count = kTweens / kSequences + (m < kTweens % kSequences ? 1 : 0);
        for (int i = 0; i < count; ++i) parts.push_back(&scene.createNode("Part", &machine));
    }
    return parts;
}

// The tweens aim at fixed targets, so a restart from the finished pose would leave them nothing to
// move.
void resetParts(const std::vector<SceneNode*>& parts) {
    for (SceneNode* p : parts) {
        p->setLocalPosition(Vec3(0.f));
        p->setLocalRotation(Quat(1.f, 0.f, 0.f, 0.f));
        p->setLocalScale(Vec3(1.f));
    }
}

// Every sequence runs its machine's tweens side by side, so all of them advance each frame.
void startSequences(Animator& anim, const std::vector<SceneNode*>& parts) {
    std::size_t i = 0;
    while (i < parts.size()) {
        SceneNode* machine = parts[i]->parent();
        Sequence seq = anim.sequence().setTarget(machine);
        // The shared index runs on until the parent changes, which forms whole groups only because
        // makeParts lists each machine's parts next to each other.
        for (bool first = true; i < parts.size() && parts[i]->parent() == machine; ++i, first = false) {
            SceneNode& part = *parts[i];
            const float duration = kRunSeconds + static_cast<float>(i % 7) * 0.25f;
            const float f = static_cast<float>(i % 11);
            Tween t;
            // Part 4, for example, scales to 1.4 over 61 s, and part 5 turns to (0, 150, 10) over
            // 61.25 s.
            switch (i % 3) {
            case 0: t = anim.moveLocalTo(part, Vec3(f, 1.f, -f), duration); break;
            case 1: t = anim.scaleTo(part, Vec3(1.f + f * 0.1f), duration); break;
            default: t = anim.rotateLocalTo(part, Vec3(0.f, 30.f * f, 10.f), duration); break;
            }
            t.onComplete([] {});
            if (first)
                seq.append(t);
            else
                seq.join(t);
        }
    }
    anim.update(0.f);  // begin them all so the timed frames are steady ones
}

void BM_AnimatorUpdate3125TweensIn312Sequences(benchmark::State& state) {
    Scene scene;
    const std::vector<SceneNode*> parts = makeParts(scene);
    Animator anim;
    anim.setCapacity(kTweens, kSequences);
    startSequences(anim, parts);
    for (auto _ : state) {
        anim.update(kFrameSeconds);
        // Ten consecutive parts cover every remainder of i % 7, so each sequence holds a 61.5 s
        // tween and they all run out together.
        if (anim.activeSequenceCount() < kSequences) {
            state.PauseTiming();
            for (SceneNode* p : parts) anim.forget(p);
            resetParts(parts);
            startSequences(anim, parts);
            state.ResumeTiming();
        }
    }
    state.counters["tweens"] = kTweens;
}
BENCHMARK(BM_AnimatorUpdate3125TweensIn312Sequences)->Unit(benchmark::kMicrosecond);

// The same kind of work as the tweeny run below: stand-alone two-point local moves.
void BM_AnimatorUpdate3125PlainMoves(benchmark::State& state) {
    Scene scene;
    const std::vector<SceneNode*> parts = makeParts(scene);
    Animator anim;
    anim.setCapacity(kTweens, kSequences);
    auto start = [&] {
        for (int i = 0; i < kTweens; ++i) {
            const float f = static_cast<float>(i % 11);
            // Linear matches tweeny's default easing, so neither side pays for a costlier curve.
            anim.moveLocalTo(*parts[i], Vec3(f, 1.f, -f), kRunSeconds).setEase(Ease::Linear);
        }
        anim.update(0.f);
    };
    start();
    for (auto _ : state) {
        anim.update(kFrameSeconds);
        if (anim.activeTweenCount() < kTweens) {
            state.PauseTiming();
            for (SceneNode* p : parts) anim.forget(p);
            resetParts(parts);
            start();
            state.ResumeTiming();
        }
    }
    state.counters["tweens"] = kTweens;
}
BENCHMARK(BM_AnimatorUpdate3125PlainMoves)->Unit(benchmark::kMicrosecond);

void BM_Tweeny3125PlainMoves(benchmark::State& state) {
    Scene scene;
    const std::vector<SceneNode*> parts = makeParts(scene);
    using Move = tweeny::tween<float, float, float>;
    std::vector<Move> moves;
    auto start = [&] {
        moves.clear();
        for (int i = 0; i < kTweens; ++i) {
            const float f = static_cast<float>(i % 11);
            moves.push_back(tweeny::from(0.f, 0.f, 0.f).to(f, 1.f, -f).during(static_cast<int>(kRunSeconds * 1000)));
        }
    };
    start();
    moves.reserve(kTweens);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            // The integer argument picks tweeny's millisecond overload; a float would count as a
            // fraction of the whole duration. At 16 ms a step, 60000 ms takes 3750 iterations.
            const auto& v = moves[i].step(16);
            parts[i]->setLocalPosition(Vec3(v[0], v[1], v[2]));
        }
        // All moves share one duration and step together, so the first answers for the rest.
        if (moves.front().progress() >= 1.f) {
            state.PauseTiming();
            resetParts(parts);
            start();
            state.ResumeTiming();
        }
    }
    state.counters["tweens"] = kTweens;
}
BENCHMARK(BM_Tweeny3125PlainMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
