#pragma once
#include <vector>

#include "level/LevelTypes.h"

namespace pel {

class LevelPC;

// Upgrade steps and tables of the level being played. Each kind has a current step, a value per
// step and a price per step (the cost of moving on to the next step; the last step's is never
// paid). A new object is made for every level, so nothing carries over between levels.
class LevelProperties {
public:
    // The level scene these upgrades belong to; not owned.
    LevelPC* level = nullptr;

    // Current steps, changed directly by the purchase code, the saved-level restore and the admin
    // panel.
    int cr_WorkerCountIndex = 0;
    int cr_WorkerCapasityIndex = 0;
    int cr_SpeedIndex = 0;
    int cr_IncomeIndex = 0;
    int cr_MachineCountIndex = 0;
    int cr_MachineCapasityIndex = 0;

    // Starting steps of a new level, then fresh tables.
    void firstSetting(LevelPC* level_);
    // Rebuilds the twelve lists from the fixed tables; the steps stay as they are.
    void firstValuesSetting();

    // Each of these gives 0 (or false) for Blank and any value outside the enum. A step outside
    // its list reads as the nearest end, so a step restored from a damaged save or set by the
    // admin panel shows the maximum instead of reading past the table.
    int propertiesIndex(EnumPropertiesType kind) const;
    int get_propertiesValues(EnumPropertiesType kind) const;
    // The price of the next step.
    int get_protpertiesMoneys(EnumPropertiesType kind) const;
    // True once the last step is reached.
    bool isPropertiesMax(EnumPropertiesType kind) const;
    // True when `step` is one of the steps of `kind`'s table; false for Blank and any value
    // outside the enum. Stored steps are checked with it before a saved level is resumed.
    bool isStepInTable(EnumPropertiesType kind, int step) const;

private:
    const std::vector<int>* valuesOf(EnumPropertiesType kind) const;
    const std::vector<int>* moneysOf(EnumPropertiesType kind) const;

    std::vector<int> workerCountList, workerCountMoneys;
    std::vector<int> workerCapasityList, workerCapasityMoneys;
    std::vector<int> speedList, speedMoneys;
    std::vector<int> incomeList, incomeMoneys;
    std::vector<int> machineCapasityList, machineCapasityMoneys;
    std::vector<int> machineCountList, machineCountMoneys;
};

}  // namespace pel
