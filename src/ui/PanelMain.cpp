/*
 * Keeps the gold and gem totals in step between the settings record and the currency bar, and
 * recolours interface and scene materials from the current picture's palette. firstSetting has to
 * run first, because the currency and number methods use the controller it stores without checking
 * it. A currency change goes into the record, then to the bar, then to the save, so a pulse that
 * ends later can read its total from the record. Nodes and elements that the layout lacks are
 * skipped silently.
 */
#include "ui/PanelMain.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "camera/ZBCamera.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/base/Random.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePicture.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/ReadableInk.h"

namespace pel {

namespace {

void showCount(SceneNode* bar, const char* path, int value, bool bigNumbers) {
    if (!bar) return;
    if (SceneNode* text = bar->findPath(path))
        if (auto* element = text->getComponent<UiElement>()) element->text = ZbFunc::moneyText(value, bigNumbers);
}

void tint(SceneNode* node, const Color& color) {
    if (node)
        if (auto* element = node->getComponent<UiElement>()) element->color = color;
}

void tint(SceneNode* panel, const char* path, const Color& color) {
    if (panel) tint(panel->findPath(path), color);
}

// Writes to the material itself, so everything drawn with it changes colour at once.
void tint(const std::vector<Material*>& materials, const Color& color) {
    for (Material* m : materials)
        if (m) m->color = color;
}
}  // namespace

// The controller is stored first and passed to the game panel before that panel's own set-up runs.
// A game panel that is already wired is kept, while the customization panel is looked up anew on
// each call.
void PanelMain::firstSetting(MainControl* mc_) {
    mc = mc_;
    if (!panelGame) panelGame = node().getComponent<PanelGame>();
    panelCustimization = node().getComponent<PanelCustimization>();
    allClosePanels();
    if (panelGame) {
        panelGame->mc = mc_;
        panelGame->firstSettinng();
    }
    if (panelCustimization) panelCustimization->firstSetting(this);
    sizeParentGameGround();
    engineOf(*this).loop().addFrameCallback(orderOf(FrameOrder::PanelMain), this, [this](float dt) { update(dt); });
}

void PanelMain::allClosePanels() {
    for (SceneNode* panel : {gameEndUI, goldUI, gameUI, workerExtraUI})
        if (panel) panel->setActive(false);
}

// On a 1080 by 1921 screen the centre is (540, 960): the height is halved as an integer, the width
// as a float. Without an element or a canvas the layer keeps its present layout.
void PanelMain::sizeParentGameGround() {
    UiElement* layer = parentGameGround ? parentGameGround->getComponent<UiElement>() : nullptr;
    const UiCanvas* canvas = layer ? layer->canvas() : nullptr;
    if (!canvas) return;
    const Vec2 screen = canvas->screenSize();
    // The canvas keeps its screen size positive and finite, so the integer half is in range.
    const Vec2 centre(screen.x * 0.5f, static_cast<float>(static_cast<int>(screen.y) / 2));
    // Both anchors sit on one point and the pivot is the middle, so the position set below places
    // the layer's centre.
    layer->anchorMin = layer->anchorMax = Vec2(0.f);
    layer->pivot = Vec2(0.5f);
    layer->size = canvas->screenToCanvas(screen);
    layer->anchoredPosition = canvas->screenToCanvas(centre);
}

void PanelMain::addGold(int gold, bool isAnimation) {
    GameJson& g = mc->zbPrefs->gameJson;
    // Added through addClamped because a plain int sum that overflows is undefined. The record
    // must hold the new total before showCurrency, which may end a running pulse that reads it.
    g.goldChain = ZbFunc::addClamped(g.goldChain, gold);
    showCurrency("Gold", g.goldChain, isAnimation);
    mc->zbPrefs->setGameJson();
}

void PanelMain::addGem(int gem, bool isAnimation) {
    GameJson& g = mc->zbPrefs->gameJson;
    g.gemCount = ZbFunc::addClamped(g.gemCount, gem);
    showCurrency("Gem", g.gemCount, isAnimation);
    mc->zbPrefs->setGameJson();
}

// Say gold is 100 and 50 is added with animation, then 20 more before the pulse tops out. The
// record already holds 170 when the second call ends the first pulse, so the bar shows 170 at once
// and the new pulse writes 170 again at its top.
void PanelMain::showCurrency(const char* group, int value, bool isAnimation) {
    const std::string textPath = std::string(group) + "/Text";
    SceneNode* groupNode = goldUI ? goldUI->findPath(group) : nullptr;
    // A missing group has nothing to scale, so the number is written directly even when animation
    // was asked for.
    if (!isAnimation || !groupNode) {
        showCount(goldUI, textPath.c_str(), value, mc->zbPrefs->gameJson.isBigNumbers);
        return;
    }
    Animator& anim = engineOf(*this).animator();
    // Ending the running pulse runs its action, which writes the latest total and starts the way
    // back to 1; that is ended too, so the new pulse starts from rest. Each action starts at most one
    // animation, so a few rounds always suffice.
    for (int round = 0; round < 4 && anim.completeAll(groupNode) > 0; ++round) {
    }
    // The number is read when the pulse tops out, so a later change shows its own total.
    const bool isGold = std::string_view(group) == "Gold";
    // The path is captured as a string and the currency as a flag, since the action runs after
    // this call has returned and its locals are gone.
    anim.scaleTo(*groupNode, Vec3(1.2f), mc->zbPrefs->gameJson.tweenSeconds(0.2f)).onComplete([this, groupNode, textPath, isGold] {
        const GameJson& g = mc->zbPrefs->gameJson;
        showCount(goldUI, textPath.c_str(), isGold ? g.goldChain : g.gemCount, g.isBigNumbers);
        engineOf(*this).animator().scaleTo(*groupNode, Vec3(1.f), g.tweenSeconds(0.1f));
    });
}

void PanelMain::showNumbers() {
    const GameJson& g = mc->zbPrefs->gameJson;
    showCount(goldUI, "Gold/Text", g.goldChain, g.isBigNumbers);
    showCount(goldUI, "Gem/Text", g.gemCount, g.isBigNumbers);
    // Prices are redrawn only when a level is loaded and the first button has its properties;
    // before that just the counters change.
    LevelControl* lc = mc->levelControl;
    if (panelGame && lc && lc->currentLevelProperties && panelGame->btnProperties[0])
        panelGame->setButtonView(lc->currentLevelProperties.get());
}

void PanelMain::update(float) {
    // Shuffling the palette changes what the player sees of the level: developers only.
    if (!mc || !mc->developerMode) return;
    if (engineOf(*this).input().getKeyDown(Key::K)) shufflePalette();
}

void PanelMain::shufflePalette() {
    LevelControl* lc = mc->levelControl;
    PuzzlePicture* picture = lc ? lc->currentPuzzlePicture.get() : nullptr;
    // The swaps and the recolouring use indices 0 to 4, so a shorter palette is left alone.
    if (!picture || picture->colors.size() < 5) return;
    Random& random = engineOf(*this).random();
    // A reference, so the swaps reorder the picture's own palette and the recolouring, which reads
    // it again, sees the new order. Swapping only rearranges: no colour is lost, equal indices
    // change nothing, and colours past the fifth stay put.
    std::vector<Color>& c = picture->colors;
    for (int i = 0; i < 5; ++i) {
        const int a = random.range(0, 5);
        const int b = random.range(0, 5);
        std::swap(c[static_cast<std::size_t>(a)], c[static_cast<std::size_t>(b)]);
        puzzleRengineGoreUIElemanlarininRenkleriniAyarla();
    }
    puzzleRengineGoreUIElemanlarininRenkleriniAyarla();
    std::string line = "renkler : ";
    for (std::size_t i = 0; i < 5; ++i) line += toHtmlRgba(c[i]);
    engineOf(*this).log().info(line);
}

void PanelMain::puzzleRengineGoreUIElemanlarininRenkleriniAyarla() {
    const LevelControl* lc = mc ? mc->levelControl : nullptr;
    const PuzzlePicture* picture = lc ? lc->currentPuzzlePicture.get() : nullptr;
    // The level start makes sure of five colours; anything less would read past the palette.
    if (!picture || picture->colors.size() < 5) {
        engineOf(*this).log().warn("palette has fewer than five colours, interface colours left as they are");
        return;
    }
    // Colour 3 acts as the paper, behind the loading cover and the camera, and colour 4 as the
    // accent on the level-end panel. Colour 2 is not used here.
    const std::vector<Color>& c = picture->colors;
    tint(loadingUI, c[3]);
    if (mc->zBCamera && mc->zBCamera->cam) mc->zBCamera->cam->backgroundColor = c[3];
    tint(materials_ColorIndex1, c[0]);
    tint(materials_ColorIndex2, c[1]);
    tint(materials_ColorIndex3, c[3]);
    // The alpha is set on a copy, so the palette and the tints below keep colour 4 as it is. It
    // becomes 0.1 whatever it was: 0.5 turns into 0.1, not 0.05.
    Color faint = c[4];
    faint.a = 0.1f;
    tint(materials_ColorIndex4, faint);
    // The emptiness check has to come before the call, since tableTextureFor needs at least one
    // texture.
    if (tableMaterial && !tableTextures.empty())
        tableMaterial->mainTexture = tableTextureFor(lc->currentJsonLevelPuzzle.backgroundTexture);
    tint(gameEndUI, "Top", c[4]);
    // The palette's ink only where it reads on the palette's paper: two colours of one picture are
    // often close in lightness.
    const Color ink = readable::ink(c[3], c[4]);
    tint(gameEndUI, "Top/Text1", ink);
    tint(gameEndUI, "Top/Text2", ink);
    tint(gameEndUI, "Top/Text3", ink);
    tint(gameEndUI, "NextButton", c[4]);
    tint(gameEndUI, "NextButton/Text", ink);
}

// With nine textures the range is 0 to 8, so 12 gives texture 8 and -3 gives texture 0, each with
// a warning. An empty list would make the upper bound -1, below the lower one, which std::clamp
// does not allow.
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
