/*
 * Times copying one six-node template 4418 times under a single parent, with the copies cleared
 * off the clock between rounds.
 */
#include <benchmark/benchmark.h>

#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"

using namespace pel;

// A piece-like template: root with a renderer, four children, one grandchild.
static SceneNode& makeTemplate(Scene& scene) {
    SceneNode& root = scene.createNode("PicieTemplate");
    root.setActive(false);
    root.addComponent<MeshRenderer>();
    for (const char* name : {"Model", "Catch", "Shadow", "Top"}) scene.createNode(name, &root);
    // Needs the loop above to have made "Model"; this sixth node (1 + 4 + 1) is what the factor 6
    // below counts.
    scene.createNode("Inner", root.find("Model"));
    return root;
}

static void BM_Clone4418SixNodeTemplates(benchmark::State& state) {
    Scene scene;
    SceneNode& tpl = makeTemplate(scene);
    SceneNode& parent = scene.createNode("Ground");
    // Room for 26508 cloned nodes plus 16 spare, asked for before timing starts.
    scene.reserveNodes(4418 * 6 + 16);
    for (auto _ : state) {
        for (int i = 0; i < 4418; ++i) scene.instantiate(tpl, &parent);
        // Untimed, so that only cloning is measured and the next round doesn't add to this one's
        // nodes.
        state.PauseTiming();
        for (SceneNode* c : parent.children()) c->destroy();
        scene.flushDestroyed();
        state.ResumeTiming();
    }
    state.counters["nodes"] = 4418 * 6;
}
BENCHMARK(BM_Clone4418SixNodeTemplates)->Unit(benchmark::kMillisecond);
