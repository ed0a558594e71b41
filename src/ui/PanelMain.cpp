#include "ui/PanelMain.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePicture.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"

namespace pel {

namespace {

// Gold and gems from a stored record may already sit at the edge of int; a sum past it stops there
// instead of wrapping.
int addWithoutOverflow(int total, int change) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + change;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
void showCount(SceneNode* bar, const char* path, int value) {
    if (!bar) return;
    if (SceneNode* text = bar->findPath(path))
        if (auto* element = text->getComponent<UiElement>()) element->text = ZbFunc::intToString(value);
}

void tint(SceneNode* node, const Color& color) {
    if (node)
        if (auto* element = node->getComponent<UiElement>()) element->color = color;
}

void tint(SceneNode* panel, const char* path, const Color& color) {
    if (panel) tint(panel->findPath(path), color);
}

void tint(const std::vector<Material*>& materials, const Color& color) {
    for (Material* m : materials)
        if (m) m->color = color;
}
}  // namespace

void PanelMain::firstSetting(MainControl* mc_) {
    mc = mc_;
    if (panelGame) panelGame->mc = mc_;
    panelCustimization = node().getComponent<PanelCustimization>();
    if (workerExtraUI) workerExtraUI->setActive(false);
    if (panelCustimization) panelCustimization->firstSetting(this);
}

void PanelMain::addGold(int gold, bool) {
    GameJson& g = mc->zbPrefs->gameJson;
    g.goldChain = addWithoutOverflow(g.goldChain, gold);
    showCount(goldUI, "Gold/Text", g.goldChain);
    mc->zbPrefs->setGameJson();
}

void PanelMain::addGem(int gem, bool) {
    GameJson& g = mc->zbPrefs->gameJson;
    g.gemCount = addWithoutOverflow(g.gemCount, gem);
    showCount(goldUI, "Gem/Text", g.gemCount);
    mc->zbPrefs->setGameJson();
}

void PanelMain::puzzleRengineGoreUIElemanlarininRenkleriniAyarla() {
    const LevelControl* lc = mc ? mc->levelControl : nullptr;
    const PuzzlePicture* picture = lc ? lc->currentPuzzlePicture.get() : nullptr;
    // The level start makes sure of five colours; anything less would read past the palette.
    if (!picture || picture->colors.size() < 5) {
        engineOf(*this).log().warn("palette has fewer than five colours, interface colours left as they are");
        return;
    }
    const std::vector<Color>& c = picture->colors;
    tint(loadingUI, c[3]);
    if (mc->zBCamera && mc->zBCamera->cam) mc->zBCamera->cam->backgroundColor = c[3];
    tint(materials_ColorIndex1, c[0]);
    tint(materials_ColorIndex2, c[1]);
    tint(materials_ColorIndex3, c[3]);
    Color faint = c[4];
    faint.a = 0.1f;
    tint(materials_ColorIndex4, faint);
    if (tableMaterial && !tableTextures.empty())
        tableMaterial->mainTexture = tableTextureFor(lc->currentJsonLevelPuzzle.backgroundTexture);
    tint(gameEndUI, "Top", c[4]);
    tint(gameEndUI, "Top/Text1", c[3]);
    tint(gameEndUI, "Top/Text2", c[3]);
    tint(gameEndUI, "NextButton", c[4]);
    tint(gameEndUI, "NextButton/Text", c[3]);
}

const Texture* PanelMain::tableTextureFor(int backgroundTexture) const {
    const int last = static_cast<int>(tableTextures.size()) - 1;
    const int index = std::clamp(backgroundTexture, 0, last);
    if (index != backgroundTexture) {
        engineOf(*this).log().warn("table texture " + std::to_string(backgroundTexture) + " is not one of 0 to " +
                                   std::to_string(last) + ", using " + std::to_string(index));
    }
    return tableTextures[static_cast<std::size_t>(index)];
}

}  // namespace pel
