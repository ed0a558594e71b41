/*
 * Runs the in-play screen from level start to level end. newGameSetting() resets it and has the
 * upgrade buttons copied from a template once; setButtonView() then judges each button against the
 * level's steps and the player's gold and leaves the verdict in btnPropertiesStatus, which the tap
 * handler reads. Placed pieces come in through picieGroundAlaninaYerlesti(), which books gold and
 * starts the flying labels, and levelGoldEarned carries their sum to the level-end panel.
 * Animations are tied to their node, so a new one can first complete the old one and start from a
 * settled place.
 */
#include "ui/PanelGame.h"

#include <string>

#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "services/ZbSound.h"
#include "services/ZbVibration.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PiciePC.h"
#include "ui/LevelEndCelebration.h"
#include "ui/PanelMain.h"

namespace pel {

// The row number is the button index everywhere: it is bound to the tap, passed to
// createPropertiesButton(), and tested in setButtonView(), where 0 is the worker button and 3 the
// machine button. Reordering the rows means changing those tests too.
const std::array<PanelGame::ButtonRow, PanelGame::kButtonCount> PanelGame::kButtonRows{{
    {"Worker", "IconWorker", EnumPropertiesType::WorkerCount, "81CCFF", "007EFF", Vec2(180.f, -150.f)},
    {"Capasity", "IconCapasity", EnumPropertiesType::WorkerCapasity, "B8FDFF", "14A695", Vec2(540.f, -150.f)},
    {"Speed \n income", "IconSpeed", EnumPropertiesType::Speed, "B0FF90", "0C9A02", Vec2(880.f, -150.f)},
    // In the bar too, as a fourth column: above it the button would sit on the board's near edge.
    {"Machine", "IconMachine", EnumPropertiesType::MachineCount, "FFDEB9", "FF6800", Vec2(942.f, -150.f)},
}};

// Evenly spaced by 268: 138, 406, 674, 942. The last equals the machine row's own x, so that
// button has the same place in both tables.
const std::array<float, PanelGame::kButtonCount> PanelGame::kFourColumnX{138.f, 406.f, 674.f, 942.f};

namespace {

constexpr float kLabelRise = 150.f;    // reference units a "+N" label climbs
constexpr float kLabelSeconds = 1.5f;  // the label's whole life, its three scale steps
constexpr int kMaxLiveLabels = 12;
constexpr const char* kHandlerUpgrade = "PanelGame.buttonPropertis_ClickedIndex";

// Null for a null root, a path that is not found, or a node without a UiElement. Callers test the
// result, so a scene may lack optional parts.
UiElement* elementAt(SceneNode* root, const char* path) {
    SceneNode* n = root ? root->findPath(path) : nullptr;
    return n ? n->getComponent<UiElement>() : nullptr;
}

void paint(UiElement& button, const char* path, const Color& color) {
    if (UiElement* e = elementAt(&button.node(), path)) e->color = color;
}

}  // namespace

// Looks for PanelMain on this node first and falls back to the one mc holds. An already set pm is
// kept, so calling this again is harmless; methods that need pm call it when they find it null.
void PanelGame::firstSettinng() {
    if (!pm) pm = node().getComponent<PanelMain>();
    if (!pm && mc) pm = mc->pm;
}

// Needs mc to be set. All panels are closed first and the in-play ones opened afterwards; the
// other way round, allClosePanels() would come after the panels this level needs.
void PanelGame::newGameSetting() {
    if (!pm) firstSettinng();
    if (!pm) return;
    pm->allClosePanels();
    levelGoldEarned = 0;
    if (completionText) completionText->text.clear();
    const GameJson& g = mc->zbPrefs->gameJson;
    if (UiElement* gold = elementAt(pm->goldUI, "Gold/Text")) gold->text = ZbFunc::moneyText(g.goldChain, g.isBigNumbers);
    if (UiElement* gem = elementAt(pm->goldUI, "Gem/Text")) gem->text = ZbFunc::moneyText(g.gemCount, g.isBigNumbers);
    if (pm->goldUI) pm->goldUI->setActive(true);
    if (pm->gameUI) pm->gameUI->setActive(true);
    buttonOptimizeView_OpenClose(false);
    // The speed switches change the game, so players never see them.
    if (speedButtons) speedButtons->setActive(mc->developerMode);
    createGameElements();
    // extraWorkersPanelOpen() returns at once on level 0, before its own clear, so the offers of
    // an earlier level have to be dropped here.
    extraWorkers.clear();
    extraWorkersPanelOpen(true);
}

void PanelGame::createGameElements() {
    // The first slot doubles as the "already built" mark: later levels reuse the same four
    // buttons, and their handlers are bound once.
    if (btnProperties[0] || !sampleBtnProperties) return;
    Scene& scene = node().scene();
    SceneNode& sample = sampleBtnProperties->node();
    // The template is hidden before it is copied, and each copy is switched on only when its icon,
    // texts, colours and handler are set.
    sample.setActive(false);
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonRow& row = kButtonRows[static_cast<std::size_t>(i)];
        SceneNode& copy = scene.instantiate(sample, sample.parent());
        copy.setName(std::string("BtnProperties") + std::to_string(i));
        UiElement& button = *copy.getComponent<UiElement>();
        // The template carries the parts of all four kinds and all price states. Everything goes
        // off here, then the row's own icon comes on; setButtonView() later picks the price state.
        for (const char* path : {"IconWorker", "IconCapasity", "IconSpeed", "IconMachine", "TextMax", "ButtonMoney",
                                 "ButtonNoMoney", "ButtonAds"})
            setChildShown(button, path, false);
        setChildShown(button, row.icon, true);
        button.anchoredPosition = row.anchoredPosition;
        setChildText(button, "Text", row.label);
        setChildText(button, "TextNumber", "1");
        const Color light = ZbFunc::stringToColor(row.lightColor);
        const Color dark = ZbFunc::stringToColor(row.darkColor);
        paint(button, "Back", light);
        for (const char* path : {"Edge", "Image1", "Image2", "TextMax", "IconWorker", "IconCapasity", "IconSpeed",
                                 "IconSpeed/IconIncome", "IconMachine"})
            paint(button, path, dark);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        button.bind(kHandlerUpgrade, i, [this, i] { buttonPropertis_ClickedIndex(i); });
        btnProperties[static_cast<std::size_t>(i)] = &button;
        btnPropertiesStatus[static_cast<std::size_t>(i)] = 0;
        copy.setActive(true);
    }
}

