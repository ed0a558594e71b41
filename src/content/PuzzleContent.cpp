#include "content/PuzzleContent.h"

namespace pel {

// Placeholder until the shapes land.
void buildPuzzleContent(Engine&, LevelControl&) {}

}  // namespace pel
