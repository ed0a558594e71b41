/*
 * Measures trigger stepping and ray queries over 4500 piece volumes. The first group moves 30
 * walkers through a three-layer pile before each world step and varies the spacing of the pieces
 * and the number of inactive volumes; the second casts one fixed ray into a flat grid, with or
 * without a tag filter. Scenes are built before the timed loops, so only the moves, steps and
 * casts count.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerListener.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Scene.h"

using namespace pel;

namespace {
struct Counter : TriggerListener {
    long events = 0;
    void onTriggerEnter(TriggerVolume&, TriggerVolume&) override { ++events; }
    void onTriggerExit(TriggerVolume&, TriggerVolume&) override { ++events; }
};

// 4500 static piece volumes (root -> "Catch" child, under a pile node), 30 walkers moving every step.
// spacing 1.0 with half 0.5 boxes: neighbours touch (pile); 1.5: apart.
void runPile(benchmark::State& state, float spacing, int inactiveSlots) {
    Scene scene;
    PhysicsWorld world(scene);
    Counter counter;
    SceneNode& pile = scene.createNode("pile");
    for (int i = 0; i < 4500; ++i) {
        SceneNode& piece = scene.createNode("piece", &pile);
        // The pile has 75 columns, 20 rows and 3 layers: piece 1576 is in column 1, row 1, layer
        // 1, at (1.5, 1.5, 1.5) with spacing 1.5.
        piece.setLocalPosition({(i % 75) * spacing, (i / 1500) * spacing, ((i / 75) % 20) * spacing});
        piece.setLocalEulerAngles({0, float(i % 7) * 10.f, 0});
        SceneNode& c = scene.createNode("Catch", &piece);
        auto& v = c.addComponent<TriggerVolume>();
        if (i % 2)
            v.setBox({0.5f, 0.5f, 0.5f});
        else
            v.setSphere(0.5f);
        v.listener = &counter;
    }
    SceneNode& frame = scene.createNode("frame");
    for (int i = 0; i < inactiveSlots; ++i) {
        SceneNode& s = scene.createNode("slot", &frame);
        s.setLocalPosition({float(i % 50), -5.f, float(i / 50)});
        s.addComponent<TriggerVolume>().setBox({0.4f, 0.4f, 0.4f});
        // Set against the run without slots, these show what inactive volumes add to a step.
        s.setActive(false);
    }
    std::vector<SceneNode*> walkers;
    for (int i = 0; i < 30; ++i) {
        SceneNode& w = scene.createNode("worker");
        auto& v = w.addComponent<TriggerVolume>();
        v.setSphere(0.4f);
        v.listener = &counter;
        walkers.push_back(&w);
    }
    float t = 0.f;
    for (auto _ : state) {
        t += 0.02f;
        // The index as phase spreads the walkers out, and their path stays within the grid: at
        // spacing 1.0, x runs from 7 to 67 of 0 to 74, and z from 1 to 19 of 0 to 19.
        for (int i = 0; i < 30; ++i)
            walkers[i]->setLocalPosition(
                {37.f * spacing + 30.f * std::sin(t * 0.3f + i), 1.f, 10.f * spacing + 9.f * std::cos(t * 0.2f + i)});
        world.step();
    }
    state.counters["pairs"] = double(world.overlapCount());
    // Averaged per iteration, since the raw total grows with however many steps the library
    // chooses to run.
    state.counters["events/step"] = benchmark::Counter(double(counter.events), benchmark::Counter::kAvgIterations);
}
}  // namespace

static void BM_StepPileApart(benchmark::State& s) { runPile(s, 1.5f, 0); }
static void BM_StepPileTouching(benchmark::State& s) { runPile(s, 1.0f, 0); }
static void BM_StepPileApartPlus4000Inactive(benchmark::State& s) { runPile(s, 1.5f, 4000); }
BENCHMARK(BM_StepPileApart)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepPileTouching)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepPileApartPlus4000Inactive)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

namespace {
// 4500 pieces in a grid, every tenth tagged as the gold piece; one ray down into them per iteration.
void runRaycast(benchmark::State& state, bool filterByTag) {
    Scene scene;
    PhysicsWorld world(scene);
    for (int i = 0; i < 4500; ++i) {
        SceneNode& n = scene.createNode("piece");
        n.setLocalPosition({float(i % 75) * 1.5f, 0.f, float(i / 75) * 1.5f});
        auto& v = n.addComponent<TriggerVolume>();
        if (i % 2)
            v.setBox({0.5f, 0.5f, 0.5f});
        else
            v.setSphere(0.5f);
        // Multiples of ten are even, so all 450 gold pieces are spheres.
        v.tag = i % 10 ? "Piece" : "PicieGoldTag";
    }
    // From height 10 the ray reaches y = 0 at (51, 0, 40.5), the centre of piece 2059, which is a
    // box tagged Piece, so the filtered cast has to pass it by.
    const Ray ray{{50, 10, 40}, glm::normalize(Vec3(0.1f, -1, 0.05f))};
    for (auto _ : state)
        benchmark::DoNotOptimize(filterByTag ? world.raycast(ray, 100.f, "PicieGoldTag") : world.raycast(ray, 100.f));
}
}  // namespace

static void BM_RaycastAmong4500(benchmark::State& state) { runRaycast(state, true); }
BENCHMARK(BM_RaycastAmong4500)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

static void BM_RaycastAmong4500Untagged(benchmark::State& state) { runRaycast(state, false); }
BENCHMARK(BM_RaycastAmong4500Untagged)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