bool PanelGame::isKindAtMax(const LevelProperties& lp, EnumPropertiesType kind) const {
    // A Double level has mounts for two machines only: its machine kind is full at two.
    if (kind == EnumPropertiesType::MachineCount && lp.level) return lp.level->isMachineCountAtMax();
    return lp.isPropertiesMax(kind);
}

// Works in two passes. The first hides all buttons and clears their status, so that leaving the
// second pass early keeps the remaining buttons hidden and not buyable.
void PanelGame::setButtonView(LevelProperties* levelProperties) {
    ++buttonViewRefreshes;
    if (!levelProperties || !btnProperties[0]) return;
    const LevelProperties& lp = *levelProperties;
    for (int i = 0; i < kButtonCount; ++i) {
        btnProperties[static_cast<std::size_t>(i)]->node().setActive(false);
        btnPropertiesStatus[static_cast<std::size_t>(i)] = 0;
    }
    const int w = lp.propertiesIndex(EnumPropertiesType::WorkerCount);
    const int m = lp.propertiesIndex(EnumPropertiesType::MachineCount);
    const int gold = mc->zbPrefs->gameJson.goldChain;
    for (int i = 0; i < kButtonCount; ++i) {
        UiElement& button = *btnProperties[static_cast<std::size_t>(i)];
        const EnumPropertiesType kind = kButtonRows[static_cast<std::size_t>(i)].kind;
        button.node().setActive(true);
        button.node().setLocalScale(Vec3(1.f));
        for (const char* path : {"TextMax", "ButtonNoMoney", "ButtonMoney", "ButtonAds"})
            setChildShown(button, path, false);
        setChildText(button, "TextNumber", ZbFunc::intToString(lp.propertiesIndex(kind)));
        if (isKindAtMax(lp, kind)) {
            setChildShown(button, "TextMax", true);
        } else {
            const int price = lp.get_protpertiesMoneys(kind);
            const std::string priceText = ZbFunc::moneyText(price, mc->zbPrefs->gameJson.isBigNumbers);
            // Gold equal to the price is enough: with 50 gold, a price of 50 shows ButtonMoney and
            // sets status 1, while 51 shows ButtonNoMoney and leaves status 0.
            if (gold < price) {
                setChildShown(button, "ButtonNoMoney", true);
                setChildText(button, "ButtonNoMoney/Text", priceText);
            } else {
                setChildShown(button, "ButtonMoney", true);
                setChildText(button, "ButtonMoney/Text", priceText);
                btnPropertiesStatus[static_cast<std::size_t>(i)] = 1;
            }
        }
        // Only the worker button shows until the first worker step is bought.
        if (i == 0 && w == 0) break;
        // The machine button appears only when the worker steps (w) are far enough ahead of the
        // machine steps (m). With w = 4 it shows at m = 1 but hides at m = 2, comes back at w = 5,
        // hides again at m = 3 until w = 8, and stays hidden from m = 4 on.
        if (i == 3) {
            const bool shown = (w >= 3 && m <= 1) || (w >= 5 && m <= 2) || (w >= 8 && m <= 3);
            button.node().setActive(shown);
        }
    }
    // After the early break button 3 is still off from the first pass, which gives the
    // three-column layout. The node's own flag is read, so a hidden parent panel does not change
    // the answer.
    layOutButtons(btnProperties[3]->node().activeSelf());
}

