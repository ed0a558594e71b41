/*
 * Drives one worker as a state machine: workerStatusType decides whether it walks, how it is
 * animated and which machine or piece contacts count. workerSetMove picks the next destination,
 * physicsStep walks there, and catchEnter turns the arrival into the next status. Carried pieces
 * form a stack in piciesWorkerList, loaded and unloaded at its back, and placing one updates the
 * puzzle and may end the level. Timed waits link the stages, and connectedMachine stays set until
 * such a wait is over, so that no second connection starts. firstSetting must run before playGame.
 */
#include "factory/WorkerPC.h"

#include <algorithm>
#include <cmath>

#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

// Height between neighbouring pieces in the carried stack.
constexpr float kCarryStep = 0.35f;

// Goes from a touched volume to the object behind it by way of the ZBCatch on the same node. A
// missing link gives null, which the dynamic_casts in catchEnter pass on as null.
ZbCatchReceiver* receiverOf(TriggerVolume* volume) {
    if (!volume) return nullptr;
    const ZBCatch* c = volume->node().getComponent<ZBCatch>();
    return c ? c->catchReceiver : nullptr;
}

TriggerVolume* volumeOf(const ZBCatch* c) { return c ? c->node().getComponent<TriggerVolume>() : nullptr; }

}  // namespace

void WorkerPC::onCloned(const CloneMap& map) {
    if (zBCatch) zBCatch = map.map(&zBCatch->node())->getComponent<ZBCatch>();
    parentPicieNode = map.map(parentPicieNode);
    if (materyelMesh) materyelMesh = map.map(&materyelMesh->node())->getComponent<MeshRenderer>();
    for (SceneNode*& c : characters) c = map.map(c);
    emptyTranform = map.map(emptyTranform);
    targetObject = map.map(targetObject);
    animator = nullptr;  // pointed into the source; firstSetting wires the copy's own
    // Zero makes firstSetting register a step for the copy; with the source's value kept, the copy
    // would get none and stay where it is.
    physicsCallback_ = 0;
}

// Looked up on each call, so a change of the current puzzle is seen. Callers have to expect null.
PuzzlePC* WorkerPC::puzzle() const { return mc && mc->levelControl ? mc->levelControl->currentPuzzle : nullptr; }

void WorkerPC::firstSetting(MainControl* mc_, LevelPC* levelPC_, EnumWorkerType workerType_, int workerCapasity_,
                            int speed, int workerTypeOtherIndex_) {
    mc = mc_;
    levelPC = levelPC_;
    isPlay = true;
    workerType = workerType_;
    workerTypeOtherIndex = workerTypeOtherIndex_;
    if (levelPC) gameplayingFormat = levelPC->gameplayingFormat;
    piciesWorkerList.clear();
    workerStatusType = EnumWorkerStatusType::BostaBeklemede;
    // Points into this very object, which is why a clone has to be wired anew.
    animator = &ownAnimator_;
    // A worker set up to play must take part in contacts, whatever the template's flag.
    node().setActive(true);
    Engine& engine = engineOf(*this);

    if (workerType == EnumWorkerType::Worker_Standart) {
        workerCapasity = workerCapasity_;
        moveSpeed = 1.f;
        if (materyelMesh) {
            Material material = materyelMesh->material(0);
            material.color = ZbFunc::randomColor(engine.random());
            materyelMesh->material(0) = material;
        }
    } else if (workerType == EnumWorkerType::Wroker_Extra1) {
        // The characters go off first, so at most one shows. An index outside the list leaves them
        // all off and parentPicieNode as it was.
        for (SceneNode* c : characters)
            if (c) c->setActive(false);
        workerCapasity = workerCapasity_;
        // Given in tenths: 25 becomes 2.5, to which physicsStep adds the game speed.
        moveSpeed = static_cast<float>(speed) / 10.f;
        if (workerTypeOtherIndex >= 0 && workerTypeOtherIndex < static_cast<int>(characters.size())) {
            SceneNode* character = characters[static_cast<std::size_t>(workerTypeOtherIndex)];
            if (character) {
                character->setActive(true);
                // Pieces then hang from the carry point of the character that is shown; without
                // such a point the earlier parent stays.
                if (SceneNode* carry = character->findPath(kCarryPointPath)) parentPicieNode = carry;
            }
        }
    }

    // firstSetting may run again on the same worker; a second registration would move it twice per
    // physics step.
    if (physicsCallback_ == 0)
        physicsCallback_ = engine.loop().addPhysicsCallback(orderOf(PhysicsOrder::WorkerPC), this,
                                                            [this](float dt) { physicsStep(dt); });
}

