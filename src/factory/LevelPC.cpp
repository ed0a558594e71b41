#include "factory/LevelPC.h"

#include "camera/ZBCamera.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/MachinePC.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PictureWindow.h"
#include "puzzle/PuzzlePC.h"
#include "services/ZbSound.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

// Both end steps add it to the admin panel's information text, so a finished puzzle shows twice.
constexpr const char* kCompletedInfo = "oyun tamamlandı 1";
// The three panels, 25 apart and about 23 wide and high, as parts of that spacing; a little margin.
constexpr float kWallHalfWidth = 1.8f;
constexpr float kWallHalfHeight = 0.65f;
constexpr float kWallViewPitch = 14.f;  // degrees, looking down over the table
constexpr float kWallViewSeconds = 1.5f;

// The copy of a component inside the cloned subtree, or the component itself when it lies outside.
template <class T>
T* mapComponent(const CloneMap& map, T* component) {
    if (!component) return nullptr;
    SceneNode* to = map.map(&component->node());
    // A node outside the cloned subtree maps to itself, which is how the two cases are told apart.
    if (to == &component->node()) return component;
    return to->getComponent<T>();
}

// templateIndex selects from the level controller's sampleMachines, parentIndex from this level's
// parentMachines; the position and angles are local to that parent.
struct MachineMount {
    int templateIndex;
    int parentIndex;
    Vec3 localPosition;
    Vec3 localEulerAngles;
};

// Where machine number k (counted before it is added) goes; false when the format has no mount.
bool machineMount(EnumGameplayingFormat format, std::size_t k, MachineMount& mount) {
    // Machines alternate between parents 0 and 1, the first two at x -0.2 and the next two at 0.2.
    // From k = 4 on they all go to the middle of parent 0, so this format never runs out of
    // mounts.
    if (format == EnumGameplayingFormat::Normal) {
        switch (k) {
        case 0: mount = {0, 0, Vec3(-0.2f, 0.f, 0.f), Vec3(0.f)}; break;
        case 1: mount = {0, 1, Vec3(-0.2f, 0.f, 0.f), Vec3(0.f)}; break;
        case 2: mount = {0, 0, Vec3(0.2f, 0.f, 0.f), Vec3(0.f)}; break;
        case 3: mount = {0, 1, Vec3(0.2f, 0.f, 0.f), Vec3(0.f)}; break;
        default: mount = {0, 0, Vec3(0.f), Vec3(0.f)}; break;
        }
        return true;
    }
    // Two mounts exist here, on parents 2 and 3. isMachineCountAtMax() repeats the limit of 2, so
    // both places have to change together.
    if (format == EnumGameplayingFormat::Double && k < 2) {
        mount = {1, k == 0 ? 2 : 3, Vec3(0.f), Vec3(0.f, 90.f, 0.f)};
        return true;
    }
    return false;
}

EnumPropertiesType kindOfButton(int buttonIndex) {
    switch (buttonIndex) {
    case 0: return EnumPropertiesType::WorkerCount;
    case 1: return EnumPropertiesType::WorkerCapasity;
    case 2: return EnumPropertiesType::Speed;
    case 3: return EnumPropertiesType::MachineCount;
    default: return EnumPropertiesType::Blank;
    }
}

// A fresh clone of a template, at the origin without rotation, active under `parent`.
SceneNode& cloneUnder(Scene& scene, const SceneNode& source, SceneNode* parent) {
    // Scale is left as instantiate() made it. Callers that need another pose set it afterwards,
    // replacing the zero position given here.
    SceneNode& copy = scene.instantiate(source, parent);
    copy.setLocalPosition(Vec3(0.f));
    copy.setLocalRotation(Quat(1.f, 0.f, 0.f, 0.f));
    copy.setActive(true);
    return copy;
}

}  // namespace

// The copied pointers still name nodes and components of the source level. Each is redirected to
// its counterpart in the copy, or this level would move and upgrade the source's objects.
void LevelPC::onCloned(const CloneMap& map) {
    for (SceneNode** n : {&zbCameraParent, &puzzleGroundParent, &puzzleGroundParent2, &floorTRF, &roomTRF,
                          &levelCenterPoint, &duvarPanoTrf})
        *n = map.map(*n);
    for (SceneNode*& n : parentMachines) n = map.map(n);
    for (SceneNode*& n : startWorkerPoints) n = map.map(n);
    currentPicieGold = mapComponent(map, currentPicieGold);
    animationWorker = mapComponent(map, animationWorker);
    for (MachinePC*& m : currentMachines) m = mapComponent(map, m);
    for (WorkerPC*& w : currentWorkers) w = mapComponent(map, w);
    // The copied id belongs to the source's callback; if it were kept, firstSetting() would remove
    // that one from the loop.
    developerKeyCallback_ = 0;
}

