#include "puzzle/PuzzlePC.h"

#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzleDiamond.h"

namespace pel {

PuzzlePC::PuzzlePC() = default;
PuzzlePC::~PuzzlePC() = default;

// Copies the template's wiring; the diamond grouping and the board belong to each level's own copy.
PuzzlePC::PuzzlePC(const PuzzlePC& o)
    : ClonableComponent<PuzzlePC>(o),
      mc(o.mc),
      samplePicies(o.samplePicies),
      parentPicieGround(o.parentPicieGround),
      parentPicieGame(o.parentPicieGame),
      puzzlePicture(o.puzzlePicture),
      puzzleGroundMaterials(o.puzzleGroundMaterials),
      piciesShortType(o.piciesShortType),
      gameplayingFormat(o.gameplayingFormat),
      piciesShapeType(o.piciesShapeType) {}

void PuzzlePC::onCloned(const CloneMap& map) {
    parentPicieGround = map.map(parentPicieGround);
    parentPicieGame = map.map(parentPicieGame);
    if (samplePicies) samplePicies = map.map(&samplePicies->node())->getComponent<PiciePC>();
}

void PuzzlePC::firstSetting(MainControl* mc_) {
    mc = mc_;
    completedPiciesCount = 0;
    if (mc && mc->levelControl && mc->levelControl->currentLevel) {
        gameplayingFormat = mc->levelControl->currentLevel->gameplayingFormat;
        piciesShapeType = mc->levelControl->currentLevel->piciesShapeType;
    }
}

// Placeholder board until the full one lands: plain pieces in index order.
void PuzzlePC::createPicies(int x_, int y_) {
    total_x = x_;
    total_y = y_;
    Scene& scene = engineOf(*this).scene();
    piciesGame.resize(total_x, total_y);
    piciesGround.resize(total_x, total_y);
    for (const EnumPicieGameType kind : {EnumPicieGameType::PiciesGame, EnumPicieGameType::PiciesGround}) {
        for (int x = 0; x < total_x; ++x) {
            for (int y = 0; y < total_y; ++y) {
                SceneNode& n = scene.createNode("Picie", &node());
                auto& p = n.addComponent<PiciePC>();
                p.createPicies(x * total_y + y, x, y, total_x, total_y, kind);
                p.puzzlePC = this;
                if (kind == EnumPicieGameType::PiciesGame) {
                    piciesGameList.push_back(&p);
                    piciesGame(x, y) = &p;
                } else {
                    piciesGroundList.push_back(&p);
                    piciesGround(x, y) = &p;
                }
            }
        }
    }
}

void PuzzlePC::optimizePicies(int, int) {}

void PuzzlePC::piciestoGroundPlace(SceneNode* frameTrf) {
    for (PiciePC* slot : piciesGroundList) {
        slot->node().setParent(frameTrf, false);
        slot->node().setLocalPosition(Vec3(static_cast<float>(slot->x), 0.f, static_cast<float>(-slot->y)));
    }
    randomPuzzleShort();
}

void PuzzlePC::randomPuzzleShort() { piciesGameRandomList = piciesGameList; }

void PuzzlePC::denemeAmacli() {}

}  // namespace pel
