/*
 * Moves pieces through one machine as a chain of timers and callbacks. A frame clock starts loads,
 * a tween sequence carries the piece to the output, and its landing appends it to the ready list
 * and calls loadTheWorker, which hands pieces over one timed step at a time. In the Double format
 * the loads draw on an input list instead, which is filled by lifting pieces off the workers who
 * stand at the input. Two flags, isLoadWorkers and boslatimDevamEDiyor, keep a second hand-over or
 * unloading from starting while one runs. firstSetting must precede playGame: the clock reads mc
 * and levelPC.
 */
#include "factory/MachinePC.h"

#include <algorithm>
#include <string>

#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "factory/WorkerPC.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/base/Checks.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel {

namespace {

// Height between neighbours in a stack, used for the ready list and the input list alike.
constexpr float kStackStep = 0.45f;
constexpr float kReadyBaseY = -0.35f;
constexpr float kPartTopY = 2.5f;
constexpr float kPartRestY = 1.2f;
constexpr float kHandOverSeconds = 0.15f;
// Summed frame durations drift by a few ulps; without this, nine 1/60 s frames can fall just
// short of 0.15 s and cost a tenth frame.
constexpr float kHandOverSlack = 1e-4f;
constexpr float kInputRetrySeconds = 0.2f;

// The map works on nodes, so a catch is found through its node: map the node, then take the catch
// on the copy. A null catch stays null.
ZBCatch* mapCatch(const CloneMap& map, ZBCatch* c) {
    return c ? map.map(&c->node())->getComponent<ZBCatch>() : nullptr;
}

PuzzlePC* puzzleOf(const MainControl* mc) { return mc->levelControl->currentPuzzle; }

}  // namespace

// Turns the node pointers taken over from the source into the copy's own nodes; one left out would
// make the copy animate the source's parts.
void MachinePC::onCloned(const CloneMap& map) {
    emptyNode = map.map(emptyNode);
    targetFirst = map.map(targetFirst);
    targetEnd = map.map(targetEnd);
    startPiciesPoint = map.map(startPiciesPoint);
    endPiciesPoint = map.map(endPiciesPoint);
    tranformPiciesLoad = map.map(tranformPiciesLoad);
    for (SceneNode*& p : pointsDoubleTrf) p = map.map(p);
    movingMachinePart = map.map(movingMachinePart);
    zBCatch = mapCatch(map, zBCatch);
    zBCatch1 = mapCatch(map, zBCatch1);
    // A copied handle would refer to the source's pending look and could keep this machine from
    // starting its own.
    inputRetry_ = Tween{};
}

// Empties the lists and the countdown for a new level. A countdown at 0 means that the first load
// is tried on the first frame after isPlay turns true; until then update returns at once.
void MachinePC::firstSetting(MainControl* mc_, LevelPC* levelPC_, int maxPiciesCount_) {
    PEL_ASSERT(mc_ && mc_->levelControl, "a machine is set up with the started MainControl and its LevelControl");
    PEL_ASSERT(levelPC_, "a machine is set up by the level it stands in");
    mc = mc_;
    levelPC = levelPC_;
    node().setActive(true);
    loadPiciesList.clear();
    loadPiciesWaitList.clear();
    connectedWorkers.clear();
    connextedWorkersFirst.clear();
    maxPiciesCount = maxPiciesCount_;
    machineSpeed = 1.5f;
    waitLoadTime = 2.f;
    waitLoadTimeCurrent = 0.f;
    frameStep_ = engineOf(*this).loop().onFrame(orderOf(FrameOrder::MachinePC), this, [this](float dt) { update(dt); });
}

void MachinePC::playGame() {
    Engine& engine = engineOf(*this);
    // Machines of one level start out of step.
    const float delay = engine.random().range(0.1f, 1.5f);
    engine.loop().invoke(this, "playGame2", delay, [this] { playGame2(); });
}

void MachinePC::playGame2() { isPlay = true; }

// Base seconds divided by the current game speed: 1.5 at speed 2 gives 0.75 s. A load reads it
// once at its start, so a speed change affects later loads and leaves a running one alone.
// globalSpeed must not be 0.
float MachinePC::travelTime() const { return machineSpeed / mc->levelControl->globalSpeed; }

// With the countdown run out and the ready list full, neither branch runs, so the next load starts
// on the first frame that has room.
void MachinePC::update(float dtSeconds) {
    if (!isPlay) return;
    if (waitLoadTimeCurrent <= 0.f && static_cast<int>(loadPiciesList.size()) < maxPiciesCount) {
        piciesLoad();
        // Also wakes the unloading at the input, which otherwise runs on its own callbacks; a call
        // during a running step returns at once.
        if (levelPC->gameplayingFormat == EnumGameplayingFormat::Double) connecctedWorkerFirstControl();
    } else if (waitLoadTimeCurrent > 0.f) {
        // Scaled by the game speed: a 2 s wait lasts 1 s of real time at speed 2.
        waitLoadTimeCurrent -= dtSeconds * mc->levelControl->globalSpeed;
    }
}

