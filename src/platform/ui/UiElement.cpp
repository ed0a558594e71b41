/*
 * Works out where an element lies on screen and turns wanted positions back into its anchored
 * position. The getters take a frame from frameOf, work in canvas units and multiply by the pixels
 * per unit last; the setters take the parent's frame and undo those steps. No geometry is cached
 * here, so results follow the tree as it stands.
 */
#include "platform/ui/UiElement.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLayout.h"

namespace pel {

using namespace uilayout;

bool UiElement::tap() {
    if (!interactable || !node().activeInHierarchy() || !onClick) return false;
    onClick();
    return true;
}

UiElement& UiElement::bind(std::string_view handler, int index, std::function<void()> fn) {
    clickHandler = handler;
    clickIndex = index;
    onClick = std::move(fn);
    raycastTarget = true;
    return *this;
}

UiElement& UiElement::place(Vec2 anchor, Vec2 anchoredPosition_, Vec2 size_) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = anchoredPosition_;
    size = size_;
    return *this;
}

UiElement& UiElement::fillParent(float left, float bottom, float right, float top) {
    anchorMin = Vec2(0.f);
    anchorMax = Vec2(1.f);
    // With pivot p the rectangle runs from span.min - size * p + anchoredPosition.
    size = Vec2(-(left + right), -(bottom + top));
    // With left 10, right 30, a parent 1000 wide and pivot 0.5, size.x is -40 and
    // anchoredPosition.x is -10, so the rectangle runs from 10 to 970. The present pivot is baked
    // in, so set it first.
    anchoredPosition = Vec2(left, bottom) - Vec2(left + right, bottom + top) * pivot;
    return *this;
}

UiElement& UiElement::setShown(bool shown) {
    node().setActive(shown);
    return *this;
}

bool UiElement::isShown() const { return node().activeInHierarchy(); }

UiCanvas* UiElement::canvas() const { return UiCanvas::of(node()); }

UiRect UiElement::screenRect() const {
    float ppu = 1.f;
    const Frame f = frameOf(node(), nullptr, &ppu);
    const UiRect r = toCanvas(f, f.layout);
    return UiRect{r.min * ppu, r.size * ppu};
}

Vec2 UiElement::screenPosition() const {
    float ppu = 1.f;
    const Frame f = frameOf(node(), nullptr, &ppu);
    return (f.offset + f.pivot * f.scale) * ppu;
}

void UiElement::setScreenPosition(Vec2 pixels) {
    Frame parent;
    float ppu = 1.f;
    frameOf(node(), &parent, &ppu);
    // The pivot lies at parent.offset + pivot * parent.scale in canvas units, whatever the
    // element's own scale; a parent scaled to nothing cannot place it anywhere.
    if (ppu <= 0.f || parent.scale.x == 0.f || parent.scale.y == 0.f) return;
    // With 0.5 pixels per unit, parent offset 100 and parent scale 2, pixel 300 becomes (600 -
    // 100) / 2 = 250 in layout space.
    const Vec2 wanted = (pixels / ppu - parent.offset) / parent.scale;
    anchoredPosition = wanted - anchorPoint(parent, *this);
}

Vec2 UiElement::localPoint() const {
    Frame parent;
    const Frame f = frameOf(node(), &parent, nullptr);
    return f.pivot - parent.pivot;
}

void UiElement::setLocalPoint(Vec2 local) { anchoredPosition = anchoredPositionForLocalPoint(local); }

Vec2 UiElement::anchoredPositionForLocalPoint(Vec2 local) const {
    Frame parent;
    frameOf(node(), &parent, nullptr);
    return parent.pivot + local - anchorPoint(parent, *this);
}

void UiElement::setParentKeepScreen(SceneNode& newParent) {
    // Read before the move, because the frame depends on the parent. Just the pivot is held; size
    // and anchors stay, so the rectangle may change.
    const Vec2 at = screenPosition();
    node().setParent(&newParent, false);
    setScreenPosition(at);
}

}  // namespace pel
