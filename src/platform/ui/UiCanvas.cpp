/*
 * Turns a tree of anchored elements into screen rectangles, and uses those to list what to draw
 * and to find what a tap meets. Placement runs from the canvas down: rootFrame() starts it and
 * childFrame() derives each level from the one above, in reference units, with pixels applied
 * last. Single-element queries climb to the canvas and replay that path through frameOf(), while
 * drawing and hit-testing share walkShown(), so both see the same order, clipping and hidden
 * nodes. No layout is cached, so a changed element or screen size counts from the next call.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiLayout.h"

namespace pel {

namespace uilayout {

Frame rootFrame(Vec2 canvasSize) {
    Frame f;
    f.layout = UiRect{Vec2(0.f), canvasSize};
    f.pivot = canvasSize * 0.5f;
    return f;
}

// Anchors become two points of the parent's unscaled rectangle, and the pivot is set between them.
// In a 1080 x 1920 parent, centre anchors with size 100 and anchoredPosition (0, 50) give pivot
// (540, 1010) and a rectangle from (490, 960). Anchors 0 to 1 with size -40 span 1040 x 1880.
Frame childFrame(const Frame& parent, const SceneNode& node) {
    const UiElement* e = node.getComponent<UiElement>();
    if (!e) return parent;  // a plain node between elements places nothing
    const UiRect& p = parent.layout;
    const Vec2 a0 = p.min + e->anchorMin * p.size;
    const Vec2 a1 = p.min + e->anchorMax * p.size;
    Frame f;
    f.layout.size = (a1 - a0) + e->size;
    f.pivot = a0 + (a1 - a0) * e->pivot + e->anchoredPosition;
    f.layout.min = f.pivot - f.layout.size * e->pivot;
    const Vec2 s(node.localScale().x, node.localScale().y);
    // Chosen so that the pivot maps to the same canvas point before and after the node's scale.
    // With an unscaled parent, pivot x 540 and scale 0.5, the offset is 270: 540 still maps to
    // 540, while an edge at 490 moves in to 515.
    f.offset = parent.offset + parent.scale * f.pivot * (Vec2(1.f) - s);
    f.scale = parent.scale * s;
    f.rotationDegrees = parent.rotationDegrees + node.localEulerAngles().z;
    return f;
}

Vec2 anchorPoint(const Frame& parent, const UiElement& e) {
    const UiRect& p = parent.layout;
    const Vec2 a0 = p.min + e.anchorMin * p.size;
    const Vec2 a1 = p.min + e.anchorMax * p.size;
    return a0 + (a1 - a0) * e.pivot;
}

UiRect toCanvas(const Frame& f, const UiRect& r) {
    const Vec2 a = f.offset + r.min * f.scale;
    const Vec2 b = f.offset + r.max() * f.scale;
    // A negative scale swaps the corners, so they are sorted again to keep the size non-negative.
    const Vec2 lo = glm::min(a, b);
    return UiRect{lo, glm::max(a, b) - lo};
}

Chain chainTo(const SceneNode& node) {
    Chain c;
    for (const SceneNode* n = &node; n; n = n->parent()) {
        // The nearest canvas ends the climb and its own node stays out of the chain, because
        // rootFrame() already stands for it. Without a canvas the chain reaches the scene root.
        if (UiCanvas* canvas = n->getComponent<UiCanvas>()) {
            c.canvas = canvas;
            break;
        }
        c.nodes.push_back(n);
    }
    std::reverse(c.nodes.begin(), c.nodes.end());
    return c;
}

Vec2 canvasSizeFor(Vec2 screen, float scale) { return scale > 0.f ? screen / scale : Vec2(0.f); }

// The smaller ratio wins, so neither axis of the reference is cut off. A 540 x 1200 screen gives
// min(0.5, 0.625) = 0.5, and canvasSizeFor() then returns 1080 x 2400 units.
float scaleFor(Vec2 screen) {
    return std::min(screen.x / UiCanvas::kReferenceWidth, screen.y / UiCanvas::kReferenceHeight);
}

Frame frameOf(const SceneNode& node, Frame* parentOut, float* pixelsPerUnit) {
    const Chain chain = chainTo(node);
    const Vec2 screen =
        chain.canvas ? chain.canvas->screenSize() : Vec2(UiCanvas::kReferenceWidth, UiCanvas::kReferenceHeight);
    const float ppu = scaleFor(screen);
    if (pixelsPerUnit) *pixelsPerUnit = ppu;
    Frame parent = rootFrame(canvasSizeFor(screen, ppu));
    Frame f = parent;
    // `parent` trails `f` by one node. For the canvas node itself the chain is empty and both stay
    // the root frame.
    for (const SceneNode* n : chain.nodes) {
        parent = f;
        f = childFrame(parent, *n);
    }
    if (parentOut) *parentOut = parent;
    return f;
}

}  // namespace uilayout

using namespace uilayout;

namespace {

UiRect scaled(const UiRect& r, float k) { return UiRect{r.min * k, r.size * k}; }

UiRect intersect(const UiRect& a, const UiRect& b) {
    const Vec2 lo = glm::max(a.min, b.min);
    const Vec2 hi = glm::min(a.max(), b.max());
    // Rectangles that do not meet give a zero size, never a negative one.
    return UiRect{lo, glm::max(hi - lo, Vec2(0.f))};
}

struct Clip {
    bool on = false;
    UiRect rect;
};

int drawOrderOf(const SceneNode* n) {
    const UiElement* e = n->getComponent<UiElement>();
    return e ? e->drawOrder : 0;
}

// The children in draw order; most interface nodes keep every drawOrder at 0 and need no sort.
std::vector<SceneNode*> inDrawOrder(const SceneNode& node) {
    std::vector<SceneNode*> children(node.children().begin(), node.children().end());
    bool sorted = true;
    for (std::size_t i = 1; i < children.size() && sorted; ++i)
        sorted = drawOrderOf(children[i - 1]) <= drawOrderOf(children[i]);
    if (!sorted)
        std::stable_sort(children.begin(), children.end(),
                         [](const SceneNode* a, const SceneNode* b) { return drawOrderOf(a) < drawOrderOf(b); });
    return children;
}

// Visits parents before their children, which is what puts children on top. Only the first call
// asks about the whole hierarchy; below it activeSelf() is enough, since a hidden node ends the
// descent into its subtree. A node without an element is not visited, but its children are, in the
// frame it passes through.
template <class Visit>
void walkShown(const SceneNode& node, const Frame& frame, const Clip& clip, int depth, float ppu, Visit& visit) {
    if (depth == 0 && !node.activeInHierarchy()) return;  // a hidden canvas shows and takes nothing
    for (const SceneNode* child : inDrawOrder(node)) {
        if (!child->activeSelf()) continue;
        const Frame f = childFrame(frame, *child);
        const UiElement* e = child->getComponent<UiElement>();
        const UiRect screen = scaled(toCanvas(f, f.layout), ppu);
        // The element gets the clip from above, not its own: clipChildren limits what lies below
        // it. Nested clips can only shrink.
        if (e) visit(*e, f, screen, clip, depth);
        Clip inner = clip;
        if (e && e->clipChildren) inner = Clip{true, clip.on ? intersect(clip.rect, screen) : screen};
        walkShown(*child, f, inner, depth + 1, ppu, visit);
    }
}

void walkAll(SceneNode& node, const std::string& prefix,
             const std::function<void(UiElement&, const std::string&)>& visit) {
    // The loop runs over a copy of the child list, so siblings added by the visitor are not
    // visited, while children it adds to `child` are.
    for (SceneNode* child : inDrawOrder(node)) {
        const std::string path = prefix.empty() ? child->name() : prefix + "/" + child->name();
        if (UiElement* e = child->getComponent<UiElement>()) visit(*e, path);
        walkAll(*child, path, visit);
    }
}

}  // namespace

void UiCanvas::setScreenSize(Vec2 pixels) {
    // Keeps both sides above zero, which the divisions by the scale factor rely on.
    if (!(std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x > 0.f && pixels.y > 0.f)) return;
    screenSize_ = pixels;
}

float UiCanvas::scaleFactor() const { return scaleFor(screenSize_); }

Vec2 UiCanvas::canvasSize() const { return canvasSizeFor(screenSize_, scaleFactor()); }

UiRect UiCanvas::screenRect(const UiElement& element) const {
    float ppu = 1.f;
    // frameOf() climbs from the element, so the size and scale come from the nearest canvas above
    // it.
    const Frame f = frameOf(element.node(), nullptr, &ppu);
    return scaled(toCanvas(f, f.layout), ppu);
}

UiRect UiCanvas::parentRect(const UiElement& element) const {
    Frame parent;
    frameOf(element.node(), &parent, nullptr);
    return parent.layout;
}

Vec2 UiCanvas::layoutToScreen(const UiElement& element, Vec2 local) const {
    float ppu = 1.f;
    const Frame f = frameOf(element.node(), nullptr, &ppu);
    return (f.offset + local * f.scale) * ppu;
}

Vec2 UiCanvas::screenToLayout(const UiElement& element, Vec2 pixels) const {
    float ppu = 1.f;
    const Frame f = frameOf(element.node(), nullptr, &ppu);
    const Vec2 c = pixels / ppu - f.offset;
    // Undoes layoutToScreen() from the outside in. An axis scaled to zero has no inverse and
    // yields 0.
    return Vec2(f.scale.x != 0.f ? c.x / f.scale.x : 0.f, f.scale.y != 0.f ? c.y / f.scale.y : 0.f);
}

void UiCanvas::collectDrawList(std::vector<UiDrawItem>& out) const {
    const float ppu = scaleFactor();
    auto visit = [&](const UiElement& e, const Frame& f, const UiRect& screen, const Clip& clip, int depth) {
        UiDrawItem item;
        item.element = &e;
        item.kind = e.kind;
        item.rect = screen;
        item.pivot = (f.offset + f.pivot * f.scale) * ppu;
        item.rotationDegrees = f.rotationDegrees;
        item.color = e.color;
        item.shape = e.shape;
        // Corners stay round under uneven scaling by following the smaller axis: radius 20 at 0.5
        // pixels per unit and scale (2, 1) gives 10 pixels.
        item.cornerRadius = e.cornerRadius * ppu * std::min(std::abs(f.scale.x), std::abs(f.scale.y));
        item.sprite = e.sprite.texture ? &e.sprite : nullptr;
        item.preserveAspect = e.preserveAspect;
        if (e.kind == UiKind::Text) {
            item.text = &e.text;
            item.fontSize = e.fontSize * ppu * std::abs(f.scale.y);
            item.textAlign = e.textAlign;
        }
        item.clipped = clip.on;
        item.clip = clip.rect;
        item.depth = depth;
        out.push_back(item);
    };
    walkShown(node(), rootFrame(canvasSize()), Clip{}, 0, ppu, visit);
}

std::vector<UiDrawItem> UiCanvas::drawList() const {
    std::vector<UiDrawItem> out;
    collectDrawList(out);
    return out;
}

UiHit UiCanvas::hitTest(Vec2 pixels) const {
    UiHit hit;
    const float ppu = scaleFactor();
    auto visit = [&](const UiElement& e, const Frame&, const UiRect& screen, const Clip& clip, int) {
        // Edges count as inside in contains(), so an element with no area must be ruled out before
        // it.
        if (!e.raycastTarget || screen.size.x <= 0.f || screen.size.y <= 0.f) return;
        if (!screen.contains(pixels) || (clip.on && !clip.rect.contains(pixels))) return;
        hit.target = const_cast<UiElement*>(&e);  // later in draw order lies on top
    };
    walkShown(node(), rootFrame(canvasSize()), Clip{}, 0, ppu, visit);
    // Only the topmost target's ancestors are searched, so a panel without a handler blocks a
    // button behind it. The climb stops short of the canvas node.
    for (SceneNode* n = hit.target ? &hit.target->node() : nullptr; n && n != &node(); n = n->parent()) {
        UiElement* e = n->getComponent<UiElement>();
        if (e && e->isButton()) {
            hit.button = e;
            break;
        }
    }
    return hit;
}

UiHit UiCanvas::tap(Vec2 pixels) {
    UiHit hit = hitTest(pixels);
    // hitTest() also reports buttons that may not fire; the element's own tap() decides, and its
    // answer becomes `fired`.
    if (hit.button) hit.fired = hit.button->tap();
    return hit;
}

void UiCanvas::forEachElement(const std::function<void(UiElement&, const std::string&)>& visit) const {
    walkAll(node(), std::string(), visit);
}

Vec3 UiCanvas::worldToScreen(const Camera& camera, const Vec3& world) const {
    Vec3 p = camera.worldToScreenPoint(world);
    const Vec2 cameraScreen = camera.screenSize();
    // Rescales by the ratio of the two screens: x 800 on a 1080 wide camera becomes 400 on a 540
    // wide canvas. The depth is left alone, and a camera without a size leaves the point as it is.
    if (cameraScreen.x > 0.f && cameraScreen.y > 0.f) {
        p.x *= screenSize_.x / cameraScreen.x;
        p.y *= screenSize_.y / cameraScreen.y;
    }
    return p;
}

UiCanvas* UiCanvas::of(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->parent())
        if (UiCanvas* c = n->getComponent<UiCanvas>()) return c;
    return nullptr;
}

}  // namespace pel