// Outside the Double format the status is still BostaBeklemede from firstSetting, so workerSetMove
// sends the worker straight to a machine's output.
void WorkerPC::playGame() {
    if (gameplayingFormat == EnumGameplayingFormat::Double)
        workerStatusType = EnumWorkerStatusType::BostaBeklemede_NereyeGitsin;
    workerSetMove();
}

// In any other status the worker stands still, even with a target set.
bool WorkerPC::walks() const {
    switch (workerStatusType) {
    case EnumWorkerStatusType::BostaYuruyor:
    case EnumWorkerStatusType::TasimaAsamasinda:
    case EnumWorkerStatusType::OyunBitti_MutlulugaDogruYurusunler:
    case EnumWorkerStatusType::GroundAlanindanPiciesAlmayaGidiyor:
    case EnumWorkerStatusType::GroundAlanindanPiciesAldiBosaltmayaGidiyor: return true;
    default: return false;
    }
}

void WorkerPC::physicsStep(float fixedDtSeconds) {
    if (!isPlay || !walks()) return;
    SceneNode& self = node();
    const Vec3 position = self.position();
    // Walking is on the floor: the height never changes, so only x and z count, and the step stops
    // on the target instead of overshooting one that sits at another height.
    const Vec3 d(targetPosition.x - position.x, 0.f, targetPosition.z - position.z);
    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
    // Spares a worker already on its target a division by zero.
    const Vec3 direction = distance > 0.00001f ? d / distance : Vec3(0.f);
    // moveSpeed 1 and globalSpeed 1 give 2 units per second, or 0.04 in a 0.02 s step; with 0.03
    // left to go, the step is cut to 0.03.
    const float speed = moveSpeed + (mc && mc->levelControl ? mc->levelControl->globalSpeed : 1.f);
    const float step = std::min(fixedDtSeconds * speed, distance);
    const Vec3 next = position + direction * step;
    self.setPosition(next);
    const Vec3 face(targetPosition.x, next.y, targetPosition.z);
    // Facing needs a point apart from the worker's own position, so on arrival the last heading is
    // kept.
    if (std::fabs(face.x - next.x) > 0.00001f || std::fabs(face.z - next.z) > 0.00001f) self.lookAt(face);
}

// Takes a snapshot of the position, so a target that moves later is not followed. Null clears
// targetObject but leaves targetPosition alone.
void WorkerPC::setTargetNode(SceneNode* target) {
    targetObject = target;
    if (!target) return;
    const Vec3 p = target->position();
    targetPosition = Vec3(p.x, node().position().y, p.z);
}