// Sets place and scale together and remembers the scale in restScale_, which the tap pulse returns
// to. It runs at the end of every full refresh and so overrides the scale of 1 set in
// setButtonView().
void PanelGame::layOutButtons(bool fourColumns) {
    const bool moved = fourColumns != fourColumns_;
    fourColumns_ = fourColumns;
    restScale_ = fourColumns ? kFourColumnScale : 1.f;
    for (int i = 0; i < kButtonCount; ++i) {
        UiElement& button = *btnProperties[static_cast<std::size_t>(i)];
        // A shake or pulse still running would end away from the new place; in place, it runs on
        // over what is set here.
        if (moved) engineOf(*this).animator().completeAll(&button.node());
        const Vec2 rowPlace = kButtonRows[static_cast<std::size_t>(i)].anchoredPosition;
        button.anchoredPosition = fourColumns ? Vec2(kFourColumnX[static_cast<std::size_t>(i)], rowPlace.y) : rowPlace;
        button.node().setLocalScale(Vec3(restScale_));
    }
}

// Judges the tap by the status from the last setButtonView(), not by the gold held now, so the
// view has to be refreshed whenever gold or steps change. No gold is taken here; the purchase is
// handed to the current level.
void PanelGame::buttonPropertis_ClickedIndex(int index) {
    engineOf(*this).log().info("button : " + std::to_string(index));
    if (index < 0 || index >= kButtonCount) return;
    UiElement* button = btnProperties[static_cast<std::size_t>(index)];
    const int status = btnPropertiesStatus[static_cast<std::size_t>(index)];
    if (!button) return;
    if (status != 1) {
        // Tapped while it cannot be bought: gold short (or at the maximum).
        if (mc && mc->zbSound) mc->zbSound->play(SoundType::GoldNo);
        if (mc && mc->zbVibration) mc->zbVibration->vibrate(VibrationType::NoMoney);
        butonuSalla(*button);
        return;
    }
    if (mc && mc->zbSound) mc->zbSound->play(SoundType::Buttonclick);
    // The pulse starts before the purchase. If that leads to a refresh that changes the column
    // count, layOutButtons() completes the pulse before moving the button.
    butonuBuyultKucult(*button);
    LevelControl* lc = mc ? mc->levelControl : nullptr;
    if (lc && lc->currentLevel) lc->currentLevel->createPropertiesButton(index, status, true);
}

void PanelGame::butonuBuyultKucult(UiElement& rect) {
    Animator& anim = engineOf(*this).animator();
    SceneNode& n = rect.node();
    // Finishing the earlier pulse or shake first keeps quick taps from running several animations
    // on one button. In four columns the pulse goes from 0.84 to 1.008 and back.
    anim.completeAll(&n);
    const float half = mc->zbPrefs->gameJson.tweenSeconds(0.1f);
    anim.sequence()
        .setTarget(&n)
        .append(anim.scaleTo(n, Vec3(1.2f * restScale_), half))
        .append(anim.scaleTo(n, Vec3(restScale_), half));
}

