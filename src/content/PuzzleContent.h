#pragma once

namespace pel {

class Engine;
class LevelControl;

// The puzzle's authored content: the 78 jigsaw shape templates, the 18 gem templates, the piece
// template inside the puzzle template, and the puzzle template's own wiring. Expects the level
// controller's template parents, puzzle template and shared picture material to exist.
void buildPuzzleContent(Engine& engine, LevelControl& levelControl);

}  // namespace pel
