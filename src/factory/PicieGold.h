#pragma once
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"
#include "platform/math/Math.h"

namespace pel {

class MainControl;
class SceneNode;
class TriggerVolume;

// The flying gold piece of large puzzles. It shows up at scheduled counts of placed pieces, loops over
// the level for 30 s, and a tap on it sends a burst of pieces straight into their slots.
class PicieGold : public ClonableComponent<PicieGold> {
public:
    static constexpr float kFlightSeconds = 30.f;
    static constexpr const char* kTag = "PicieGoldTag";

    MainControl* mc = nullptr;
    int picieCount = 0;                             // size of the latest reward
    SceneNode* gmGold = nullptr;                    // the visible golden model
    TriggerVolume* colliderTag = nullptr;           // the tappable volume, tagged kTag
    int kacDefaCikacak = 0;                         // appearances in this level
    int kacDefaCikti = 0;                           // scheduled appearances used up (shown or skipped)
    std::vector<int> kacinciPiciestenSonraCikacak;  // placed-piece counts to show up at, ascending

    void onCloned(const CloneMap& map) override;

    // Builds the schedule for the current puzzle and hides the piece; called at every level start.
    void firstSetting(MainControl* mc_, int picieCount_);
    // After every placed piece: releases the piece when its moment has come.
    void controlPicieGold();
    void play();
    void stop();
    void addPicie();
    void surekliDon();

    bool isShown() const;
    bool isFlying() const { return flight_.isActive(); }

private:
    void tapTest();
    void tapAt(Vec2 screenPixels);
    // Swells the model by a fifth and back, again and again while it is shown, so it catches the eye.
    void pulse();

    Vec3 modelScale_{1.f};  // the model's own scale, what the pulse swells from
    bool pulsing_ = false;

    Tween flight_;
    Registration tapTest_;
};

}  // namespace pel