// Acts on the current status: the idle ones choose a destination here, the rest just refresh the
// animation. A case sets again when the status it has chosen must be handled in the same call. The
// loop ends because, with the queue empty, BostaBeklemede_NereyeGitsin leads to BostaBeklemede and
// not back to fetching.
void WorkerPC::workerSetMove() {
    if (!isPlay) return;
    using S = EnumWorkerStatusType;
    // Gives the reference below an empty list to bind to when there is no level.
    const std::vector<MachinePC*> noMachines;
    const std::vector<MachinePC*>& machines = levelPC ? levelPC->currentMachines : noMachines;
    PuzzlePC* pz = puzzle();
    for (bool again = true; again;) {
        again = false;
        switch (workerStatusType) {
        case S::BostaBeklemede_NereyeGitsin: {
            workerStatusType = S::BostaBeklemede;
            // Fetching is worthwhile when some input list has room for two more: with
            // maxPiciesCount 6, 4 waiting pieces pass and 5 do not. Failing that, one empty ready
            // list is reason enough.
            for (MachinePC* m : machines)
                if (static_cast<int>(m->loadPiciesWaitList.size()) <= m->maxPiciesCount - 2) {
                    workerStatusType = S::BostaBeklemede_piciesAlmayaGitsin;
                    break;
                }
            if (workerStatusType == S::BostaBeklemede)
                for (MachinePC* m : machines)
                    if (m->loadPiciesList.empty()) {
                        workerStatusType = S::BostaBeklemede_piciesAlmayaGitsin;
                        break;
                    }
            // Overrides both tests: with the queue empty there is nothing to fetch, so the worker
            // heads for an output instead.
            if (workerStatusType == S::BostaBeklemede_piciesAlmayaGitsin && (!pz || pz->piciesGameRandomList.empty()))
                workerStatusType = S::BostaBeklemede;
            again = true;
            break;
        }
        case S::BostaBeklemede_piciesAlmayaGitsin: {
            if (pz && !pz->piciesGameRandomList.empty()) {
                PiciePC* piece = pz->piciesGameRandomList.front();
                // Taken off the queue before the walk begins, so no other worker sets out for it.
                // The worker's list thus holds a piece not yet picked up, which setAnimation and
                // catchEnter count on.
                pz->piciesGameRandomList.erase(pz->piciesGameRandomList.begin());
                engineOf(*this).log().info("hattaa: picies aldı");
                piciesWorkerList.push_back(piece);
                setTargetNode(&piece->node());
                piece->setPiciesView(EnumPiciesStatusType::PiciesGroundReady);
                workerStatusType = S::GroundAlanindanPiciesAlmayaGidiyor;
                setAnimation();
            } else {
                workerStatusType = piciesWorkerList.empty() ? S::BostaBeklemede_NereyeGitsin
                                                            : S::GroundAlanindanPiciesAldiBosaltmayaGidiyor;
                again = true;
            }
            break;
        }
        case S::BostaBeklemede: {
            if (machines.empty()) break;
            Random& random = engineOf(*this).random();
            MachinePC* candidate =
                machines[static_cast<std::size_t>(random.range(0, static_cast<int>(machines.size())))];
            // Only a strictly longer list replaces the random pick, so chance decides among
            // equals: with sizes 2, 4 and 4, a pick of the third stays, while a pick of the first
            // gives way to the second.
            for (MachinePC* m : machines)
                if (m->loadPiciesList.size() > candidate->loadPiciesList.size()) candidate = m;
            setTargetNode(candidate->tranformPiciesLoad);
            workerStatusType = S::BostaYuruyor;
            setAnimation();
            // With everything placed and exit points present, this replaces the walk just set.
            // connectIfAlreadyAt then returns, because the status is no longer BostaYuruyor.
            if (pz && pz->completedPiciesCount == static_cast<int>(pz->piciesGameList.size())) completionPuzzle(0);
            connectIfAlreadyAt(candidate);
            break;
        }
        default: setAnimation(); break;
        }
    }
}

// Translates the status into animation flags. Flags that a case does not name keep their last
// value.
void WorkerPC::setAnimation() {
    if (!animator) return;
    WorkerAnimator& a = *animator;
    using S = EnumWorkerStatusType;
    S shown = workerStatusType;
    if (shown == S::GroundAlanindanPiciesAlmayaGidiyor) {
        // The list already holds the piece walked to: one entry is running empty-handed.
        if (piciesWorkerList.empty()) return;
        // With two entries one piece is already in hand, so the worker runs carrying.
        shown = piciesWorkerList.size() == 1 ? S::BostaYuruyor : S::TasimaAsamasinda;
    }
    switch (shown) {
    case S::BostaBeklemede: a.isRun = false, a.isLoadIdle = false, a.isLoadRun = false; break;
    case S::BostaYuruyor: a.isRun = true, a.isLoadIdle = false, a.isLoadRun = false; break;
    case S::MakinayaBaglanmisDurumda:
    case S::GroundAlanindanPiciesAliyor: a.isRun = false, a.isLoadIdle = true; break;
    case S::TasimaAsamasinda:
    case S::GroundAlanindanPiciesAldiBosaltmayaGidiyor: a.isRun = false, a.isLoadIdle = true, a.isLoadRun = true; break;
    case S::BosaltimaAsamasinde:
    case S::GroundAlanindakiPiciesiMakineyeBosaltiyor: a.isLoadIdle = true, a.isLoadRun = false; break;
    case S::OyunBitti_MutluOlsunlar:
        a.isRun = false, a.isLoadIdle = false, a.isLoadRun = false, a.isHappy = true;
        break;
    case S::OyunBitti_MutlulugaDogruYurusunler:
        a.isRun = true, a.isLoadIdle = false, a.isLoadRun = false, a.isHappy = false;
        break;
    default: break;
    }
}

