#pragma once
#include <vector>

#include "platform/base/Color.h"
#include "puzzle/Grid2.h"
#include "puzzle/PuzzleTypes.h"

namespace pel {

struct Material;

// Colour grouping of a diamond level: samples the picture at every cell centre and groups similar
// colours, so cells of one group share a gem shape.
class PuzzleDiamond {
public:
    static constexpr int kGemStyles = 18;

    PuzzlePC* puzzlePC = nullptr;
    int totalX = 0, totalY = 0;
    std::vector<Color> colorSmiliarList;   // one representative per group, in creation order
    Grid2<Color> imgColors;                // colour at the centre of each cell
    Grid2<int> diamondColorSmiliarIndexs;  // group of each cell
    Grid2<int> diamondColorStyleIndexs;    // group mod 18: the gem shape
    Material* mainPicture = nullptr;

    void firstSetting(PuzzlePC* puzzlePC_, Material* mainPicture_);
    void create2_renklerineAyir();                     // samples and groups every cell
    Color rengiBul(const Material& pictureimg) const;  // texel at the material's texture offset
    static bool AreColorsSimilar(const Color& c1, const Color& c2, float tolerance);
};

}  // namespace pel
