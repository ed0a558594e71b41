/*
 * Teaches the first level from one per-frame update: a hand points at the worker button until a
 * worker exists, then a plate asks for a long press. Progress is one step number that learn() only
 * raises and stores. Visibility is worked out afresh each frame from that step and the game state,
 * so both disappear when play stops.
 */
#include "ui/PlayGuide.h"

#include <cmath>
#include <string>

#include "core/FrameOrder.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {
constexpr float kBobHeight = 18.f;      // reference units the hand moves up and down
constexpr float kBobSpeed = 6.f;        // radians a second
const Vec2 kHandOnButton(30.f, -30.f);  // the fingertip on the icon, the hand off to the right

void show(UiElement* e, bool shown) {
    if (e && e->node().activeSelf() != shown) e->node().setActive(shown);
}
}  // namespace

void PlayGuide::attach(Engine& engine) {
    // Without this a second attach() would run update() twice a frame and double the clocks.
    engine.loop().removeCallbacks(this);
    engine.loop().addFrameCallback(orderOf(FrameOrder::PlayGuide), this, [this](float dt) { update(dt); });
}

void PlayGuide::readStep() {
    read_ = true;
    PrefsStore& prefs = engineOf(*this).prefs();
    if (!prefs.hasKey(kStepKey)) return;
    const int stored = prefs.getInt(kStepKey);
    // A value out of range leaves step_ at 0, and dropping the key keeps the warning from
    // returning next launch.
    if (stored < 0 || stored > kHeld) {
        engineOf(*this).log().warn(std::string(kStepKey) + " " + std::to_string(stored) +
                                   " is no step of the guide; it starts again");
        prefs.deleteKey(kStepKey);
        return;
    }
    step_ = stored;
}

void PlayGuide::learn(int step) {
    // update() calls this every playing frame that has workers; repeats end here without a store
    // write.
    if (step <= step_) return;
    step_ = step;
    engineOf(*this).prefs().setInt(kStepKey, step_);
}

void PlayGuide::update(float dt) {
    if (!read_) readStep();
    clock_ += dt;
    LevelControl* lc = mc ? mc->levelControl : nullptr;
    PanelGame* panel = mc && mc->pm ? mc->pm->panelGame : nullptr;
    const bool playing = lc && lc->isPlay && lc->currentLevel && lc->currentLevelProperties && panel &&
                         !panel->isLevelEndShown() && mc->zbPrefs;
    // shownLevel_ starts at -1, so even level 0 gets its text on the first playing frame.
    if (levelText && playing && mc->zbPrefs->gameJson.level != shownLevel_) {
        shownLevel_ = mc->zbPrefs->gameJson.level;
        levelText->text = "Level " + std::to_string(static_cast<long long>(shownLevel_) + 1);
    }
    const bool firstLevel = playing && mc->zbPrefs->gameJson.level == 0;
    const int workers = playing ? lc->currentLevelProperties->cr_WorkerCountIndex : 0;
    if (playing && workers > 0) learn(kHired);

    const bool handShown = firstLevel && step_ < kHired && workers == 0;
    show(hand, handShown);
    if (handShown) placeHand(dt);

    const bool hintShown = firstLevel && step_ == kHired && !lc->currentLevel->currentWorkers.empty();
    if (hintShown) {
        const Input& input = engineOf(*this).input();
        // Both a single finger and a raised speed are needed; a lift or a second finger resets the
        // time, so three holds of 0.4 s do not add up.
        const bool resting = input.touchCount() == 1 && lc->globalSpeed > lc->globalSpeedOrijinal;
        held_ = resting ? held_ + dt : 0.f;
        if (held_ >= kHoldToLearn) learn(kHeld);
    }
    // Worked out again because learn(kHeld) may just have moved the step; hintShown would leave
    // the plate up a frame longer.
    show(holdHint, firstLevel && step_ == kHired && !lc->currentLevel->currentWorkers.empty());
}

void PlayGuide::placeHand(float) {
    PanelGame* panel = mc->pm->panelGame;
    UiElement* button = panel->btnProperties[0];
    if (!button || !hand) return;
    if (hand->node().parent() != &button->node()) hand->node().setParent(&button->node(), false);
    // The sine is mapped to 0..1, so y swings between -30 and -12 about once every 1.05 s.
    hand->anchoredPosition = kHandOnButton + Vec2(0.f, kBobHeight * (0.5f + 0.5f * std::sin(clock_ * kBobSpeed)));
}

}  // namespace pel
