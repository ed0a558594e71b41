#include "puzzle/PiciePC.h"

namespace pel {

// Placeholders until the palettes land.
void PiciePC::piciesAnaRengiBul() {}
EnumColorclassification PiciePC::renkSinifi(const Color&) const { return EnumColorclassification::Empty; }

}  // namespace pel
