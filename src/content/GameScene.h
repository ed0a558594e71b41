#pragma once
#include <cstdint>
#include <functional>

namespace pel {

class Engine;
class MainControl;

// The authored game scene, built in code: the application controller's node with its controllers,
// the camera rig, the interface root, the templates the levels are cloned from, and the timer node.
// Returns the application controller; its scene start has not run yet.
// `epochSeconds` is the wall clock for new user ids; only the shell reads clocks.
MainControl& buildGameScene(Engine& engine, std::function<std::int64_t()> epochSeconds);

}  // namespace pel
