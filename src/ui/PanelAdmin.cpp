/*
 * Runs the developer panel, which shows facts about the current level and a short text log, and
 * changes gold, gems, upgrades, the level and the saved settings. Actions are numbered and handled
 * in buttonClickedIndex; the keyboard shortcuts checked each frame use the same numbers, except
 * the one for game speed. Nothing is carried out unless allowed() holds. Actions that restart the
 * level reopen the panel afterwards, because opening is what rebuilds its picture and text.
 */
#include "ui/PanelAdmin.h"

#include <array>
#include <limits>
#include <string>

#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"

namespace pel {

namespace {

constexpr int kUpgradeButtons = 4;
constexpr int kBuyAllRounds = 30;

// The stored dispatch order is a number from a saved record: it is looked up only inside the table.
std::string shortTypeName(int value) {
    // The position in the table is the stored number: 7 gives Color_Groups, while -1 or 10 gives
    // "?".
    static constexpr std::array<const char*, 10> kNames = {
        "Blank",           "Down_to_Up",       "Up_to_Down",   "Left_to_Right", "Right_to_Left",
        "Center_to_Edges", "Center_to_Edges2", "Color_Groups", "Random_All",    "Random_All2",
    };
    if (value < 0 || value >= static_cast<int>(kNames.size())) return "?";
    return kNames[static_cast<std::size_t>(value)];
}

}  // namespace

void PanelAdmin::start() {
    openCloseAdminPanel(false);
    frameStep_ = engineOf(*this).loop().onFrame(orderOf(FrameOrder::PanelAdmin), this, [this](float dt) { update(dt); });
}

// Switching developer mode off also closes a panel that is open; switching it on only reveals the
// toggle button.
void PanelAdmin::applyDeveloperMode() {
    const bool developer = mc && mc->developerMode;
    if (buttonToggle) buttonToggle->setShown(developer);
    if (!developer) openCloseAdminPanel(false);
}

// The action handlers lean on this test: they use mc and its zbPrefs, pm and levelControl mostly
// without null checks of their own, so they must not run before start-up is done.
bool PanelAdmin::allowed() const { return mc && mc->developerMode && mc->isStartedUp(); }

bool PanelAdmin::isOpen() const { return panelOpen && panelOpen->activeSelf(); }

// Closing just hides the node. Opening also refills the picture and the text, so a call with true
// on a panel already open serves as a refresh.
void PanelAdmin::openCloseAdminPanel(bool isOpen_) {
    if (panelOpen) panelOpen->setActive(isOpen_);
    // Closed at scene start, before start-up has given the panel its MainControl.
    if (!isOpen_ || !mc) return;
    Engine& engine = engineOf(*this);
    const JsonLevelPuzzleSave& record = mc->levelControl->currentJsonLevelPuzzle;
    if (puzzleImage) {
        const Texture* texture = engine.resources().loadTexture("puzzle_img/" + record.puzzleName);
        puzzleImage->sprite = UiSprite::whole(texture, Vec2(0.f), 0.01f);
    }
    if (textLevelInfo) {
        textLevelInfo->text = " Level : " + std::to_string(mc->zbPrefs->gameJson.level) +
                              " , Puzzle Index: " + std::to_string(record.puzzleIndex) +
                              " , \n Background: " + std::to_string(record.backgroundTexture) +
                              " , sıra:" + std::to_string(record.piciesShortType) + "-" +
                              shortTypeName(record.piciesShortType);
        textLevelInfo->text += "\n" + record.puzzleName + " - " + std::to_string(record.puzzleX) + "x" +
                               std::to_string(record.puzzleY) + " = " + std::to_string(record.puzzleTotal);
    }
}

void PanelAdmin::setTextInfo(const std::string& str) {
    if (!textInfo) return;
    std::string text = str + "\n" + textInfo->text;
    // Drop the oldest lines past the limit.
    std::size_t at = 0;
    // New text goes in front, so the oldest lines are at the end. Each pass moves `at` just past
    // the next newline. If the limit were 3, "d\nc\nb\na" would stop at 6, the start of "a", and
    // be cut there. With fewer newlines than the limit, `at` becomes npos and nothing is cut.
    for (int line = 0; line < kMaxInfoLines && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at != std::string::npos && at < text.size()) text.resize(at);
    textInfo->text = std::move(text);
}

void PanelAdmin::buyStep(int buttonIndex) {
    // With no current level the step is skipped, so the upgrade buttons do nothing then.
    LevelPC* level = mc->levelControl->currentLevel;
    if (level) level->createPropertiesButton(buttonIndex, 1, false);
}

void PanelAdmin::restartAndRefill() {
    // The restart comes first so that the panel text is read from the level record as it stands
    // afterwards.
    mc->levelControl->restartGame();
    openCloseAdminPanel(true);
}

void PanelAdmin::changeLevel(int change) {
    int& level = mc->zbPrefs->gameJson.level;
    // The catalogue serves levels from 0 up and the counter stops at its largest value: a change
    // past either end leaves the level and the game as they are.
    if ((change < 0 && level <= 0) || (change > 0 && level == std::numeric_limits<int>::max())) {
        engineOf(*this).log().info("admin: level stays at " + std::to_string(level));
        openCloseAdminPanel(true);
        return;
    }
    // level refers into the settings record, so this changes the record itself, and it is saved
    // before the restart. The guard above looks at the level and not at the sum, which is enough
    // for the steps of 1 and -1 passed here.
    level += change;
    mc->zbPrefs->setGameJson();
    restartAndRefill();
}

void PanelAdmin::buttonClickedIndex(int index) {
    if (!allowed()) return;
    PanelMain* pm = mc->pm;
    switch (index) {
    case 1: openCloseAdminPanel(!isOpen()); break;
    case 11:
        if (duzenlePanel) duzenlePanel->setActive(!duzenlePanel->activeSelf());
        break;
    case 51: pm->addGold(10, true); break;
    case 52: pm->addGold(5000, true); break;
    case 56: pm->addGem(10, true); break;
    case 61:
    case 62:
    case 63:
    // Numbers 61 to 64 stand for upgrade buttons 0 to 3.
    case 64: buyStep(index - 61); break;
    case 65:
        // Buttons take turns, 0 to 3 and then 0 again, for 30 x 4 = 120 steps in all.
        for (int round = 0; round < kBuyAllRounds; ++round)
            for (int i = 0; i < kUpgradeButtons; ++i) buyStep(i);
        break;
    case 71: changeLevel(1); break;
    case 72: changeLevel(-1); break;
    case 101:
        // The store is wiped before firstSetting runs, so the settings record is set up without
        // the old saved values.
        engineOf(*this).prefs().deleteAll();
        mc->zbPrefs->firstSetting();
        pm->addGold(0, true);
        pm->addGem(0, true);
        break;
    case 102: restartAndRefill(); break;
    case 104:
        mc->zBRateUs->setRateUs();
        openCloseAdminPanel(true);
        break;
    case 105: mc->levelControl->reklamiHazirlaYayinla(1); break;
    default: break;
    }
}

void PanelAdmin::update(float) {
    // Tested here as well as in buttonClickedIndex, because the N branch changes the speed
    // directly. Z, X, C and V act once per press, but A and N act on every frame they are held: at
    // 60 frames a second, A gives 600 gold a second. A held A also keeps N from being reached.
    if (!allowed()) return;
    const Input& input = engineOf(*this).input();
    // One action a frame, in this order.
    if (input.getKeyDown(Key::Z))
        buttonClickedIndex(61);
    else if (input.getKeyDown(Key::X))
        buttonClickedIndex(62);
    else if (input.getKeyDown(Key::C))
        buttonClickedIndex(63);
    else if (input.getKeyDown(Key::V))
        buttonClickedIndex(64);
    else if (input.getKey(Key::A))
        buttonClickedIndex(51);
    else if (input.getKey(Key::N) && mc->levelControl)
        mc->levelControl->globalSpeed += 0.01f;
}

}  // namespace pel
