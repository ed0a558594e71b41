#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Color.h"
#include "platform/ui/UiElement.h"

namespace pel {

class Scene;
class SceneNode;
class UiCanvas;

// Authoring helpers for interface trees built in code. Each makes a node under `parent` with one
// UiElement of the kind named, centred on its parent (place() or fillParent() to move it).
namespace ui {

// A root node carrying the canvas and a Group element.
UiCanvas& addCanvas(Scene& scene, std::string_view name, SceneNode* parent = nullptr);
UiElement& addGroup(SceneNode& parent, std::string_view name);
// Images take taps (they shield what lies below) unless told otherwise.
UiElement& addImage(SceneNode& parent, std::string_view name, const Color& color,
                    bool raycastTarget = true);
// Texts never take taps; a tap on one goes to what lies below it (its button).
UiElement& addText(SceneNode& parent, std::string_view name, std::string text, float fontSize, const Color& color);
// An Image bound as a button.
UiElement& addButton(SceneNode& parent, std::string_view name, const Color& color, std::string_view handler, int index, std::function<void()> onClick);

}  // namespace ui
}  // namespace pel