// A destroyed node lives on until the end of the frame, so timers, animations and key callbacks
// can still reach a level that is going away. They ask here before touching anything.
bool LevelPC::isLive() const { return !node().isDestroyPending(); }

void LevelPC::firstSetting(MainControl* mc_) {
    mc = mc_;
    currentMachines.clear();
    currentWorkers.clear();
    const JsonLevelPuzzleSave& record = mc->levelControl->currentJsonLevelPuzzle;
    gameplayingFormat = record.gameplayingFormat;
    piciesShapeType = record.piciesShapeType;
    duvarPanoTrf = nullptr;
    if (record.roomOrBackground == "Room") {
        if (roomTRF) roomTRF->setActive(true);
        if (floorTRF) floorTRF->setActive(false);
        SceneNode* panels[3] = {nullptr, nullptr, nullptr};
        if (roomTRF)
            for (int i = 0; i < 3; ++i) panels[i] = roomTRF->find("DuvarPano" + std::to_string(i));
        duvarPanoTrf = panels[0];
        const auto other = [&record](std::size_t i) {
            return i < record.otherImages.size() ? record.otherImages[i] : std::string();
        };
        if (record.imagesIndex == 1) {
            duvarPanoTrf = panels[1];
            hangPicture(panels[0], other(0));
        } else if (record.imagesIndex == 2) {
            duvarPanoTrf = panels[2];
            hangPicture(panels[0], other(0));
            hangPicture(panels[1], other(1));
        }
    } else {
        if (roomTRF) roomTRF->setActive(false);
        if (floorTRF) floorTRF->setActive(true);
    }
    createAnimationWroker();

    FrameLoop& loop = engineOf(*this).loop();
    if (developerKeyCallback_ != 0) loop.removeCallback(developerKeyCallback_);
    developerKeyCallback_ = loop.addFrameCallback(orderOf(FrameOrder::LevelPC), this, [this](float dt) { update(dt); });
}

void LevelPC::hangPicture(SceneNode* panel, const std::string& pictureName) {
    if (!panel) return;
    // A missing picture leaves the panel with no texture; the game goes on.
    const Texture* texture = engineOf(*this).resources().loadTexture("puzzle_img/" + pictureName);
    if (auto* renderer = panel->getComponent<MeshRenderer>()) {
        Material material = renderer->material(0);
        material.mainTexture = texture;
        // The square the finished puzzle showed of it (a player's photo may not be square).
        const PictureWindow square = PictureWindow::of(texture, 1, 1);
        material.textureScale = square.scale;
        material.textureOffset = square.offset;
        material.color = Color::rgba(1.f, 1.f, 1.f, 1.f);
        renderer->material(0) = material;
    }
    Vec3 angles = panel->localEulerAngles();
    angles.x = -90.f;
    panel->setLocalEulerAngles(angles);
}

void LevelPC::createMachine(int capacity) {
    const LevelControl& lc = *mc->levelControl;
    MachineMount mount{};
    // The count before adding is the mount number: with one machine present in the Normal format,
    // k is 1 and the new one goes to parent 1 at x -0.2.
    if (!machineMount(gameplayingFormat, currentMachines.size(), mount)) return;
    const auto t = static_cast<std::size_t>(mount.templateIndex);
    SceneNode* parent = parentMachines[static_cast<std::size_t>(mount.parentIndex)];
    // Checked before cloning, so a missing template or parent leaves neither a stray node in the
    // scene nor an entry in the list.
    if (t >= lc.sampleMachines.size() || !lc.sampleMachines[t] || !parent) return;
    SceneNode& copy = cloneUnder(engineOf(*this).scene(), lc.sampleMachines[t]->node(), parent);
    copy.setLocalPosition(mount.localPosition);
    copy.setLocalEulerAngles(mount.localEulerAngles);
    auto* machine = copy.getComponent<MachinePC>();
    machine->firstSetting(mc, this, capacity);
    machine->playGame();
    currentMachines.push_back(machine);
    engineOf(*this).log().info("machineler hazır");
}

