#pragma once
#include "platform/scene/Component.h"

namespace pel {

// Decides between levels whether to ask the player to rate the game. The dialog itself comes with
// the interface; for now the checks are only counted.
class ZBRateUs : public Component {
public:
    int checks = 0;

    void firstSetting() {}
    void setRateUs() { ++checks; }
};

}  // namespace pel
