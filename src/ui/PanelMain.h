#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace pel {

class MainControl;
class PanelCustimization;
class PanelGame;
class SceneNode;
class UiElement;
class Texture;
struct Material;

// Root of the screen-space interface and keeper of the two currencies on screen. Every change of
// gold or gems goes through addGold and addGem, which update the settings record and save it.
class PanelMain : public Component {
public:
    static constexpr int kTableTextureCount = 9;  // "table/table_0" to "table/table_8"

    MainControl* mc = nullptr;
    SceneNode* loadingUI = nullptr;  // the loading cover, visible when the scene starts
    SceneNode* gameUI = nullptr;     // the in-play panel
    PanelGame* panelGame = nullptr;
    SceneNode* parentGameGround = nullptr;             // full-screen layer the rewards are placed in
    SceneNode* goldUI = nullptr;                       // the currency bar
    SceneNode* gameEndUI = nullptr;                    // the level-end panel
    PanelCustimization* panelCustimization = nullptr;  // found on this node by firstSetting
    SceneNode* workerExtraUI = nullptr;                // the extra-worker offer panel
    // Scene materials tinted from the picture's palette: group 1 takes colour 0, group 2 colour 1,
    // group 3 colour 3 and group 4 colour 4 at a tenth of its opacity.
    std::vector<Material*> materials_ColorIndex3;
    std::vector<Material*> materials_ColorIndex1;
    std::vector<Material*> materials_ColorIndex2;
    std::vector<Material*> materials_ColorIndex4;
    Material* tableMaterial = nullptr;          // the table surface under the puzzle
    std::vector<const Texture*> tableTextures;  // by the level's backgroundTexture

    void firstSetting(MainControl* mc_);
    // Hides the level-end panel, the currency bar, the in-play panel and the offer panel.
    void allClosePanels();
    // With animation the group pulses and the number changes at the top of the pulse, always to
    // the latest total; without it the number changes at once. Either way the record is saved.
    void addGold(int gold, bool isAnimation);
    void addGem(int gem, bool isAnimation);
    // Writes the counters and the upgrade prices anew, as the number setting now shows them.
    void showNumbers();
    // Sizes the reward layer to the screen: pixels as the canvas measures them, the layer's centre
    // at (width / 2, height / 2 rounded down).
    void sizeParentGameGround();
    void update(float dtSeconds);  // developer key K: shuffles the palette
    // Recolours the interface after the current picture's palette.
    void puzzleRengineGoreUIElemanlarininRenkleriniAyarla();

private:
    const Texture* tableTextureFor(int backgroundTexture) const;
    void showCurrency(const char* group, int value, bool isAnimation);
    void shufflePalette();
};

}  // namespace pel