void LevelPC::createWorker(EnumWorkerType workerType, int workerCapasity, int speed, int workerTypeOtherIndex) {
    const LevelControl& lc = *mc->levelControl;
    WorkerPC* sample = nullptr;
    if (workerType == EnumWorkerType::Worker_Standart)
        sample = lc.sampleWorker;
    else if (workerType == EnumWorkerType::Wroker_Extra1)
        sample = lc.sampleWorker2;
    // A type not listed above and an absent template end alike: no worker is made and no error is
    // raised.
    if (!sample) return;
    Engine& e = engineOf(*this);
    SceneNode& copy = cloneUnder(e.scene(), sample->node(), &node());
    copy.setLocalPosition(Vec3(e.random().range(-9.f, 9.f), 0.f, 0.f));
    auto* worker = copy.getComponent<WorkerPC>();
    worker->firstSetting(mc, this, workerType, workerCapasity, speed, workerTypeOtherIndex);
    worker->playGame();
    currentWorkers.push_back(worker);
}

// Makes the hidden carrier that extraPicieGoldAnimation() loads with bonus pieces. It stays out of
// currentWorkers, so capacity purchases and the ending pass it by.
void LevelPC::createAnimationWroker() {
    Engine& e = engineOf(*this);
    const WorkerPC* sample = mc->levelControl->sampleWorker;
    // Without a worker template a bare carrier does: it is never seen and never walks.
    SceneNode& workerNode =
        sample ? cloneUnder(e.scene(), sample->node(), &node()) : e.scene().createNode("AnimationWorker", &node());
    workerNode.setLocalPosition(Vec3(e.random().range(-9.f, 9.f), 0.f, 0.f));
    animationWorker = sample ? workerNode.getComponent<WorkerPC>() : &workerNode.addComponent<WorkerPC>();
    animationWorker->firstSetting(mc, this, EnumWorkerType::Worker_Standart, 1, 0, 0);
    // Cleared after firstSetting(), so that whatever was set there does not stand.
    animationWorker->isPlay = false;
    // With its contact volume inactive and its mesh disabled the carrier neither touches nor
    // shows; either part may be absent.
    if (animationWorker->zBCatch) animationWorker->zBCatch->node().setActive(false);
    if (animationWorker->materyelMesh) animationWorker->materyelMesh->enabled = false;
}

void LevelPC::addExtraWorker(const ExtraWorker& extraWorker) {
    createWorker(EnumWorkerType::Wroker_Extra1, extraWorker.capasity, extraWorker.speed, extraWorker.index);
    mc->levelControl->recordExtraWorkers(true);  // kept with the level, so a relaunch keeps what was paid for
}

bool LevelPC::isMachineCountAtMax() const {
    const LevelControl& lc = *mc->levelControl;
    if (lc.currentLevelProperties && lc.currentLevelProperties->isPropertiesMax(EnumPropertiesType::MachineCount))
        return true;
    // Without level properties this mount limit is the one that counts.
    return gameplayingFormat == EnumGameplayingFormat::Double && currentMachines.size() >= 2;
}

// A purchase saves the level, refuses a property at its maximum, applies the step and then books
// the price. With isgoldControl false the affordability test is skipped, but the price is still
// charged.
void LevelPC::createPropertiesButton(int buttonIndex, int buttonStatus, bool isgoldControl) {
    if (buttonStatus != 1) return;
    LevelControl& lc = *mc->levelControl;
    if (!lc.currentLevelProperties || !lc.currentPuzzle) return;
    LevelProperties& props = *lc.currentLevelProperties;
    Engine& e = engineOf(*this);
    int& gold = mc->zbPrefs->gameJson.goldChain;
    // The save holds the state from before this purchase.
    lc.currentJsonLevelPuzzle.saveLevel(e.prefs(), e.log(), props, *lc.currentPuzzle, gold);

    const EnumPropertiesType kind = kindOfButton(buttonIndex);
    if (props.isPropertiesMax(kind)) return;
    // A Double level has no mount for a third machine: charging for one would buy nothing.
    if (kind == EnumPropertiesType::MachineCount && isMachineCountAtMax()) return;

    // Read before the switch advances the index, because the price belongs to the step being
    // bought. With too little gold, charge stays 0: addGold() gets 0 and the panel is merely
    // refreshed.
    const int price = props.get_protpertiesMoneys(kind);
    int charge = 0;
    if (!isgoldControl || gold >= price) {
        charge = price;
        // Effects read the tables after the step has advanced.
        switch (kind) {
        case EnumPropertiesType::WorkerCount:
            ++props.cr_WorkerCountIndex;
            createWorker(EnumWorkerType::Worker_Standart,
                         props.get_propertiesValues(EnumPropertiesType::WorkerCapasity), 0, 0);
            break;
        case EnumPropertiesType::WorkerCapasity:
            ++props.cr_WorkerCapasityIndex;
            // Workers already present gain 1, while new ones take the table's value, so old and
            // new match as long as the table rises by 1 per step. The same holds for the machines
            // below, whose new ones start at the table's value plus 1.
            for (WorkerPC* w : currentWorkers) ++w->workerCapasity;
            ++props.cr_MachineCapasityIndex;
            for (MachinePC* m : currentMachines) ++m->maxPiciesCount;
            break;
        case EnumPropertiesType::Speed:
            ++props.cr_SpeedIndex;
            ++props.cr_IncomeIndex;
            // The tables hold tenths as whole numbers: 18 stands for a factor of 1.8. Income below
            // is read the same way.
            lc.globalSpeedOrijinal = static_cast<float>(props.get_propertiesValues(EnumPropertiesType::Speed)) / 10.f;
            lc.globalSpeed = lc.globalSpeedOrijinal;
            lc.globalIncome = static_cast<float>(props.get_propertiesValues(EnumPropertiesType::Income)) / 10.f;
            break;
        case EnumPropertiesType::MachineCount:
            ++props.cr_MachineCountIndex;
            createMachine(props.get_propertiesValues(EnumPropertiesType::MahineCapasity) + 1);
            break;
        default: break;
        }
    }
    mc->pm->addGold(-charge, true);
    if (mc->pm->panelGame) mc->pm->panelGame->setButtonView(&props);
}

