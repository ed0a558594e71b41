#pragma once
#include <functional>
#include <string>

#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/math/Math.h"

namespace pel {

// A screen-space interface element on a node: anchored position and size in reference pixels
// (1080 x 1920 portrait), colour, optional text, and a tap handler when it is a button.
// The node's local scale is the element's scale.
class UiElement : public ClonableComponent<UiElement> {
public:
    Vec2 anchoredPosition{0.f};
    Vec2 size{100.f, 100.f};
    Vec2 anchor{0.5f, 0.5f};  // 0..1 of the parent's rectangle
    Color color{};
    std::string text;
    bool interactable = true;
    std::function<void()> onClick;
    // The handler the button is bound to, "<Class>.<method>", with its fixed index; lets tools
    // and tests tap a button by its binding.
    std::string clickHandler;
    int clickIndex = 0;

    // A tap reaches onClick only when the element is shown and enabled.
    bool tap();
};

}  // namespace pel
