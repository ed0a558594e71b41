#include "puzzle/PiciePC.h"

#include "puzzle/PuzzlePC.h"

namespace pel {

// Placeholders until the piece's shapes and looks land.
void PiciePC::onCloned(const CloneMap&) {}
void PiciePC::firstSetting(PuzzlePC* puzzlePC_) {
    puzzlePC = puzzlePC_;
    isGem = false;
}
void PiciePC::createPicies(int index_, int x_, int y_, int total_x_, int total_y_, EnumPicieGameType enumPicieGameType_) {
    index = index_;
    x = x_;
    y = y_;
    total_x = total_x_;
    total_y = total_y_;
    picieGameType = enumPicieGameType_;
}
void PiciePC::indentationsSetting(int left_, int right_, int up_, int down_) {
    left = left_;
    right = right_;
    up = up_;
    down = down_;
}
void PiciePC::textureSetting() {}
void PiciePC::setPiciesView(EnumPiciesStatusType) {}
void PiciePC::setPiciesGameOptimize() {}
void PiciePC::openCatch() {}
void PiciePC::stopAnimation_Squence() {}
void PiciePC::indentationsSetting2_diamond() {}
bool PiciePC::isDiamond() const { return puzzlePC && puzzlePC->isDiamond(); }

}  // namespace pel
