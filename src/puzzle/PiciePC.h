#pragma once
#include "platform/scene/Component.h"
#include "puzzle/PuzzleTypes.h"

namespace pel {

// One puzzle piece: a game piece on its way to the frame, or a frame slot. Identity and state only
// for now; shape, looks and contact volume come with the puzzle model.
class PiciePC : public ClonableComponent<PiciePC> {
public:
    int index = 0;  // x * total_y + y
    int x = 0, y = 0;
    int total_x = 0, total_y = 0;
    EnumPicieGameType picieGameType = EnumPicieGameType::PiciesGame;
    EnumPiciesStatusType piciesStatusType = EnumPiciesStatusType::Blank;
    bool isGem = false;
    PuzzlePC* puzzlePC = nullptr;

    // Applies the look of a state without storing it; the looks come with the puzzle model.
    void setPiciesView(EnumPiciesStatusType) {}
};

}  // namespace pel
