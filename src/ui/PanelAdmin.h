#pragma once
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// The developer panel: a stand-in that holds the application controller and has no buttons.
class PanelAdmin : public Component {
public:
    MainControl* mc = nullptr;
};

}  // namespace pel
