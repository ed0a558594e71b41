#pragma once
#include <functional>

#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// The moments the game buzzes at.
enum class VibrationType {
    LevelComplete = 1,  // the last piece is in
    NoMoney = 2,        // an upgrade tapped without the gold for it
    Confirm = 3,        // the vibration switch turned on, so the player feels what it does
};

// A small vibration service. A phone build hands its vibrator in as `device`; the desktop has
// none and only counts. Nothing buzzes while the player's vibration setting is off.
class ZbVibration : public Component {
public:
    MainControl* mc = nullptr;
    std::function<void(int milliseconds)> device;

    void vibrate(VibrationType type);
    // Buzzes asked for that passed the setting, since the game started.
    int buzzCount() const { return buzzCount_; }

    static int millisecondsOf(VibrationType type);

private:
    int buzzCount_ = 0;
};

}  // namespace pel
