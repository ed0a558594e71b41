#include "ui/PanelMain.h"

#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"

namespace pel {

namespace {
void showCount(SceneNode* bar, const char* path, int value) {
    if (!bar) return;
    if (SceneNode* text = bar->findPath(path))
        if (auto* element = text->getComponent<UiElement>()) element->text = ZbFunc::intToString(value);
}
}  // namespace

void PanelMain::firstSetting(MainControl* mc_) {
    mc = mc_;
    if (panelGame) panelGame->mc = mc_;
}

void PanelMain::addGold(int gold, bool) {
    GameJson& g = mc->zbPrefs->gameJson;
    g.goldChain += gold;
    showCount(goldUI, "Gold/Text", g.goldChain);
    mc->zbPrefs->setGameJson();
}

void PanelMain::addGem(int gem, bool) {
    GameJson& g = mc->zbPrefs->gameJson;
    g.gemCount += gem;
    showCount(goldUI, "Gem/Text", g.gemCount);
    mc->zbPrefs->setGameJson();
}

void PanelMain::puzzleRengineGoreUIElemanlarininRenkleriniAyarla() {}

}  // namespace pel
