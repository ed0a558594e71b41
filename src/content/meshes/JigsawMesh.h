#pragma once
#include <string>
#include <vector>

#include "platform/scene/Mesh.h"

namespace pel {

// The extruded outline of a jigsaw piece. The cell is the square -0.5..0.5 on x and z (up edge at
// +z, right edge at +x); the mesh and its texture coordinates span the 1.66666-cell picture window
// around it, so tabs reach into the third of a cell outside every edge. Edge code 0 is flat, 1 a
// tab bulging out and 2 a blank cut in by the same curve, so a 1 fits the 2 of its neighbour.
class JigsawMesh {
public:
    static constexpr float kWindow = 1.66666f;  // mesh extent, in cells
    static constexpr float kHalfWindow = kWindow * 0.5f;
    static constexpr float kThickness = 0.2f;
    static constexpr int kFaceSlot = 0, kSideSlot = 1, kBottomSlot = 2;

    // In the order the outline walks them, counter-clockwise seen from above.
    enum class Side { Down, Right, Up, Left };

    // "0121": the codes as digits in the order left, up, right, down.
    static std::string templateName(int left, int up, int right, int down);
    // Every combination of 0, 1 and 2 but the three with four equal codes has a template.
    static bool hasTemplate(int left, int up, int right, int down);

    // One side's points as (x, z), from the corner where it starts to the corner where it ends.
    static std::vector<Vec2> edge(Side side, int code);
    // The whole outline, counter-clockwise as (x, z), each corner once, starting at (-0.5, -0.5).
    static std::vector<Vec2> outline(int left, int up, int right, int down);
    // Face (slot 0) on top at y = kThickness, side walls (slot 1), bottom (slot 2) at y = 0.
    // Texture coordinates map the window linearly: u along +x, v along +z. Bounds are the window.
    static Mesh build(int left, int up, int right, int down);

    // The planar texture coordinates of a point (x, z).
    static Vec2 windowUv(const Vec2& xz) { return (xz + Vec2(kHalfWindow)) / kWindow; }
};

}  // namespace pel
