#pragma once
#include "platform/scene/Component.h"

namespace pel {

// Decides between levels whether to ask the player to rate the game. A stand-in: it counts the
// checks and shows no dialog.
class ZBRateUs : public Component {
public:
    int checks = 0;

    void firstSetting() {}
    void setRateUs() { ++checks; }
};

}  // namespace pel
