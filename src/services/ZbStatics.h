#pragma once
#include "platform/scene/Component.h"

namespace pel {

// Publisher-analytics hooks. A stand-in: it counts the calls and reports nothing.
class ZbStatics : public Component {
public:
    int gameStarts = 0;
    int levelStarts = 0;
    int levelEnds = 0;

    void firstSetting() {}
    void gameStart() { ++gameStarts; }
    void levelStart() { ++levelStarts; }
    void levelEnd() { ++levelEnds; }
};

}  // namespace pel
