#include "platform/ui/UiElement.h"

#include "platform/scene/SceneNode.h"

namespace pel {

bool UiElement::tap() {
    if (!interactable || !node().activeInHierarchy() || !onClick) return false;
    onClick();
    return true;
}

}  // namespace pel