void LevelPC::picieGroundAlaninaYerlesti(PiciePC* picie) {
    const LevelControl& lc = *mc->levelControl;
    const PuzzlePC& puzzle = *lc.currentPuzzle;
    // Single precision on purpose: 5 x 1.8f is exactly 9 in float.
    const int gold = static_cast<int>(lc.globalIncome * 5.f);
    // The panel books the gold (three times for a gem piece) and flies the reward.
    if (mc->pm->panelGame)
        mc->pm->panelGame->picieGroundAlaninaYerlesti(picie, gold);
    else
        mc->pm->addGold(picie && picie->isGem ? 3 * gold : gold, false);
    if (mc->zbSound) mc->zbSound->play(SoundType::GoldInscrease);
    if (mc->pm->panelGame)
        mc->pm->panelGame->setCompletionText(puzzle.completedPiciesCount,
                                             static_cast<int>(puzzle.piciesGameList.size()));
    if (currentPicieGold) currentPicieGold->controlPicieGold();
}

// Gives the hidden carrier up to picieCount pieces from the front of the waiting queue. A shorter
// queue just ends the loop: a reward of 5 with 3 pieces left places 3.
void LevelPC::extraPicieGoldAnimation(PicieGold* picieGold, int picieCount) {
    if (picieCount <= 0 || !picieGold || !animationWorker) return;
    LevelControl& lc = *mc->levelControl;
    PuzzlePC& puzzle = *lc.currentPuzzle;
    auto& queue = puzzle.piciesGameRandomList;
    for (int i = 0; i < picieCount && !queue.empty(); ++i) {
        PiciePC* piece = queue.front();
        queue.erase(queue.begin());
        // A piece's index is also the position of its slot in piciesGroundList, so that list must
        // keep its order even though the queue is shuffled.
        PiciePC* slot = puzzle.piciesGroundList[static_cast<std::size_t>(piece->index)];
        piece->node().setParent(&lc.node());
        // Set after the change of parent, so the piece starts 3 units below the gold piece
        // wherever its new parent stands.
        piece->node().setPosition(picieGold->node().position() - Vec3(0.f, 3.f, 0.f));
        piece->node().setLocalScale(Vec3(2.f));
        piece->setPiciesView(EnumPiciesStatusType::PiciesReady);
        animationWorker->piciesWorkerList.push_back(piece);
        animationWorker->gotoPicieGroundToplace(slot);
    }
}

void LevelPC::completionPuzzle() {
    if (mc && mc->levelControl && mc->levelControl->currentPuzzle) mc->levelControl->currentPuzzle->optimizeBorderPicies();
    // Owned by this component: the engine drops them when the level is destroyed.
    FrameLoop& loop = engineOf(*this).loop();
    loop.invoke(this, "completionPuzzle1", 0.2f, [this] {
        if (isLive()) completionPuzzle1();
    });
    loop.invoke(this, "completionPuzzle2", 2.1f, [this] {
        if (isLive()) completionPuzzle2();
    });
}

