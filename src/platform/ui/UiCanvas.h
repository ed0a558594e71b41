#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiTypes.h"

namespace pel {

class Camera;
class SceneNode;
class UiElement;

// One thing the renderer draws, in screen pixels (bottom-left origin), in draw order: parents
// before children, earlier siblings before later ones, so later items lie on top. Pointers refer
// to the element and stay valid until the interface tree changes; build the list every frame.
struct UiDrawItem {
    const UiElement* element = nullptr;
    UiKind kind = UiKind::Group;
    UiRect rect;                  // after every scale on the way down
    Vec2 pivot{0.f};              // the point the rotation turns about
    float rotationDegrees = 0.f;  // counter-clockwise, summed down the tree
    Color color{};
    UiShape shape = UiShape::Rect;
    float cornerRadius = 0.f;          // pixels
    const UiSprite* sprite = nullptr;  // null when the element has no texture
    bool preserveAspect = false;
    const std::string* text = nullptr;  // Text items only
    float fontSize = 0.f;               // pixels
    UiTextAlign textAlign = UiTextAlign::Centre;
    bool clipped = false;  // draw only inside `clip`
    UiRect clip;
    int depth = 0;  // below the canvas root
};

// What a tap at a screen point meets: the topmost shown raycast target under it, the button that
// target belongs to (itself or its nearest ancestor with a handler), and whether the button fired.
// A tap that meets no target belongs to the game below.
struct UiHit {
    UiElement* target = nullptr;
    UiElement* button = nullptr;
    bool fired = false;

    bool taken() const { return target != nullptr; }
};

// The root of a screen-space interface: scales a portrait reference screen (1080 x 1920 units)
// to the real screen, lays the element tree out, lists what to draw and routes taps.
//
// Scaling keeps the whole reference screen visible: one reference unit is
// min(screen width / 1080, screen height / 1920) pixels, so on a screen taller than 9:16 the canvas
// is 1080 units wide and taller than 1920 (anchors to the top and bottom edges spread out), and on a
// wider one it is 1920 units high and wider than 1080.
//
// The shell asks tap() before it gives a press to the game: a tap the interface takes never
// reaches the game.
class UiCanvas : public Component {
public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    // Sizes that are not positive and finite are ignored.
    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screenSize_; }
    float scaleFactor() const;  // pixels per reference unit
    Vec2 canvasSize() const;    // the screen in reference units
    Vec2 screenToCanvas(Vec2 pixels) const { return pixels / scaleFactor(); }
    Vec2 canvasToScreen(Vec2 units) const { return units * scaleFactor(); }

    // The element's rectangle on screen (its own and its ancestors' scales applied). An element
    // outside this canvas's tree is measured as if it sat at the root.
    UiRect screenRect(const UiElement& element) const;
    // The rectangle of the element's parent in reference units, unscaled: what its anchors refer to.
    UiRect parentRect(const UiElement& element) const;
    // Where a point at `local` in the element's own layout space (the space its children's
    // rectangles are given in) lies on screen.
    Vec2 layoutToScreen(const UiElement& element, Vec2 local) const;
    Vec2 screenToLayout(const UiElement& element, Vec2 pixels) const;

    // Every shown element in draw order; Groups are listed too (kind Group) so a renderer or a test
    // sees the whole placement, and hidden subtrees are left out.
    void collectDrawList(std::vector<UiDrawItem>& out) const;
    std::vector<UiDrawItem> drawList() const;

    UiHit hitTest(Vec2 pixels) const;
    // hitTest, then fires the button when it is shown and interactable.
    UiHit tap(Vec2 pixels);

    // Every element below the root (not the root itself), shown or not, in draw order, with its
    // path of node names from the root ("Panel/Button/Text").
    void forEachElement(const std::function<void(UiElement&, const std::string& path)>& visit) const;

    // A world point as a screen point of this canvas through `camera`: x, y in pixels, z the depth
    // along the view (negative: behind the camera). The camera's own screen size is scaled to
    // this canvas's when the two differ.
    Vec3 worldToScreen(const Camera& camera, const Vec3& world) const;

    // The canvas whose tree holds `node` (the node itself or an ancestor), or null.
    static UiCanvas* of(const SceneNode& node);

private:
    Vec2 screenSize_{kReferenceWidth, kReferenceHeight};
};

}  // namespace pel
