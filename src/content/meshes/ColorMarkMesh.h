#pragma once
#include <string>

#include "platform/scene/Mesh.h"
#include "puzzle/ColorMark.h"

namespace pel {

// The flat symbols gems carry as colour marks: one outline each in the x-z plane at y = 0, facing
// up, about kRadius from the centre (a square's corners a quarter further, so it never reads as
// the circle), with its point or top towards +z (the far side of the frame, the top of the
// screen). One material slot: the ink.
class ColorMarkMesh {
public:
    static constexpr float kRadius = 0.27f;  // in cells: about the table of the gem cuts

    static Mesh build(ColorMark mark, std::string name);
};

}  // namespace pel
