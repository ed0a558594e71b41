#pragma once
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// The developer panel; for now it only knows the application controller.
class PanelAdmin : public Component {
public:
    MainControl* mc = nullptr;
};

}  // namespace pel
