#pragma once
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// Builds the scene of a level from the current saved level record in four stages. Lives on the
// application controller's node.
class LevelCreate : public Component {
public:
    MainControl* mc = nullptr;

    void firstSetting();
    void createLevel();
    void createLevel1_Level();
    void createLevel2_Puzzle();
    void createLevel3_PropertiesveButonlariAyarla();              // the upgrade state
    void createLevel4_LevelKayittanAcildi_EskiAyarlariOlustur();  // restores a resumed level

private:
    void restoreExtraWorkers();
};

}  // namespace pel