void PanelGame::butonuSalla(UiElement& rect) {
    Animator& anim = engineOf(*this).animator();
    anim.completeAll(&rect.node());
    // The "no" sound says it as well; reduced motion does without the shake.
    if (mc->zbPrefs->gameJson.isReducedMotion) return;
    // Read after completeAll() on purpose: a second tap in mid-shake would otherwise take a
    // shifted place, up to 24 units off, as home, and the button would stay there. The last offset
    // is 0, which brings it back exactly.
    const Vec2 home = rect.anchoredPosition;
    Sequence shake = anim.sequence().setTarget(&rect.node());
    for (float dx : {24.f, -24.f, 14.f, -8.f, 0.f}) shake.append(anim.anchoredPositionTo(rect, home + Vec2(dx, 0.f), 0.06f));
}

void PanelGame::buttonClickedIndex(int index) {
    LevelControl* lc = mc ? mc->levelControl : nullptr;
    if (!lc) return;
    if (mc->zbSound) mc->zbSound->play(SoundType::Buttonclick);
    // Each switch toggles against normal speed: 3 pressed at speed 1 gives 3, pressed again gives
    // 1, and 30 pressed at speed 3 goes straight to 30. The exact float comparison works because
    // the speed was assigned from the same literal.
    const auto speedSwitch = [lc](float speed) { lc->globalSpeed = lc->globalSpeed == speed ? 1.f : speed; };
    switch (index) {
    case 2: lc->setOptimizeView(true); break;
    case 5: lc->nextGame(0); break;
    // The speed switches are developer shortcuts.
    case 11:
        if (mc->developerMode) speedSwitch(3.f);
        break;
    case 12:
        if (mc->developerMode) speedSwitch(30.f);
        break;
    case 13:
        if (mc->developerMode) speedSwitch(135.f);
        break;
    default: break;
    }
}

void PanelGame::buttonOptimizeView_OpenClose(bool isOpen) {
    if (buttonOptimizeView) buttonOptimizeView->node().setActive(isOpen);
}