// The status changes before the machine is told, which stops the walk and makes catchEnter ignore
// further output contacts.
void WorkerPC::connectOutput(MachinePC* machine) {
    workerStatusType = EnumWorkerStatusType::MakinayaBaglanmisDurumda;
    workerSetMove();
    // Recorded before connecting: the machine may release this worker at once, and the release
    // must find it connected to take it off the machine's list.
    connectedMachine = machine;
    machine->setConnectedWorkers(this, true);
}

// For a worker who sets off while already inside the output volume: an overlap that began earlier
// brings no new enter event, so it is tested for directly.
void WorkerPC::connectIfAlreadyAt(MachinePC* machine) {
    if (!machine || connectedMachine || workerStatusType != EnumWorkerStatusType::BostaYuruyor) return;
    TriggerVolume* own = volumeOf(zBCatch);
    TriggerVolume* output = volumeOf(machine->zBCatch);
    if (!own || !output) return;
    if (engineOf(*this).physics().isOverlapping(*own, *output)) connectOutput(machine);
}

// Machine and piece contacts count only in a status that expects them, so a worker crossing an
// output volume with pieces in hand does not connect.
void WorkerPC::catchEnter(ZBCatch*, TriggerVolume* other, EnumCatchType catchType, EnumCatchType catchTypeOther) {
    if (catchType != EnumCatchType::Worker) return;
    using S = EnumWorkerStatusType;
    ZbCatchReceiver* receiver = receiverOf(other);
    switch (catchTypeOther) {
    case EnumCatchType::Machine: {
        auto* machine = dynamic_cast<MachinePC*>(receiver);
        if (machine && workerStatusType == S::BostaYuruyor && !connectedMachine) connectOutput(machine);
        break;
    }
    case EnumCatchType::PicieGround:
        if (workerStatusType == S::TasimaAsamasinda || workerStatusType == S::BosaltimaAsamasinde)
            gotoPicieGroundToplace(dynamic_cast<PiciePC*>(receiver));
        break;
    case EnumCatchType::WorkerStartEndPoint: completionPuzzle(1); break;
    case EnumCatchType::Machine_2_First: {
        auto* machine = dynamic_cast<MachinePC*>(receiver);
        if (machine && workerStatusType == S::GroundAlanindanPiciesAldiBosaltmayaGidiyor && !connectedMachine) {
            workerStatusType = S::GroundAlanindakiPiciesiMakineyeBosaltiyor;
            setAnimation();
            // Recorded before the call, since disConnectMachine2 needs it to take the worker off
            // the machine's input list.
            connectedMachine = machine;
            machine->setConnectedWorkers2(this, true);
        }
        break;
    }
    case EnumCatchType::PicieGameGround: {
        // Only the piece it walks to, and only once: a picked-up piece may touch us again.
        auto* piece = dynamic_cast<PiciePC*>(receiver);
        if (piece && !piciesWorkerList.empty() && workerStatusType == S::GroundAlanindanPiciesAlmayaGidiyor &&
            piece->index == piciesWorkerList.back()->index)
            addPicieFirst_(piciesWorkerList.back());
        break;
    }
    default: break;
    }
}

