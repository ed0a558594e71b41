#pragma once
#include <cstdint>

namespace pel {

// What one drawn frame cost the GPU front end: every draw call and the triangles it submitted. A
// plain record, so whoever reports frames (the driver, the benchmarks) needs no renderer headers.
struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int sceneDrawCalls = 0;
    int interfaceDrawCalls = 0;
    int cards = 0;  // meshes drawn as their flat cards
};

// What a renderer reports of the last frame it drew of a session: its figures and the time the
// drawing took, waited for.
struct DrawFigures {
    FrameStats stats;
    double drawMs = 0.0;
};

}  // namespace pel