void LevelPC::completionPuzzle1() {
    for (MachinePC* m : currentMachines)
        if (m->zBCatch) m->zBCatch->node().setActive(false);
    for (SceneNode* exit : startWorkerPoints)
        if (SceneNode* volume = exit ? exit->find("ZbCatch") : nullptr) volume->setActive(true);
    for (WorkerPC* w : currentWorkers) w->completionPuzzle(0);
    engineOf(*this).log().info("oyun tamamlandı artıkın....");
    if (mc->panelAdmin) mc->panelAdmin->setTextInfo(kCompletedInfo);
}

void LevelPC::completionPuzzle2() {
    for (WorkerPC* w : currentWorkers)
        if (w->workerStatusType != EnumWorkerStatusType::OyunBitti_MutluOlsunlar) w->completionPuzzle(1);
    if (mc->panelAdmin) mc->panelAdmin->setTextInfo(kCompletedInfo);
    mc->levelControl->endGame(0);
}

void LevelPC::puzzleDuvaraTasi() {
    LevelControl& lc = *mc->levelControl;
    if (!lc.currentPuzzle || !puzzleGroundParent2 || !zbCameraParent) return;
    for (PiciePC* p : lc.currentPuzzle->piciesGameList) p->node().setParent(puzzleGroundParent2, true);
    // Gems stand on lifts above the board; hung on the wall they would stand out of it and, seen
    // from off centre, spill over the panel's frame. They go flat against their picture instead.
    if (lc.currentPuzzle->isDiamond())
        for (PiciePC* p : lc.currentPuzzle->piciesGameList) p->pressDiamondFlat();
    Animator& anim = engineOf(*this).animator();
    ZBCamera* rig = mc->zBCamera;
    // With reduced motion the camera does not ride up the wall with the picture: it cuts to the
    // wall at once and watches the picture arrive.
    const bool still = mc->zbPrefs && mc->zbPrefs->gameJson.isReducedMotion;
    if (still && rig && rig->cam) {
        rig->cam->fieldOfView = lc.cameraFieldOfView;
        showWholeWall(rig);
    } else if (rig && rig->cam) {
        anim.fieldOfViewTo(*rig->cam, lc.cameraFieldOfView, 0.5f);
    }
    anim.rotateLocalTo(*zbCameraParent, Vec3(85.f, 0.f, 0.f), still ? 0.f : 0.5f).onComplete([this, rig = still ? nullptr : rig] {
        if (!isLive()) return;
        Animator& a = engineOf(*this).animator();
        if (rig) rig->node().setParent(puzzleGroundParent2, true);
        a.moveLocalAxisTo(*puzzleGroundParent2, Axis::Y, 25.f, 1.5f).onComplete([this, rig] {
            if (!isLive() || !duvarPanoTrf) return;
            Animator& b = engineOf(*this).animator();
            const float panelScaleX = duvarPanoTrf->localScale().x;
            puzzleGroundParent2->setParent(duvarPanoTrf, true);
            if (rig) b.moveLocalAxisTo(rig->node(), Axis::Y, panelScaleX * 3.f, 4.f).setDelay(0.5f);
            b.moveLocalTo(*puzzleGroundParent2, Vec3(0.f, -0.51f, 0.f), 4.f).setDelay(1.f).onComplete([this] {
                if (isLive()) showWholeWall(mc->zBCamera);
            });
            b.scaleTo(*puzzleGroundParent2, Vec3(1.f, 1.f / panelScaleX, 1.f), 5.f);
            b.rotateLocalTo(*puzzleGroundParent2, Vec3(0.f, 90.f, 180.f), 4.f);
        });
    });
}

void LevelPC::showWholeWall(ZBCamera* rig) {
    SceneNode* first = roomTRF ? roomTRF->find("DuvarPano0") : nullptr;
    SceneNode* middle = roomTRF ? roomTRF->find("DuvarPano1") : nullptr;
    SceneNode* last = roomTRF ? roomTRF->find("DuvarPano2") : nullptr;
    if (!rig || !first || !middle || !last) return;
    // The picture just hung and its two neighbours, with a little of the wall around them, seen
    // from high enough that the level's table in front hides none of them. Measured in the world,
    // whatever the room's scale.
    const float spacing = glm::distance(first->position(), last->position()) * 0.5f;
    const bool still = mc->zbPrefs && mc->zbPrefs->gameJson.isReducedMotion;
    rig->frameFromAfar(middle->position(), spacing * kWallHalfWidth, spacing * kWallHalfHeight, kWallViewPitch,
                       still ? 0.f : kWallViewSeconds);
}

void LevelPC::update(float) {
    // mc is set by then, because firstSetting() stores it before registering this callback.
    if (!isLive() || !mc->developerMode) return;
    if (engineOf(*this).input().getKeyDown(Key::H)) puzzleDuvaraTasi();
}

}  // namespace pel
