#pragma once
#include "platform/store/RecordJson.h"

namespace pel {

// The tuning values as the server sends them at start-up; merged into GameJson when
// settingNumber is higher than the stored one.
struct JsonGameSetting {
    int settingNumber = 0;
    int reklamOyunSonuCikmaYuzdesi = 0;    // interstitial chance in percent, as in GameJson
    int reklamKacSaniyedeBirCiksin = 300;  // seconds between timed interstitials, as in GameJson
    int isPublishertatics = 0;             // 0 off, anything else on: the server sends a number

    static constexpr auto jsonFields() {
        return pel::jsonFields(
            PEL_FIELD(JsonGameSetting, settingNumber), PEL_FIELD(JsonGameSetting, reklamOyunSonuCikmaYuzdesi),
            PEL_FIELD(JsonGameSetting, reklamKacSaniyedeBirCiksin), PEL_FIELD(JsonGameSetting, isPublishertatics));
    }
};

}  // namespace pel