void MachinePC::piciesLoad() {
    // Restarted before the checks below, so an empty queue is asked again after waitLoadTime and
    // not on every frame.
    waitLoadTimeCurrent = waitLoadTime;
    if (levelPC->gameplayingFormat == EnumGameplayingFormat::Double) {
        picieload2();
        return;
    }
    PuzzlePC* puzzle = puzzleOf(mc);
    if (!puzzle || puzzle->piciesGameRandomList.empty()) return;
    PiciePC* piece = puzzle->piciesGameRandomList.front();
    puzzle->piciesGameRandomList.erase(puzzle->piciesGameRandomList.begin());

    SceneNode& n = piece->node();
    n.setParent(tranformPiciesLoad, false);
    n.setActive(false);
    n.setLocalScale(Vec3(1.5f, 1.f, 1.5f));
    n.setLocalRotation(startPiciesPoint->localRotation());
    n.setPosition(startPiciesPoint->position());

    const float t = travelTime();
    Animator& anim = engineOf(*this).animator();
    piece->stopAnimation_Squence();
    // With t at 1.5 s: 0.75 s hidden, 1.5 s of travel in world space, then 0.3 s of settling in
    // the parent's local space, 2.55 s in all. On landing the piece is appended first, because
    // re-stacking treats the last entry as the newest and loadTheWorker serves from the same list.
    piece->zbAnimation = anim.sequence()
                             .appendInterval(0.5f * t)
                             .append(anim.moveTo(n, endPiciesPoint->position(), t))
                             .append(anim.rotateLocalTo(n, Vec3(0.f), 0.3f))
                             .join(anim.moveLocalTo(n, Vec3(0.f, kReadyBaseY, 0.f), 0.3f))
                             .setTarget(this)
                             .onComplete([this, piece] {
                                 loadPiciesList.push_back(piece);
                                 piciesLoadTransformSetting();
                                 loadTheWorker();
                             });

    // The piece stays hidden while the part rises and shows as its travel starts.
    if (movingMachinePart) {
        // Lasts as long as the sequence's opening interval. t is captured, so rise and fall take
        // equally long even if the game speed changes between them.
        anim.moveLocalAxisTo(*movingMachinePart, Axis::Y, kPartTopY, 0.5f * t).onComplete([this, piece, t] {
            piece->node().setActive(true);
            engineOf(*this).animator().moveLocalAxisTo(*movingMachinePart, Axis::Y, kPartRestY, 0.5f * t);
        });
    } else {
        n.setActive(true);
    }
}

void MachinePC::picieload2() {
    if (loadPiciesWaitList.empty() || static_cast<int>(loadPiciesList.size()) >= maxPiciesCount) return;
    PiciePC* piece = loadPiciesWaitList.front();
    loadPiciesWaitList.erase(loadPiciesWaitList.begin());
    // Comes after the erase, since the heights are derived from the indexes of the pieces left
    // behind.
    piciesLoadTransformSetting2();

    SceneNode& n = piece->node();
    n.setParent(tranformPiciesLoad, true);
    n.setActive(true);
    const float t = travelTime();
    Animator& anim = engineOf(*this).animator();
    piece->stopAnimation_Squence();
    // The first waypoint is reached at t, the second at 2t and the output at 3t, followed by 0.3 s
    // of settling: 4.8 s with t at 1.5 s.
    piece->zbAnimation = anim.sequence()
                             .appendInterval(0.5f * t)
                             .append(anim.moveTo(n, pointsDoubleTrf[1]->position(), 0.5f * t))
                             .append(anim.moveTo(n, pointsDoubleTrf[2]->position(), t))
                             .append(anim.moveTo(n, endPiciesPoint->position(), t))
                             .append(anim.rotateLocalTo(n, Vec3(0.f), 0.3f))
                             .join(anim.moveLocalTo(n, Vec3(0.f, -0.45f, 0.f), 0.3f))
                             .setTarget(this)
                             .onComplete([this, piece] {
                                 loadPiciesList.push_back(piece);
                                 piciesLoadTransformSetting();
                                 loadTheWorker();
                             });

    // Reaches the second waypoint just as it turns face up.
    anim.wait(emptyNode ? Owner(emptyNode) : Owner(this), 2.f * t).onComplete([piece] {
        piece->setPiciesView(EnumPiciesStatusType::PiciesReady);
    });
    // Rises for 2t, until the piece stands at the second waypoint, and drops back in 0.5t.
    if (movingMachinePart) {
        anim.moveLocalAxisTo(*movingMachinePart, Axis::Y, kPartTopY, 2.f * t).onComplete([this, piece, t] {
            piece->node().setActive(true);
            engineOf(*this).animator().moveLocalAxisTo(*movingMachinePart, Axis::Y, kPartRestY, 0.5f * t);
        });
    }
}

