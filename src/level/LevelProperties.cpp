/*
 * Holds the upgrade steps of one level and answers what a kind's current step is worth and what
 * the next one costs. Each such query goes the same way: one switch picks the step, another the
 * list, and at() reads the list with the step held inside its ends. The value and price lists of a
 * kind have equal length, so one step indexes both. Until firstSetting has run the lists are
 * empty, and values and prices read as 0.
 */
#include "level/LevelProperties.h"

#include <cstddef>

namespace pel {

namespace {

// A step outside the list reads as the nearest end; an empty list reads as 0.
int at(const std::vector<int>& list, int step) {
    // Tested first, because last would be -1 for an empty list and the clamp would then give a bad
    // index.
    if (list.empty()) return 0;
    const int last = static_cast<int>(list.size()) - 1;
    // On the 31-entry speed table a step of 40 reads entry 30, which is 52, and a step of -1 reads
    // entry 0, which is 10.
    const int clamped = step < 0 ? 0 : (step > last ? last : step);
    return list[static_cast<std::size_t>(clamped)];
}

}  // namespace

void LevelProperties::firstSetting(LevelPC* level_) {
    level = level_;
    cr_WorkerCountIndex = 0;
    cr_WorkerCapasityIndex = 1;
    cr_SpeedIndex = 1;
    cr_IncomeIndex = 1;
    cr_MachineCountIndex = 1;
    cr_MachineCapasityIndex = 1;
    firstValuesSetting();
}

void LevelProperties::firstValuesSetting() {
    workerCountList = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    workerCountMoneys = {0, 25, 100, 250, 500, 1000, 2000, 3000, 4000, 5000, 0};

    workerCapasityList = {0, 1, 2, 3, 4, 5};
    workerCapasityMoneys = {0, 25, 100, 500, 2000, 5000};

    // Tenths of the speed factor; the purchase code divides by 10.
    speedList = {10, 15, 18, 20, 22, 24, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37,
                 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
    // Three prices by hand and 28 from the loop make 31, one per speed value. If speedList grows
    // alone, the added steps all read the last price.
    speedMoneys = {10, 20, 50};
    for (int price = 100; price <= 1450; price += 50) speedMoneys.push_back(price);

    // Speed and income are bought together, so they share one table.
    incomeList = speedList;
    // These are copies, so both speed lists have to be complete before this point.
    incomeMoneys = speedMoneys;

    // Only ever raised together with the worker capacity, hence free.
    machineCapasityList = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    machineCapasityMoneys.assign(machineCapasityList.size(), 0);

    machineCountList = {1, 2, 3, 4, 5};
    machineCountMoneys = {0, 200, 1000, 3000, 0};
}

int LevelProperties::propertiesIndex(EnumPropertiesType kind) const {
    switch (kind) {
    case EnumPropertiesType::WorkerCount: return cr_WorkerCountIndex;
    case EnumPropertiesType::WorkerCapasity: return cr_WorkerCapasityIndex;
    case EnumPropertiesType::Speed: return cr_SpeedIndex;
    case EnumPropertiesType::Income: return cr_IncomeIndex;
    case EnumPropertiesType::MachineCount: return cr_MachineCountIndex;
    case EnumPropertiesType::MahineCapasity: return cr_MachineCapasityIndex;
    case EnumPropertiesType::Blank: break;
    }
    return 0;
}

// A null result marks a kind without a list; callers test for it before reading.
const std::vector<int>* LevelProperties::valuesOf(EnumPropertiesType kind) const {
    switch (kind) {
    case EnumPropertiesType::WorkerCount: return &workerCountList;
    case EnumPropertiesType::WorkerCapasity: return &workerCapasityList;
    case EnumPropertiesType::Speed: return &speedList;
    case EnumPropertiesType::Income: return &incomeList;
    case EnumPropertiesType::MachineCount: return &machineCountList;
    case EnumPropertiesType::MahineCapasity: return &machineCapasityList;
    case EnumPropertiesType::Blank: break;
    }
    return nullptr;
}

const std::vector<int>* LevelProperties::moneysOf(EnumPropertiesType kind) const {
    switch (kind) {
    case EnumPropertiesType::WorkerCount: return &workerCountMoneys;
    case EnumPropertiesType::WorkerCapasity: return &workerCapasityMoneys;
    case EnumPropertiesType::Speed: return &speedMoneys;
    case EnumPropertiesType::Income: return &incomeMoneys;
    case EnumPropertiesType::MachineCount: return &machineCountMoneys;
    case EnumPropertiesType::MahineCapasity: return &machineCapasityMoneys;
    case EnumPropertiesType::Blank: break;
    }
    return nullptr;
}

int LevelProperties::get_propertiesValues(EnumPropertiesType kind) const {
    const std::vector<int>* values = valuesOf(kind);
    return values ? at(*values, propertiesIndex(kind)) : 0;
}

// The price is read at the current step: at worker count step 1 it is 25, the cost of reaching
// step 2.
int LevelProperties::get_protpertiesMoneys(EnumPropertiesType kind) const {
    const std::vector<int>* moneys = moneysOf(kind);
    return moneys ? at(*moneys, propertiesIndex(kind)) : 0;
}

bool LevelProperties::isPropertiesMax(EnumPropertiesType kind) const {
    const std::vector<int>* values = valuesOf(kind);
    // A step beyond the table counts as the maximum too. Worker capacity has six entries, so step
    // 5 is its last.
    return values && propertiesIndex(kind) >= static_cast<int>(values->size()) - 1;
}

// Stricter than the readers: step 6 of the worker capacity is refused here, though
// get_propertiesValues would read it as 5.
bool LevelProperties::isStepInTable(EnumPropertiesType kind, int step) const {
    const std::vector<int>* values = valuesOf(kind);
    return values && step >= 0 && step < static_cast<int>(values->size());
}

}  // namespace pel
