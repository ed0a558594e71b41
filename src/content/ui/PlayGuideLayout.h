#pragma once

namespace pel {

class Engine;
class MainControl;
class SceneNode;

// The first level's guide on the in-play panel, wired to a PlayGuide on `gameUI`: "GuideHand" (a
// pointing hand, moved onto the worker button when it shows), "GuideHold" with "GuideHold/Text"
// ("Hold anywhere to speed up") above the bottom bar, both hidden and never taking taps, and
// "LevelNumber" with "LevelNumber/Text" between the gold and the gems.
void buildPlayGuide(Engine& engine, MainControl& mc, SceneNode& gameUI);

}  // namespace pel
