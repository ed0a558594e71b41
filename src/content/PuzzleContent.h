#pragma once

namespace pel {

class Engine;
class LevelControl;

// The puzzle's authored content: the 78 jigsaw shape templates, the 18 gem templates, the piece
// template inside the puzzle template, and the puzzle template's own wiring.
void buildPuzzleContent(Engine& engine, LevelControl& levelControl);

}  // namespace pel
