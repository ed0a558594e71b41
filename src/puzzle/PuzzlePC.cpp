#include "puzzle/PuzzlePC.h"

#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"

namespace pel {

void PuzzlePC::createPicies(int total_x_, int total_y_) {
    total_x = total_x_;
    total_y = total_y_;
    Scene& scene = engineOf(*this).scene();
    const int count = total_x * total_y;
    piciesGameList.clear();
    piciesGroundList.clear();
    piciesGameList.reserve(count);
    piciesGroundList.reserve(count);
    for (int x = 0; x < total_x; ++x) {
        for (int y = 0; y < total_y; ++y) {
            for (const EnumPicieGameType kind : {EnumPicieGameType::PiciesGame, EnumPicieGameType::PiciesGround}) {
                SceneNode& n = scene.createNode(kind == EnumPicieGameType::PiciesGame ? "Picie" : "PicieGround", &node());
                auto& p = n.addComponent<PiciePC>();
                p.index = x * total_y + y;
                p.x = x;
                p.y = y;
                p.total_x = total_x;
                p.total_y = total_y;
                p.picieGameType = kind;
                p.puzzlePC = this;
                (kind == EnumPicieGameType::PiciesGame ? piciesGameList : piciesGroundList).push_back(&p);
            }
        }
    }
}

void PuzzlePC::optimizePicies(int, int) {}

void PuzzlePC::piciestoGroundPlace(SceneNode* parent) {
    for (PiciePC* slot : piciesGroundList) {
        slot->node().setParent(parent, false);
        slot->node().setLocalPosition(Vec3(slot->x, 0.f, -slot->y));
    }
    piciesGameRandomList = piciesGameList;
}

PiciePC* PuzzlePC::pieceAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= total_x || y >= total_y) return nullptr;
    return piciesGameList[static_cast<std::size_t>(x * total_y + y)];
}

}  // namespace pel
