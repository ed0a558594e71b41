#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiTypes.h"

namespace pel {

class SceneNode;
class UiCanvas;
class UiElement;

// The placement arithmetic shared by UiCanvas and UiElement; not for game code.
namespace uilayout {

// An element's rectangle in its layout space (the space its parent's children are laid out in,
// which is also the space its own children refer to), and the map from that space to canvas
// units: canvas = offset + point * scale, which carries every scale above and of the element.
struct Frame {
    UiRect layout;
    Vec2 pivot{0.f};  // in the same layout space
    Vec2 offset{0.f};
    Vec2 scale{1.f};
    float rotationDegrees = 0.f;
};

struct Chain {
    UiCanvas* canvas = nullptr;
    std::vector<const SceneNode*> nodes;  // below the canvas (or the scene root), top first
};

Frame rootFrame(Vec2 canvasSize);
Frame childFrame(const Frame& parent, const SceneNode& node);
// The pivot position the element would have with a zero anchored position.
Vec2 anchorPoint(const Frame& parent, const UiElement& e);
UiRect toCanvas(const Frame& f, const UiRect& r);
Chain chainTo(const SceneNode& node);
float scaleFor(Vec2 screen);
Vec2 canvasSizeFor(Vec2 screen, float scale);
// The element's frame, its parent's, and the canvas's pixels per reference unit.
Frame frameOf(const SceneNode& node, Frame* parentOut, float* pixelsPerUnit);

}  // namespace uilayout
}  // namespace pel
