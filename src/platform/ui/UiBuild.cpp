/*
 * Builds interface nodes in code. Each helper goes through add(), which creates the node in the
 * given scene, attaches a UiElement and sets its kind; the helper then fills in what that kind
 * needs and leaves the rest at the element's defaults, to be changed through the returned
 * reference.
 */
#include "platform/ui/UiBuild.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"

namespace pel::ui {

namespace {
UiElement& add(Scene& scene, SceneNode* parent, std::string_view name, UiKind kind) {
    UiElement& e = scene.createNode(name, parent).addComponent<UiElement>();
    e.kind = kind;
    return e;
}
}  // namespace

UiCanvas& addCanvas(Scene& scene, std::string_view name, SceneNode* parent) {
    UiElement& e = add(scene, parent, name, UiKind::Group);
    // The canvas shares its node with the Group element. Layout and drawing start at that node's
    // children, so this element's own anchors and size play no part in them.
    return e.node().addComponent<UiCanvas>();
}

UiElement& addGroup(SceneNode& parent, std::string_view name) {
    return add(parent.scene(), &parent, name, UiKind::Group);
}

UiElement& addImage(SceneNode& parent, std::string_view name, const Color& color, bool raycastTarget) {
    UiElement& e = add(parent.scene(), &parent, name, UiKind::Image);
    e.color = color;
    e.raycastTarget = raycastTarget;
    return e;
}

UiElement& addText(SceneNode& parent, std::string_view name, std::string text, float fontSize, const Color& color) {
    UiElement& e = add(parent.scene(), &parent, name, UiKind::Text);
    e.text = std::move(text);
    e.fontSize = fontSize;
    e.color = color;
    return e;
}

UiElement& addButton(SceneNode& parent, std::string_view name, const Color& color, std::string_view handler,
                     int index, std::function<void()> onClick) {
    UiElement& e = addImage(parent, name, color, true);
    e.bind(handler, index, std::move(onClick));
    return e;
}

}  // namespace pel::ui
