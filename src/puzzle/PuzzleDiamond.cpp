#include "puzzle/PuzzleDiamond.h"

namespace pel {

// Placeholders until the diamond layout lands.
void PuzzleDiamond::firstSetting(PuzzlePC* puzzlePC_, Material* mainPicture_) {
    puzzlePC = puzzlePC_;
    mainPicture = mainPicture_;
}
void PuzzleDiamond::create2_renklerineAyir() {}
Color PuzzleDiamond::rengiBul(const Material&) const { return Color{}; }
bool PuzzleDiamond::AreColorsSimilar(const Color&, const Color&, float) { return false; }

}  // namespace pel
