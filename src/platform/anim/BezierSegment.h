#pragma once
#include "platform/math/Math.h"

namespace pel {

// One cubic piece of a path: from the previous point to `end`, bent by two control points.
struct BezierSegment {
    Vec3 end{0.f};
    Vec3 control1{0.f};
    Vec3 control2{0.f};
};

}  // namespace pel