// Three cases: no piece, an ordinary piece, a gem piece. Without a piece there is no place to fly
// from, so the gold is added with no label and is left out of levelGoldEarned, which counts placed
// pieces.
void PanelGame::picieGroundAlaninaYerlesti(PiciePC* picie, int gold) {
    if (!pm) return;
    if (!picie) {
        pm->addGold(gold, false);
        return;
    }
    Engine& e = engineOf(*this);
    Scene& scene = node().scene();
    UiElement* layer = pm->parentGameGround ? pm->parentGameGround->getComponent<UiElement>() : nullptr;
    const UiCanvas* canvas = layer ? layer->canvas() : nullptr;
    const Camera* camera = mc->zBCamera ? mc->zBCamera->cam : nullptr;
    // Stays at the screen origin when there is no canvas or camera. The depth from the projection
    // is cleared, as only x and y place the label.
    Vec3 screen(0.f);
    if (canvas && camera) screen = canvas->worldToScreen(*camera, picie->node().position());
    screen.z = 0.f;
    const Vec2 at(screen.x, screen.y);
    Animator& anim = e.animator();

    if (!picie->isGem) {
        // Gold is booked first, so the total is right even if the coin never finishes.
        // A burst of pieces (the gold piece's, say) would stack its labels into a dark patch
        // over the picture: past a dozen at once the gold lands without one.
        if (sampleCoinTrf && layer && layer->node().parent() && liveLabels(*layer->node().parent()) < kMaxLiveLabels) {
            SceneNode& coin = scene.instantiate(sampleCoinTrf->node(), layer->node().parent());
            UiElement* text = elementAt(&coin, "Text");
            if (text) text->text = ZbFunc::moneyText(gold, mc->zbPrefs->gameJson.isBigNumbers).insert(0, 1, '+');
            coin.setActive(true);
            UiElement& label = *coin.getComponent<UiElement>();
            label.setScreenPosition(at);
            coin.setLocalScale(Vec3(0.1f));
            // The three scale steps of 0.5 s add up to kLabelSeconds, the length of the rise
            // below, so the label is removed just as it reaches the top. Change one and the other
            // must follow.
            anim.sequence()
                .setTarget(&coin)
                .append(anim.scaleTo(coin, Vec3(1.f, 1.f, 0.f), 0.5f))
                .append(anim.scaleTo(coin, Vec3(1.1f, 1.1f, 0.f), 0.5f))
                .append(anim.scaleTo(coin, Vec3(0.1f, 0.1f, 0.f), 0.5f))
                .onComplete([this, &coin] { removeObj(&coin); });
            // It rises off its piece and fades over its last half second, so labels of
            // neighbouring pieces do not pile up over the picture.
            anim.anchoredPositionTo(label, label.anchoredPosition + Vec2(0.f, kLabelRise), kLabelSeconds);
            // The label's own element and its "Text" child have separate colours, so each is faded
            // by itself. The fade waits 1.5 - 0.5 = 1 s and then ends together with the rise.
            for (UiElement* part : {&label, text}) {
                if (!part) continue;
                Color faded = part->color;
                faded.a = 0.f;
                anim.colorTo(*part, faded, 0.5f).setDelay(kLabelSeconds - 0.5f);
            }
        }
        // Booked in this call, not in the label's onComplete, so the total does not depend on a
        // label having been made or finishing.
        pm->addGold(gold, false);
        levelGoldEarned = ZbFunc::addClamped(levelGoldEarned, gold);
        return;
    }

    // The gem flies to the icon in the currency bar; without that icon there is nowhere to land,
    // and the flight is skipped.
    UiElement* target = elementAt(pm->goldUI, "Gem/ImageGem");
    if (sampleGemTrf && layer && target && target->node().parent()) {
        SceneNode& gemNode = scene.instantiate(sampleGemTrf->node(), &layer->node());
        UiElement& gem = *gemNode.getComponent<UiElement>();
        gemNode.setActive(true);
        gem.setScreenPosition(at);
        // The gem is placed under the layer first and then moved to the icon's parent without
        // shifting on screen. From there the landing point and the gem's position share one
        // parent's coordinates.
        gem.setParentKeepScreen(*target->node().parent());
        e.log().info("target is " + std::to_string(at.x) + " pixels from the left");
        gemNode.setLocalScale(Vec3(0.1f));
        // The landing point is worked out when the flight starts, in the gem's new parent.
        const Vec2 landing = gem.anchoredPositionForLocalPoint(target->localPoint());
        // Waits 0.6 s, grows for 1.5 s, swells for 0.5 s and flies for 0.5 s, so it lands 3.1 s
        // after the piece was placed. The gem is counted then, while the gold below is booked at
        // once.
        anim.sequence()
            .setTarget(&gemNode)
            .appendInterval(0.6f)
            .append(anim.scaleTo(gemNode, Vec3(1.f, 1.f, 0.f), 1.5f))
            .append(anim.scaleTo(gemNode, Vec3(1.1f, 1.1f, 0.f), 0.5f))
            .append(anim.anchoredPositionTo(gem, landing, 0.5f))
            .onComplete([this, &gemNode] {
                if (pm) pm->addGem(1, false);
                removeObj(&gemNode);
            });
    }
    // A piece worth 20 gold brings 60 here, and the same 60 goes into the level's sum.
    pm->addGold(3 * gold, false);
    levelGoldEarned = ZbFunc::addClamped(levelGoldEarned, 3 * gold);
}

// A label is known by having the template's name, so renaming the copies would bring the count to
// 0 and lift the limit. The template itself and labels already waiting to be destroyed are left
// out. The caller has checked sampleCoinTrf.
int PanelGame::liveLabels(const SceneNode& layerParent) const {
    // Counted where they live, so a label that went some other way is never counted on.
    int n = 0;
    for (const SceneNode* c : layerParent.children())
        if (c != &sampleCoinTrf->node() && c->name() == sampleCoinTrf->node().name() && c->activeSelf() &&
            !c->isDestroyPending())
            ++n;
    return n;
}

void PanelGame::setCompletionText(int compCount, int totalCount) {
    completedShown = compCount;
    totalShown = totalCount;
    if (completionText) completionText->text = ZbFunc::intToString(compCount) + "/" + ZbFunc::intToString(totalCount);
}

