#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiTypes.h"

namespace pel {

class SceneNode;
class UiCanvas;

// A screen-space interface element on a node, placed the way phone interface toolkits place them:
// inside its parent's rectangle by anchors, a pivot, an anchored position and a size, all in
// reference units of the canvas (a 1080 x 1920 portrait screen, scaled to the real one by UiCanvas).
//
// Placement: the anchors pick a point (anchorMin == anchorMax) or a span (stretching) of the
// parent's rectangle, 0..1 from its bottom left. `size` is the element's size for a point anchor
// and what is added to the span for a stretched one. anchoredPosition moves the pivot away from its
// anchor point. The node's local scale scales the element and its children about the pivot; the
// node's local z rotation turns what is drawn (hit-testing ignores rotation). The node's local
// position is not used: an interface element is placed by its anchored position alone.
//
// Showing: the node's active flag; an element is shown when it is active in the hierarchy.
// Taps: an element with raycastTarget takes a tap that lands on it, also when it has no handler (a
// shown panel shields what lies below). A button is an element with onClick; a tap reaches it when
// it lands on it or on one of its children, and fires only while the button is shown and
// interactable. Copies made from a template by Scene::instantiate copy everything, the handler too;
// bind the copy anew when it should call something else.
class UiElement : public ClonableComponent<UiElement> {
public:
    UiKind kind = UiKind::Group;

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.f};  // reference units, pivot from the anchor point
    Vec2 size{100.f, 100.f};     // reference units (added to the span when stretched)

    // Image: fill, or tint of the sprite. Text: the text colour. Groups keep it for the palette.
    Color color{};
    UiShape shape = UiShape::Rect;
    float cornerRadius = 0.f;  // reference units, RoundedRect only
    UiSprite sprite;           // no texture: a flat shape of `color`
    bool preserveAspect = false;

    std::string text;       // Text only; '\n' breaks lines
    float fontSize = 40.f;  // reference units, the height of a line
    UiTextAlign textAlign = UiTextAlign::Centre;

    // Children are drawn and hit only inside this element's rectangle (scrolling lists).
    bool clipChildren = false;
    // Among siblings a higher value is drawn later, on top (a loading cover over panels that are
    // added after it); equal values keep the order the nodes were made in.
    int drawOrder = 0;

    bool raycastTarget = false;
    bool interactable = true;  // a button that is not interactable takes taps but never fires
    std::function<void()> onClick;
    // The handler the button is bound to, "<Class>.<method>", with its fixed index; lets tools
    // and tests tap a button by its binding.
    std::string clickHandler;
    int clickIndex = 0;

    bool isButton() const { return static_cast<bool>(onClick); }
    // A tap reaches onClick only when the element is shown and enabled.
    bool tap();
    // Makes the element a button bound to "<Class>.<method>" with `index`; it takes taps from now.
    UiElement& bind(std::string_view handler, int index, std::function<void()> fn);

    // Authoring helpers; each returns the element for chaining.
    UiElement& place(Vec2 anchor, Vec2 anchoredPosition_, Vec2 size_);
    // Stretches over the parent's rectangle, each edge moved inwards by its inset.
    UiElement& fillParent(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);
    UiElement& setPivot(Vec2 pivot_) {
        pivot = pivot_;
        return *this;
    }
    UiElement& setColor(const Color& color_) {
        color = color_;
        return *this;
    }
    UiElement& setText(std::string text_) {
        text = std::move(text_);
        return *this;
    }
    UiElement& setShown(bool shown);
    bool isShown() const;

    // Geometry, through the canvas above the element (a default reference canvas when there is
    // none). Screen points are pixels from the bottom left.
    UiCanvas* canvas() const;
    UiRect screenRect() const;
    Vec2 screenPosition() const;  // where the pivot is on screen
    // Moves the element so that its pivot lands on `pixels`.
    void setScreenPosition(Vec2 pixels);
    // The pivot relative to the parent's pivot, in the parent's reference units (the element's
    // "local position" in phone toolkits' terms).
    Vec2 localPoint() const;
    void setLocalPoint(Vec2 local);
    // The anchored position that would put the pivot at `local` (see localPoint); for animating
    // towards a local point with the animator's anchored-position move.
    Vec2 anchoredPositionForLocalPoint(Vec2 local) const;
    // Moves the node under `newParent` keeping the element where it is on screen.
    void setParentKeepScreen(SceneNode& newParent);
};

}  // namespace pel
