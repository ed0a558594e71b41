#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/base/Color.h"
#include "ui/ExtraWorkerProperty.h"

namespace pel {

class PanelMain;

// Keeper of the extra-worker catalogue: twelve entries built once a run, with a portrait for each
// kind. The offer panel itself is run by PanelGame.
class PanelCustimization : public Component {
public:
    static constexpr int kCatalogueSize = 12;

    PanelMain* pm = nullptr;
    std::vector<Color> workerExtra1_img;  // portrait colours by the entries' index, wired in the scene
    std::vector<ExtraWorkerProperty> extraWrokerProperties;

    void firstSetting(PanelMain* pm_);
    // Fills the catalogue; does nothing once it is filled, so offers keep pointing at live entries.
    void createCustomizeElemntProperties();
    // The portrait of a kind; grey for an index the scene has no portrait for.
    Color portraitFor(int index) const;

    // "Capasity: +2\nSpeed : 1.6x" for capacity 2 and speed 16.
    static std::string offerText(const ExtraWorkerProperty& entry);
    // speed / 10 in its shortest decimal form: 15 gives "1.5", 20 gives "2".
    static std::string speedFactorText(int speed);
};

}  // namespace pel