void WorkerPC::addPicie(PiciePC* picie) {
    if (!picie) return;
    // The count before adding, so the third piece gets n = 2 and lands at 0.70.
    const float n = static_cast<float>(piciesWorkerList.size());
    SceneNode& p = picie->node();
    // Read before the reparenting and used after it, so the piece ends up with the same local
    // angles under the worker as it had under its old parent.
    const Vec3 rotation = p.localEulerAngles();
    p.setParent(parentPicieNode ? parentPicieNode : &node(), true);
    if (picie->zbAnimation.isActive()) picie->zbAnimation.complete();
    Animator& anim = engineOf(*this).animator();
    picie->zbAnimation = anim.sequence()
                             .append(anim.moveLocalAxisTo(p, Axis::Y, p.localPosition().y + 5.f, 0.2f))
                             .join(anim.rotateLocalTo(p, rotation, 0.2f))
                             .append(anim.moveLocalTo(p, Vec3(0.f, 5.f, 0.f), 0.2f))
                             .append(anim.moveLocalTo(p, Vec3(0.f, n * kCarryStep, 0.f), 0.2f));
    piciesWorkerList.push_back(picie);
    // Equality makes this fire on the piece that fills the worker. disConnectMachine takes the
    // worker off the machine's list straight away, so the next hand-over serves someone else.
    if (static_cast<int>(piciesWorkerList.size()) == workerCapasity) disConnectMachine(0.55f);
}

// Picks up the piece the worker has walked to. It has been in piciesWorkerList since workerSetMove
// reserved it, so no push follows and the height uses n - 1: the second piece lands at 0.35.
void WorkerPC::addPicieFirst_(PiciePC* picie) {
    if (!picie) return;
    using S = EnumWorkerStatusType;
    workerStatusType = S::GroundAlanindanPiciesAliyor;
    setAnimation();
    const float n = static_cast<float>(piciesWorkerList.size());
    SceneNode& p = picie->node();
    const Vec3 rotation = p.localEulerAngles();
    picie->setPiciesView(EnumPiciesStatusType::PiciesWorkereYuklendi);
    p.setParent(parentPicieNode ? parentPicieNode : &node(), true);
    p.setLocalScale(Vec3(1.f));
    if (picie->zbAnimation.isActive()) picie->zbAnimation.complete();
    Animator& anim = engineOf(*this).animator();
    picie->zbAnimation = anim.sequence()
                             .append(anim.moveLocalAxisTo(p, Axis::Y, p.localPosition().y + 5.f, 0.2f))
                             .join(anim.rotateLocalTo(p, rotation, 0.2f))
                             .append(anim.moveLocalTo(p, Vec3(0.f, 5.f, 0.f), 0.2f))
                             .append(anim.moveLocalTo(p, Vec3(0.f, (n - 1.f) * kCarryStep, 0.f), 0.2f));

    // Goes on fetching until the capacity is reached or the queue runs dry, then takes the load to
    // the machine with the shortest input list, the first one on a tie.
    waitOnTimerNode(0.4f).onComplete([this] {
        PuzzlePC* pz = puzzle();
        if (static_cast<int>(piciesWorkerList.size()) < workerCapasity && pz && !pz->piciesGameRandomList.empty()) {
            workerStatusType = S::BostaBeklemede_piciesAlmayaGitsin;
            workerSetMove();
            return;
        }
        if (!levelPC || levelPC->currentMachines.empty()) return;
        MachinePC* target = levelPC->currentMachines.front();
        for (MachinePC* m : levelPC->currentMachines)
            if (m->loadPiciesWaitList.size() < target->loadPiciesWaitList.size()) target = m;
        setTargetNode(target->targetFirst);
        // The walk follows targetPosition, already set from targetFirst; this line changes the
        // reference alone.
        targetObject = target->pointsDoubleTrf[0];
        workerStatusType = S::GroundAlanindanPiciesAldiBosaltmayaGidiyor;
        setAnimation();
    });
}

// A timer built from a move to the X the node already has. It suits a standing worker, as in its
// three callers: the tween holds X at the starting value, and walking would work against it.
Tween WorkerPC::waitOnOwnX(float seconds) {
    SceneNode& self = node();
    return engineOf(*this).animator().moveLocalAxisTo(self, Axis::X, self.localPosition().x, seconds);
}

