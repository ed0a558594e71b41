#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// The developer panel: a stand-in that holds the application controller and has no buttons.
class PanelAdmin : public Component {
public:
    MainControl* mc = nullptr;
    std::string textInfoLines;  // the panel's log, newest line first

    // Puts `str` and a line break in front of the log.
    void setTextInfo(const std::string& str) { textInfoLines.insert(0, str + "\n"); }
};

}  // namespace pel
