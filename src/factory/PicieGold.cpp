/*
 * Schedules, shows and pays out a bonus piece during a level. firstSetting works out the
 * placed-piece counts for its appearances, and controlPicieGold compares the next of them with the
 * puzzle's progress and calls play on a match. play starts two independent animations, a flight of
 * this node and a pulse of the model, while a frame callback turns presses into rays and a hit
 * pays the reward. stop hides the piece and ends the pulse but leaves the flight running.
 */
#include "factory/PicieGold.h"

#include <string>

#include "camera/ZBCamera.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/base/Checks.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "puzzle/PuzzlePC.h"
#include "services/ZbSound.h"

namespace pel {

namespace {
constexpr int kMinPieces = 300;  // smaller puzzles never show the gold piece
constexpr int kMinAppearances = 3;
constexpr int kMinRewardPieces = 15;
constexpr int kMaxRewardPieces = 99;
constexpr float kPulseSeconds = 0.8f;
}  // namespace

void PicieGold::onCloned(const CloneMap& map) {
    gmGold = map.map(gmGold);
    if (colliderTag) colliderTag = map.map(&colliderTag->node())->getComponent<TriggerVolume>();
    // A copy starts with no flight of its own.
    flight_ = Tween();
}

void PicieGold::firstSetting(MainControl* mc_, int picieCount_) {
    Engine& e = engineOf(*this);
    PEL_ASSERT(mc_ && mc_->levelControl && mc_->zBCamera,
               "the gold piece is set up with the started MainControl, its LevelControl and its camera rig");
    mc = mc_;
    picieCount = picieCount_;
    kacDefaCikacak = 0;
    kacDefaCikti = 0;
    kacinciPiciestenSonraCikacak.clear();

    const PuzzlePC* puzzle = mc->levelControl->currentPuzzle;
    const int n = puzzle ? static_cast<int>(puzzle->piciesGameList.size()) : 0;
    int m = n / 300;
    e.log().info("max " + std::to_string(m));
    if (m < 4)
        m = 4;
    else if (m > 10)
        m = 10;
    // The upper bound is exclusive: 2100 pieces give m = 7 and a draw from 3 to 7.
    const int r = e.random().range(kMinAppearances, m + 1);
    if (n < kMinPieces)
        kacDefaCikacak = 0;
    else if (n >= 301 && n <= 499)
        kacDefaCikacak = 2;
    else
        kacDefaCikacak = r;
    const int d = n / (kacDefaCikacak + 1);
    e.log().info("nerde cikacak:" + std::to_string(d) + " - toplam : " + std::to_string(n) +
                 "  kacdefa çıkacak: " + std::to_string(kacDefaCikacak) + ", min: " + std::to_string(kMinAppearances) +
                 " , max: " + std::to_string(m));

    // Half a spacing in for the first appearance, a full spacing between the next ones.
    int c = d / 2;
    // 1000 pieces with 3 appearances: d is 250 and c starts at 125, so the entries are 124, 374
    // and 624. The count comes round once more at 874, but the size test keeps that one out of the
    // list.
    for (int i = 0; i < n; ++i) {
        if (++c != d) continue;
        if (static_cast<int>(kacinciPiciestenSonraCikacak.size()) < kacDefaCikacak)
            kacinciPiciestenSonraCikacak.push_back(i);
        e.log().info("Burda çıkacak : " + std::to_string(kacinciPiciestenSonraCikacak.size()) + " : " +
                     std::to_string(i));
        c = 0;
    }
    stop();

    tapTest_ = e.loop().onFrame(orderOf(FrameOrder::PicieGold), this, [this](float) { tapTest(); });
}

void PicieGold::controlPicieGold() {
    if (kacDefaCikti >= kacDefaCikacak) return;
    // Keeps the index inside the schedule, whatever its length.
    if (static_cast<std::size_t>(kacDefaCikti) >= kacinciPiciestenSonraCikacak.size()) return;
    if (!mc->levelControl->currentPuzzle) return;
    Log& log = engineOf(*this).log();
    const int e = kacinciPiciestenSonraCikacak[static_cast<std::size_t>(kacDefaCikti)];
    const int p = mc->levelControl->currentPuzzle->completedPiciesCount;
    log.info("picie Gold Control : " + std::to_string(p) + " - " + std::to_string(e));
    // With entries 124, 374 and 624 and a level resumed at 400, the calls at 401 and 402 use up
    // the first two, and the third is still met at 624.
    if (p == e) {
        log.info("şimdi çıkartalım artık :");
        ++kacDefaCikti;
        play();
    } else if (e < p) {
        // Passed (as in a resumed level): used up one per placed piece, never made up.
        ++kacDefaCikti;
    }
}

// Volume and model are switched on before pulse, which returns at once unless isShown holds.
void PicieGold::play() {
    if (colliderTag) colliderTag->node().setActive(true);
    if (gmGold) gmGold->setActive(true);
    surekliDon();
    pulse();
}

void PicieGold::stop() {
    if (gmGold) {
        gmGold->setActive(false);
        // Killing a pulse midway leaves the model swollen; restoring the saved scale keeps the
        // next pulse from taking that size as its base.
        if (pulsing_) {
            engineOf(*this).animator().killAll(gmGold);
            gmGold->setLocalScale(modelScale_);
            pulsing_ = false;
        }
    }
    if (colliderTag) colliderTag->node().setActive(false);
}

void PicieGold::pulse() {
    if (!gmGold || !isShown()) return;
    // Read on the first beat alone, because a restart in mid-pulse would save a swollen scale.
    if (!pulsing_) modelScale_ = gmGold->localScale();
    pulsing_ = true;
    Animator& anim = engineOf(*this).animator();
    anim.killAll(gmGold);
    // Grows for 0.4 s, shrinks for 0.4 s and calls pulse again; the chain ends once isShown turns
    // false.
    anim.sequence()
        .setTarget(gmGold)
        .append(anim.scaleTo(*gmGold, modelScale_ * 1.2f, kPulseSeconds * 0.5f))
        .append(anim.scaleTo(*gmGold, modelScale_, kPulseSeconds * 0.5f))
        .onComplete([this] { pulse(); });
}

bool PicieGold::isShown() const {
    return gmGold && gmGold->activeSelf() && colliderTag && colliderTag->node().activeSelf();
}

// The points of the path share the node's current height, so the flight stays level.
void PicieGold::surekliDon() {
    SceneNode& n = node();
    const float y = n.position().y;
    const Vec3 start(15.f, y, 15.f);
    n.setPosition(start);
    // A release during a running flight starts over and stays visible: killing skips the old
    // flight's completion, which would hide what play() has just shown.
    flight_.kill();
    flight_ = engineOf(*this)
                  .animator()
                  .pathTo(n, {BezierSegment{start, Vec3(5.f, y, 35.f), Vec3(-30.f, y, 10.f)}}, kFlightSeconds)
                  .onComplete([this] { stop(); });
}

void PicieGold::addPicie() {
    // Hidden first, so further rays miss it and a tap pays once; the flight runs on unseen.
    stop();
    if (mc->zbSound) mc->zbSound->play(SoundType::BallBomb);
    // From 15 to 99 inclusive, hence the + 1 on the exclusive upper bound.
    picieCount = engineOf(*this).random().range(kMinRewardPieces, kMaxRewardPieces + 1);
    if (mc->levelControl->currentLevel) mc->levelControl->currentLevel->extraPicieGoldAnimation(this, picieCount);
}

void PicieGold::tapTest() {
    if (!node().activeInHierarchy()) return;
    const Input& input = engineOf(*this).input();
    if (input.pointerPressed()) tapAt(input.pointerPosition());
    // Holds on each frame with one finger down, so a resting finger also catches the piece when it
    // passes beneath.
    if (input.touchCount() == 1) tapAt(input.touch(0).position);
}

void PicieGold::tapAt(Vec2 screenPixels) {
    const Camera& cam = *mc->zBCamera->cam;
    Engine& e = engineOf(*this);
    // The tag is checked on the returned hit alone, so a different volume hit by the ray pays
    // nothing.
    const auto hit = e.physics().raycastFromScreen(cam, screenPixels, cam.farClip);
    if (!hit || !hit->volume) return;
    const std::string tag = hit->volume->tag;
    e.log().info("heyyo" + tag);
    if (tag == kTag) addPicie();
}

}  // namespace pel