void MachinePC::piciesLoadTransformSetting() {
    const int n = static_cast<int>(loadPiciesList.size());
    if (n < 2) return;
    Animator& anim = engineOf(*this).animator();
    // The newest piece keeps the place its landing gave it; older ones stack above, oldest on top.
    for (int i = n - 2; i >= 0; --i) {
        PiciePC* piece = loadPiciesList[static_cast<std::size_t>(i)];
        piece->stopAnimation_Squence();
        // Earlier moves are brought to their end first; a shift still running would otherwise
        // write the same height as the new one.
        anim.completeAll(&piece->node());
        // With three pieces the newest stays at -0.35, the middle one goes to 0.10 and the oldest
        // to 0.55.
        anim.moveLocalAxisTo(piece->node(), Axis::Y, static_cast<float>(n - 1 - i) * kStackStep + kReadyBaseY, 0.3f);
    }
}

// Stacks the other way round from the ready list: index 0, the oldest, lies at the bottom. Three
// pieces get -0.35, 0.10 and 0.55; a single piece is left where it is.
void MachinePC::piciesLoadTransformSetting2() {
    const int n = static_cast<int>(loadPiciesWaitList.size());
    if (n < 2) return;
    Animator& anim = engineOf(*this).animator();
    for (int i = 0; i < n; ++i) {
        PiciePC* piece = loadPiciesWaitList[static_cast<std::size_t>(i)];
        piece->stopAnimation_Squence();
        anim.completeAll(&piece->node());
        anim.moveLocalAxisTo(piece->node(), Axis::Y, static_cast<float>(i) * kStackStep + kReadyBaseY, 0.3f);
    }
}

// Hub of the output side, called after a landing, after a worker connects and after a hand-over
// step. It works out from the lists what to do next, so callers need not know the state.
void MachinePC::loadTheWorker() {
    PuzzlePC* puzzle = puzzleOf(mc);
    const bool queueEmpty = !puzzle || puzzle->piciesGameRandomList.empty();
    if (queueEmpty && loadPiciesList.empty()) {
        // Nothing more comes out of this machine: send everyone away, one after the other.
        const std::vector<WorkerPC*> waiting = connectedWorkers;
        Log& log = engineOf(*this).log();
        // Loops over the copy because disConnectMachine calls back into setConnectedWorkers, which
        // erases from connectedWorkers. The waits grow by a quarter second: 0.25, 0.5, 0.75 and so
        // on.
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            log.info("hiiiiiç picie kalmadı, artık ayrılalım");
            waiting[k]->disConnectMachine(0.25f + 0.25f * static_cast<float>(k));
        }
    }
    // A running step calls this method again at its end, so a request dropped here is picked up
    // then.
    if (isLoadWorkers) return;
    if (connectedWorkers.empty() || loadPiciesList.empty()) return;
    // i advances only when nothing was erased, because the erase moves the next worker to the same
    // index.
    for (std::size_t i = 0; i < connectedWorkers.size();) {
        WorkerPC* worker = connectedWorkers[i];
        if (static_cast<int>(worker->piciesWorkerList.size()) >= worker->workerCapasity) {
            // Erased here first; the call back from disConnectMachine then finds nothing to
            // remove.
            connectedWorkers.erase(connectedWorkers.begin() + static_cast<std::ptrdiff_t>(i));
            worker->disConnectMachine(0.55f);
        } else {
            ++i;
        }
    }
    enumeratorLoadTheWorkers();
}

void MachinePC::enumeratorLoadTheWorkers() { engineOf(*this).loop().start(this, handOverStep()); }