// Unlike waitOnOwnX, this waits without writing to the worker's transform.
Tween WorkerPC::waitOnTimerNode(float seconds) {
    return engineOf(*this).animator().wait(emptyTranform ? Owner(emptyTranform) : Owner(&node()), seconds);
}

// Leaves the machine's list at once, so the next worker can be served, but keeps connectedMachine
// until the wait ends, which blocks a new connection meanwhile. gotoPicieGround then delivers the
// load or, with empty hands, picks an idle status.
void WorkerPC::disConnectMachine(float wait) {
    if (connectedMachine) connectedMachine->setConnectedWorkers(this, false);
    waitOnOwnX(wait).onComplete([this] {
        connectedMachine = nullptr;
        gotoPicieGround();
    });
}

void WorkerPC::disConnectMachine2(float wait) {
    if (connectedMachine) connectedMachine->setConnectedWorkers2(this, false);
    waitOnOwnX(wait).onComplete([this] {
        using S = EnumWorkerStatusType;
        // Kept in m because connectedMachine has to be null by the time connectIfAlreadyAt runs,
        // which returns otherwise.
        MachinePC* m = connectedMachine;
        connectedMachine = nullptr;
        // With capacity 5, two workers queued and 3 pieces ready, the worker goes fetching; with
        // just one queued, it walks to targetEnd to be loaded.
        if (!m || m->loadPiciesList.empty() ||
            (m->connectedWorkers.size() >= 2 && static_cast<int>(m->loadPiciesList.size()) < workerCapasity)) {
            // Fetch more pieces instead of queuing at a busy or empty output.
            workerStatusType = S::BostaBeklemede_piciesAlmayaGitsin;
            workerSetMove();
            return;
        }
        setTargetNode(m->targetEnd);
        workerStatusType = S::BostaYuruyor;
        setAnimation();
        connectIfAlreadyAt(m);
    });
}

// Sends the worker to the slot of the piece on top of its stack, whose index is also its place in
// piciesGroundList. With nothing left to carry, the status goes back to idle and workerSetMove
// chooses the next destination.
void WorkerPC::gotoPicieGround() {
    PuzzlePC* pz = puzzle();
    if (!piciesWorkerList.empty() && pz) {
        const int index = piciesWorkerList.back()->index;
        if (index >= 0 && index < static_cast<int>(pz->piciesGroundList.size())) {
            PiciePC* slot = pz->piciesGroundList[static_cast<std::size_t>(index)];
            slot->openCatch();
            setTargetNode(&slot->node());
            workerStatusType = EnumWorkerStatusType::TasimaAsamasinda;
        }
    } else {
        workerStatusType = gameplayingFormat == EnumGameplayingFormat::Double
                               ? EnumWorkerStatusType::BostaBeklemede_NereyeGitsin
                               : EnumWorkerStatusType::BostaBeklemede;
    }
    workerSetMove();
}

void WorkerPC::gotoPicieGroundToplace(PiciePC* picieGround) {
    // Slots of other pieces may be touched on the way; the matching index singles out the right
    // one.
    if (piciesWorkerList.empty() || !picieGround || picieGround->index != piciesWorkerList.back()->index) return;
    // Halts the worker for the drop, since walks() is false in this status.
    workerStatusType = EnumWorkerStatusType::BosaltimaAsamasinde;
    workerSetMove();

    PiciePC* piece = piciesWorkerList.back();
    // Popped before the animation starts, so gotoPicieGround, called 0.2 s later, already sees the
    // next piece.
    piciesWorkerList.pop_back();
    SceneNode& n = piece->node();
    SceneNode& slot = picieGround->node();
    // Under the slot's own parent, the slot's local position and scale can serve directly as the
    // piece's goal.
    n.setParent(slot.parent(), true);
    const Vec3 p = slot.localPosition();
    const float y0 = n.localPosition().y;
    if (piece->zbAnimation.isActive()) piece->zbAnimation.complete();
    Animator& anim = engineOf(*this).animator();
    // Lift and glide take 0.3 s each, then drop and scaling start together. The slot hides at 1.1
    // s and the placement is booked at 1.3 s, so completedPiciesCount trails the worker, who has
    // gone on by then.
    piece->zbAnimation =
        anim.sequence()
            .append(anim.moveLocalAxisTo(n, Axis::Y, y0 + 2.f, 0.3f))
            .join(anim.rotateLocalTo(n, Vec3(0.f), 0.3f))
            .append(anim.moveLocalTo(n, Vec3(p.x, y0 + 5.f, p.z), 0.3f))
            .append(
                anim.moveLocalTo(n, Vec3(p.x, p.y + kPlacedLift, p.z), 0.5f).onComplete([&slot] { slot.setActive(false); }))
            .join(anim.scaleTo(n, slot.localScale(), 0.7f).onComplete([this, piece] { bookPlacement(piece); }))
            .setTarget(this);

    // Goes on with the next piece without waiting for the drop to finish.
    waitOnOwnX(0.2f).onComplete([this] { gotoPicieGround(); });
}

