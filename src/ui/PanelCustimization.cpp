/*
 * Fills the catalogue of extra workers once and supplies the portrait color and the text that
 * describe an offer.
 */
#include "ui/PanelCustimization.h"

#include <cstddef>

#include "platform/store/NumberText.h"

namespace pel {

void PanelCustimization::firstSetting(PanelMain* pm_) {
    pm = pm_;
    createCustomizeElemntProperties();
}

void PanelCustimization::createCustomizeElemntProperties() {
    // Offers point at entries and isAdded records purchases, so a second call must not rebuild the
    // list.
    if (!extraWrokerProperties.empty()) return;
    // index, speed in tenths, capacity, gems
    static constexpr int kTable[kCatalogueSize][4] = {
        {0, 15, 2, 10}, {1, 16, 2, 10}, {2, 18, 2, 10}, {3, 20, 3, 15}, {4, 15, 3, 15},  {5, 15, 3, 20},
        {6, 15, 4, 20}, {7, 15, 4, 25}, {8, 15, 4, 25}, {9, 15, 4, 25}, {10, 15, 5, 30}, {11, 15, 5, 30},
    };
    // Reserving the full size keeps the entries from moving while they are added.
    extraWrokerProperties.reserve(kCatalogueSize);
    for (const auto& row : kTable) extraWrokerProperties.emplace_back(row[0], row[1], row[2], row[3]);
}

// An index outside the portrait list, or an empty list, gives mid gray.
Color PanelCustimization::portraitFor(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= workerExtra1_img.size()) return Color::rgba(0.5f, 0.5f, 0.5f);
    return workerExtra1_img[static_cast<std::size_t>(index)];
}

std::string PanelCustimization::speedFactorText(int speed) {
    // The factor is a float, as the worker's walking speed is.
    std::string text;
    // 18 tenths become 1.8.
    appendShortestFloat(text, static_cast<float>(speed) / 10.f);
    return text;
}

// Speed 18 with capacity 2 reads "Capasity: +2", then "Speed : 1.8x" on the next line.
std::string PanelCustimization::offerText(const ExtraWorkerProperty& entry) {
    return "Capasity: +" + std::to_string(entry.capasity) + "\nSpeed : " + speedFactorText(entry.speed) + "x";
}

}  // namespace pel
