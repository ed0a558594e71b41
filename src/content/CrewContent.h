#pragma once

namespace pel {

class Engine;
class LevelControl;

// The machine templates (Normal and Double format) and the two worker templates (standard and
// extra), hidden under the level controller's pool node, with every point and volume they use.
void buildCrewContent(Engine& engine, LevelControl& lc);

}  // namespace pel
