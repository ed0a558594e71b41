#pragma once
#include <array>
#include <string>

#include "platform/scene/Mesh.h"

namespace pel {

// Faceted stones for diamond levels: a flat table on top, a crown of facets down to the girdle
// (the widest outline, at y = 0) and a pavilion of facets meeting in a point below. One material
// slot; every facet is flat shaded.
class GemMesh {
public:
    static constexpr int kStyles = 18;
    static constexpr float kRadius = 0.45f;  // girdle radius along its longer axis, in cells

    struct Style {
        int sides;          // corners of the girdle outline (points of a star)
        float starInner;    // radius of a star's inner corners; 1 for a plain polygon
        float aspect;       // length along z over width along x
        float crown;        // table height above the girdle
        float table;        // table size relative to the girdle
        float pavilion;     // depth of the point below the girdle
        float turnDegrees;  // turn of the outline about y
    };

    // Style k is the template "gem_" + two digits of k + 1.
    static const std::array<Style, kStyles>& styles();
    static Mesh build(const Style& style, std::string name);
};

}  // namespace pel