// Other indexes do nothing. For 2 the texts are filled first, then title and button are moved off
// their homes, and only then is the panel shown, so they are not seen at rest before sliding in.
void PanelGame::levelEnd(int index) {
    if (!pm) firstSettinng();
    if (!pm) return;
    if (index == 1) {
        if (pm->gameUI) pm->gameUI->setActive(false);
        if (pm->goldUI) pm->goldUI->setActive(false);
        return;
    }
    if (index != 2 || !pm->gameEndUI) return;
    SceneNode& panel = *pm->gameEndUI;
    UiElement* top = elementAt(&panel, "Top");
    UiElement* next = elementAt(&panel, "NextButton");
    if (UiElement* title = elementAt(&panel, "Top/Text1"))
        title->text = "Level " + ZbFunc::intToString(mc->zbPrefs->gameJson.level);
    if (UiElement* stats = elementAt(&panel, "Top/Text3")) {
        const float seconds = mc->levelControl ? mc->levelControl->currentLevelTime : 0.f;
        stats->text = celebration::statsLine(levelGoldEarned, seconds, mc->zbPrefs->gameJson.isBigNumbers);
    }
    // With either part missing there is nothing to slide as a pair, so the panel appears as it
    // stands.
    if (!top || !next) {
        panel.setActive(true);
        return;
    }
    const Vec2 home = firstPoisition_GameEndTop;
    // A title home of (0, 0) means "not learned yet". Both homes are read once, while the parts
    // still stand where the layout put them; reading them again during a slide would store a place
    // on the way.
    if (home.x * home.x + home.y * home.y < 1e-10f) {
        firstPoisition_GameEndTop = top->localPoint();
        firstPosition_gameEndNext = next->localPoint();
    }
    const Vec2 topHome = firstPoisition_GameEndTop;
    const Vec2 nextHome = firstPosition_gameEndNext;
    // The title starts 1000 units above its home and the button 1000 below: a home y of 300 gives
    // a title start of 1300.
    top->setLocalPoint(Vec2(topHome.x, topHome.y + 1000.f));
    next->setLocalPoint(Vec2(nextHome.x, nextHome.y - 1000.f));
    top->node().setActive(true);
    next->node().setActive(true);
    if (picturesButton) picturesButton->node().setActive(static_cast<bool>(onPicturesButton));
    panel.setActive(true);
    Animator& anim = engineOf(*this).animator();
    const GameJson& g = mc->zbPrefs->gameJson;
    // The homes are local positions while the animator moves anchored ones, hence the conversion.
    // By the lengths given to tweenSeconds(), the title moves from 0.5 to 1.7 s and the button
    // from 1.5 to 2.7 s.
    anim.anchoredPositionTo(*top, top->anchoredPositionForLocalPoint(topHome), g.tweenSeconds(1.2f))
        .setDelay(g.tweenSeconds(0.5f));
    anim.anchoredPositionTo(*next, next->anchoredPositionForLocalPoint(nextHome), g.tweenSeconds(1.2f))
        .setDelay(g.tweenSeconds(1.5f));
}

// Hides the play buttons but leaves the currency bar up; that one goes with levelEnd(1).
// newGameSetting() shows both again.
void PanelGame::celebrate() {
    if (!pm) firstSettinng();
    if (!pm) return;
    // The buttons could still spend gold on a finished level, and they cover the picture on its way;
    // a gold piece still flying would cross it.
    if (pm->gameUI) pm->gameUI->setActive(false);
    LevelPC* level = mc && mc->levelControl ? mc->levelControl->currentLevel : nullptr;
    if (level && level->currentPicieGold) level->currentPicieGold->stop();
    if (pm->parentGameGround)
        celebration::dropConfetti(engineOf(*this).animator(), *pm->parentGameGround,
                                  static_cast<std::uint64_t>(mc->zbPrefs->gameJson.level));
}

void PanelGame::removeObj(SceneNode* obj) {
    if (obj) obj->destroy();
}

bool PanelGame::isLevelEndShown() const { return pm && pm->gameEndUI && pm->gameEndUI->activeSelf(); }

// A path that is not found is passed over silently, so one list of paths can serve buttons that
// lack some of the parts.
void PanelGame::setChildShown(UiElement& button, const char* path, bool shown) {
    if (SceneNode* n = button.node().findPath(path)) n->setActive(shown);
}

void PanelGame::setChildText(UiElement& button, const char* path, const std::string& text) {
    if (UiElement* e = elementAt(&button.node(), path)) e->text = text;
}

}  // namespace pel
