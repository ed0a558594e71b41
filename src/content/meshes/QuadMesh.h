#pragma once
#include <string>

#include "platform/scene/Mesh.h"

namespace pel {

// A flat square of one cell (-0.5..0.5 on x and z) facing +y, texture coordinates 0..1 with u
// along +x and v along +z. The flat views, frame edges and diamond back plates use it.
class QuadMesh {
public:
    static Mesh build(std::string name);
};

}  // namespace pel
