#pragma once

namespace pel {

class TriggerVolume;

// Told when a volume starts or stops overlapping another. Components implement it and are set as a
// volume's listener; a listener must outlive the volumes that point at it (or be cleared from them).
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void onTriggerEnter(TriggerVolume& /*self*/, TriggerVolume& /*other*/) {}
    virtual void onTriggerExit(TriggerVolume& /*self*/, TriggerVolume& /*other*/) {}
};

}  // namespace pel