Task MachinePC::handOverStep() {
    isLoadWorkers = true;
    FrameLoop& loop = engineOf(*this).loop();
    // Real time on purpose: the game speed does not shorten a hand-over.
    float waited = 0.f;
    while (waited + kHandOverSlack < kHandOverSeconds) {
        co_await loop.nextFrame();
        waited += loop.deltaTime();
    }
    // Checked again because workers may have left while the step was waiting.
    if (!connectedWorkers.empty() && !loadPiciesList.empty()) {
        PiciePC* piece = loadPiciesList.front();
        if (piece->zbAnimation.isActive()) piece->zbAnimation.complete();
        piece->zbAnimation = Sequence{};
        // Ends the re-stacking move, which would pull against the carry animation the worker is
        // about to start.
        engineOf(*this).animator().killAll(&piece->node());
        // Searched by pointer, so the right entry goes even if completing the sequence has changed
        // the list.
        auto it = std::find(loadPiciesList.begin(), loadPiciesList.end(), piece);
        if (it != loadPiciesList.end()) loadPiciesList.erase(it);
        // The first arrival is served until it is full. Filling it makes addPicie call
        // disConnectMachine, which takes it off connectedWorkers and lets the next worker move up.
        connectedWorkers.front()->addPicie(piece);
    }
    // Cleared before the call, which would otherwise return at its isLoadWorkers test and end the
    // chain.
    isLoadWorkers = false;
    loadTheWorker();
}

// A worker is listed once however often it connects, and removing one that is not listed does
// nothing.
void MachinePC::setConnectedWorkers(WorkerPC* worker, bool isConnect) {
    auto it = std::find(connectedWorkers.begin(), connectedWorkers.end(), worker);
    if (isConnect) {
        if (it == connectedWorkers.end()) connectedWorkers.push_back(worker);
        loadTheWorker();
    } else if (it != connectedWorkers.end()) {
        connectedWorkers.erase(it);
    }
}

void MachinePC::setConnectedWorkers2(WorkerPC* worker, bool isConnect) {
    auto it = std::find(connextedWorkersFirst.begin(), connextedWorkersFirst.end(), worker);
    if (isConnect) {
        if (it == connextedWorkersFirst.end()) connextedWorkersFirst.push_back(worker);
        connecctedWorkerFirstControl();
    } else if (it != connextedWorkersFirst.end()) {
        connextedWorkersFirst.erase(it);
    }
}

// Unloads one piece per run and calls itself again from the completion callback, until no worker
// with pieces stands at the front. A full input list pauses the chain and the retry timer resumes
// it.
void MachinePC::connecctedWorkerFirstControl() {
    if (connextedWorkersFirst.empty() || boslatimDevamEDiyor) return;
    Animator& anim = engineOf(*this).animator();
    if (static_cast<int>(loadPiciesWaitList.size()) >= maxPiciesCount) {
        // Look again shortly; one pending look is enough however often we are asked.
        if (!inputRetry_.isActive())
            inputRetry_ = anim.wait(emptyNode ? Owner(emptyNode) : Owner(this), kInputRetrySeconds).onComplete([this] {
                connecctedWorkerFirstControl();
            });
        return;
    }
    WorkerPC* worker = connextedWorkersFirst.front();
    if (worker->piciesWorkerList.empty()) return;
    // Taken from the back, the top of the carried stack, and kept in the worker's list until it
    // has landed.
    PiciePC* piece = worker->piciesWorkerList.back();
    boslatimDevamEDiyor = true;
    SceneNode& n = piece->node();
    n.setParent(pointsDoubleTrf[0], true);
    // At most 0.2 s for each of the three legs, so 0.6 s a piece. The game speed shortens this
    // only above 7.5, where 1.5 / 7.5 reaches 0.2.
    const float d = std::min(travelTime(), 0.2f);
    // The number of pieces waiting now sets the landing height: two give 0.9.
    const float c = static_cast<float>(loadPiciesWaitList.size());
    piece->stopAnimation_Squence();
    piece->zbAnimation = anim.sequence()
                             .append(anim.moveLocalAxisTo(n, Axis::Y, n.localPosition().y + 5.f, d))
                             .join(anim.rotateLocalTo(n, Vec3(0.f), d))
                             .append(anim.moveLocalTo(n, Vec3(0.f, 5.f, 0.f), d))
                             .append(anim.moveLocalTo(n, Vec3(0.f, c * kStackStep, 0.f), d))
                             .setTarget(this)
                             .onComplete([this, worker, piece] {
                                 // The order matters: an emptied worker disconnects and so leaves
                                 // connextedWorkersFirst, then the flag is cleared, and the
                                 // closing call finds either another piece or the next worker at
                                 // the front.
                                 loadPiciesWaitList.push_back(piece);
                                 auto& carried = worker->piciesWorkerList;
                                 auto it = std::find(carried.begin(), carried.end(), piece);
                                 if (it != carried.end()) carried.erase(it);
                                 if (carried.empty()) worker->disConnectMachine2(0.15f);
                                 boslatimDevamEDiyor = false;
                                 connecctedWorkerFirstControl();
                             });
}

}  // namespace pel
