#pragma once
#include "platform/math/Math.h"
#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"

namespace pel {

class Engine;
class MainControl;
class UiElement;

// What teaches a first-time player the game, in the first level: a hand on the worker button
// until the first worker is hired, then "Hold anywhere to speed up" once that worker walks, until
// a finger has rested on the screen for a second. What was learnt is stored under its own key, so
// neither shows again. It also keeps the level number on the in-play panel.
class PlayGuide : public Component {
public:
    // The stored step: 0 nothing learnt yet, 1 the first worker hired, 2 the speed-up held too.
    static constexpr const char* kStepKey = "guideStep";
    static constexpr int kHired = 1;
    static constexpr int kHeld = 2;
    static constexpr float kHoldToLearn = 1.f;  // seconds of a resting finger that count as learnt

    MainControl* mc = nullptr;
    UiElement* hand = nullptr;       // the pointer, moved onto the worker button once it is made
    UiElement* holdHint = nullptr;   // the plate with the hold hint
    UiElement* levelText = nullptr;  // "Level N" during play, N counted from 1

    // Registers the frame work; the stored step is read on the first frame.
    void attach(Engine& engine);
    void update(float dtSeconds);
    int step() const { return step_; }

private:
    void readStep();
    void learn(int step);
    void placeHand(float dtSeconds);

    bool read_ = false;
    int step_ = 0;
    float held_ = 0.f;  // seconds the current resting finger has sped the crew up
    float clock_ = 0.f;
    int shownLevel_ = -1;
    Registration frameStep_;
};

}  // namespace pel