void WorkerPC::bookPlacement(PiciePC* piece) {
    PuzzlePC* pz = puzzle();
    if (!pz) return;
    piece->setPiciesView(EnumPiciesStatusType::PiciesSonNoktada);
    // Written after setPiciesView, so this is the status in force when the optimizePicies calls
    // below run.
    piece->piciesStatusType = EnumPiciesStatusType::PiciesEnd;
    ++pz->completedPiciesCount;
    const int x = piece->x;
    const int y = piece->y;
    // Covers the piece itself and its eight neighbours. No edge test is made here: a piece at 0, 0
    // also asks for -1, -1.
    pz->optimizePicies(x, y);
    pz->optimizePicies(x + 1, y);
    pz->optimizePicies(x - 1, y);
    pz->optimizePicies(x, y + 1);
    pz->optimizePicies(x, y - 1);
    pz->optimizePicies(x + 1, y + 1);
    pz->optimizePicies(x - 1, y - 1);
    pz->optimizePicies(x - 1, y + 1);
    pz->optimizePicies(x + 1, y - 1);
    if (!levelPC) return;
    levelPC->picieGroundAlaninaYerlesti(piece);
    // The count rises by one per placement, so equality is met by the last piece. The level hears
    // of the piece itself first.
    if (pz->completedPiciesCount == static_cast<int>(pz->piciesGameList.size())) levelPC->completionPuzzle();
}

// Index 0 sends the worker off to an exit; index 1 comes from catchEnter when it touches a start
// or end point.
void WorkerPC::completionPuzzle(int index) {
    using S = EnumWorkerStatusType;
    if (index == 0) {
        SceneNode* exitA = levelPC ? levelPC->startWorkerPoints[0] : nullptr;
        SceneNode* exitB = levelPC ? levelPC->startWorkerPoints[1] : nullptr;
        if (!exitA || !exitB) return;
        const Vec3 own = node().position();
        const Vec3 a(own.x, exitA->position().y, exitA->position().z);
        const Vec3 b(own.x, exitB->position().y, exitB->position().z);
        // Both points take the worker's own x, so the choice rests on y and z: at z 4 with exits
        // at z 0 and 10 on the worker's height, 4 beats 6 and exitA wins, as it also does on a
        // tie.
        const bool toB = glm::distance(own, a) > glm::distance(own, b);
        targetPosition = toB ? b : a;
        targetObject = toB ? exitB : exitA;
        workerStatusType = S::OyunBitti_MutlulugaDogruYurusunler;
        workerSetMove();
    } else if (index == 1) {
        // Set before the centre is looked up, so the worker stops and celebrates even when the
        // level has no centre point.
        workerStatusType = S::OyunBitti_MutluOlsunlar;
        workerSetMove();
        SceneNode* center = levelPC ? levelPC->levelCenterPoint : nullptr;
        if (!center) return;
        targetObject = center;
        targetPosition = center->position();
        const Vec3 own = node().position();
        const Vec3 face(targetPosition.x, own.y, targetPosition.z);
        if (std::fabs(face.x - own.x) > 0.00001f || std::fabs(face.z - own.z) > 0.00001f) node().lookAt(face);
    }
}

}  // namespace pel
