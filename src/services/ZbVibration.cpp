#include "services/ZbVibration.h"

#include "core/MainControl.h"
#include "core/ZbPrefs.h"

namespace pel {

int ZbVibration::millisecondsOf(VibrationType type) {
    switch (type) {
    case VibrationType::LevelComplete: return 300;
    case VibrationType::NoMoney: return 40;
    case VibrationType::Confirm: return 60;
    }
    return 0;
}

void ZbVibration::vibrate(VibrationType type) {
    // Read at every call, as the sound setting is: the switch takes effect at once.
    if (!mc || !mc->zbPrefs || !mc->zbPrefs->gameJson.isVibration) return;
    ++buzzCount_;
    if (device) device(millisecondsOf(type));
}

}  // namespace pel
