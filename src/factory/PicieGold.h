#pragma once
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// The flying gold piece of large puzzles; its schedule and flight come with the factory.
class PicieGold : public ClonableComponent<PicieGold> {
public:
    MainControl* mc = nullptr;
    int setups = 0;
    int plays = 0;

    void firstSetting(MainControl* mc_, int) {
        mc = mc_;
        ++setups;
    }
    void play() { ++plays; }
};

}  // namespace pel
