/*
 * Lets the autoplay bot play up to a late point of level 5, runs on for a while, then prints the
 * pieces that still have not reached their end state. Its result is the printed text, not an
 * assertion.
 */
#include "GameFixture.h"
#include "app/Autoplay.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "platform/anim/Animator.h"
#include <iostream>
namespace pel::test {
class ZzDebug : public GameFixture {};
TEST_F(ZzDebug, FindLostPiece) {
    GameOptions o = options(); o.seed = 3; o.developerMode = false;
    makeSession(o); startGame();
    Autoplay bot(session());
    // An upper bound of 360000 frames, about 12000 s of game time; reaching it still leads to the
    // printout.
    for (int i = 0; i < 60 * 30 * 200; ++i) {
        session().step(0.0333f); bot.afterFrame();
        if (gameJson().level == 5 && lc().isPlay && lc().currentPuzzle->completedPiciesCount >= 840 && engine().loop().time() > 10) break;
    }
    // About 100 s more, so that pieces merely in motion can land before the list is made.
    for (int i = 0; i < 3000; ++i) { session().step(0.0333f); bot.afterFrame(); }
    auto& p = *lc().currentPuzzle;
    std::cout << "level " << gameJson().level << " placed " << p.completedPiciesCount << "/" << p.piciesGameList.size() << "\n";
    for (PiciePC* piece : p.piciesGameList) if (piece->piciesStatusType != EnumPiciesStatusType::PiciesEnd) {
        std::cout << "missing " << piece->index << " parent " << piece->node().parent()->name() << " active " << piece->node().activeInHierarchy()
          << " anim " << piece->zbAnimation.isActive() << " tweening " << engine().animator().isTweening(&piece->node()) << "\n";
    }
}
}
