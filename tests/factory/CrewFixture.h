#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GameFixture.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "factory/ZBCatch.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/SceneNode.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel::test {

// A started game whose level is emptied of its own crew, so each test mounts the machines and
// workers it needs from the crew templates, at known places, and keeps only a few pieces in the
// dispatch queue (the rest count as placed).
class CrewFixture : public GameFixture {
protected:
    static constexpr float kSlotRadius = 0.3f;

    void SetUp() override {
        startGame();
        level = lc().currentLevel;
        puzzle = lc().currentPuzzle;
        ASSERT_NE(level, nullptr);
        ASSERT_NE(puzzle, nullptr);
        for (MachinePC* m : level->currentMachines) retire(*m, m->isPlay);
        for (WorkerPC* w : level->currentWorkers) retire(*w, w->isPlay);
        level->currentMachines.clear();
        level->currentWorkers.clear();
        setSpeed(1.f);
    }

    // A fresh session, for the next case of a table.
    void restart() {
        makeSession();
        SetUp();
    }

    void setSpeed(float speed) {
        lc().globalSpeed = speed;
        lc().globalSpeedOrijinal = speed;
    }

    double now() { return engine().loop().time(); }

    PiciePC* slotOf(const PiciePC* piece) const {
        return puzzle->piciesGroundList[static_cast<std::size_t>(piece->index)];
    }

    // Keeps the first `count` pieces of the dispatch queue and puts the slot of the k-th at
    // slotAt(k); every other piece counts as placed already.
    std::vector<PiciePC*> keepPieces(int count, const std::function<Vec3(int)>& slotAt) {
        auto& queue = puzzle->piciesGameRandomList;
        queue.resize(static_cast<std::size_t>(count));
        puzzle->completedPiciesCount = static_cast<int>(puzzle->piciesGameList.size()) - count;
        for (int k = 0; k < count; ++k) {
            PiciePC* slot = slotOf(queue[static_cast<std::size_t>(k)]);
            slot->node().setActive(true);
            slot->node().setPosition(slotAt(k));
            if (!slot->zBCatch) slot->zBCatch = &addVolume(*slot, EnumCatchType::PicieGround);
        }
        return queue;
    }

    // Lays the queued pieces out on the frame area for the Double format, each with the volume a
    // worker picks it up through.
    void layOutQueue(const std::function<Vec3(int)>& pieceAt) {
        auto& queue = puzzle->piciesGameRandomList;
        for (std::size_t k = 0; k < queue.size(); ++k) {
            PiciePC* piece = queue[k];
            piece->node().setParent(&level->node());  // out of the pile, which may be hidden
            piece->node().setActive(true);
            piece->node().setPosition(pieceAt(static_cast<int>(k)));
            if (!piece->zBCatch) piece->zBCatch = &addVolume(*piece, EnumCatchType::PicieGameGround);
        }
    }

    PiciePC* takeFromQueue() {
        auto& queue = puzzle->piciesGameRandomList;
        PiciePC* piece = queue.front();
        queue.erase(queue.begin());
        return piece;
    }

    // Puts a piece on the machine's ready stack as a landing would.
    void putReady(MachinePC& m, PiciePC* piece) {
        piece->node().setParent(m.tranformPiciesLoad, false);
        piece->node().setLocalPosition(Vec3(0.f, -0.35f, 0.f));
        m.loadPiciesList.push_back(piece);
    }

    MachinePC& addMachine(bool isDouble, int capacity, const Vec3& at, bool start = true) {
        const MachinePC& sample = *lc().sampleMachines[isDouble ? 1 : 0];
        SceneNode& n = engine().scene().instantiate(sample.node(), &level->node());
        n.setPosition(at);
        auto& m = *n.getComponent<MachinePC>();
        m.firstSetting(&mc(), level, capacity);
        level->currentMachines.push_back(&m);
        if (start) m.playGame2();
        return m;
    }

    WorkerPC& addWorker(const Vec3& at, int capacity, bool extra = false, int speed = 0, int character = 0) {
        const WorkerPC& sample = extra ? *lc().sampleWorker2 : *lc().sampleWorker;
        SceneNode& n = engine().scene().instantiate(sample.node(), &level->node());
        n.setPosition(at);
        auto& w = *n.getComponent<WorkerPC>();
        w.firstSetting(&mc(), level, extra ? EnumWorkerType::Wroker_Extra1 : EnumWorkerType::Worker_Standart, capacity,
                       speed, character);
        level->currentWorkers.push_back(&w);
        return w;
    }

    LevelPC* level = nullptr;
    PuzzlePC* puzzle = nullptr;

private:
    template <class T>
    void retire(T& thing, bool& isPlay) {
        engine().loop().cancelOwner(&thing);
        isPlay = false;
        thing.node().setActive(false);
    }

    ZBCatch& addVolume(PiciePC& piece, EnumCatchType kind) {
        SceneNode& n = engine().scene().createNode("ZbCatch", &piece.node());
        auto& v = n.addComponent<TriggerVolume>();
        v.setSphere(kSlotRadius);
        auto& c = n.addComponent<ZBCatch>();
        c.catchType = kind;
        c.catchReceiver = &piece;
        v.listener = &c;
        return c;
    }
};

}  // namespace pel::test
