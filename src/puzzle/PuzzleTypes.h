#pragma once

namespace pel {

// The gaps in the numbering are part of the type: the values are stored and compared as numbers.
enum class EnumPiciesStatusType : int {
    Blank = 0,
    PiciesWait = 1,
    PiciesReady = 4,
    PiciesMove = 5,
    PiciesEnd = 6,
    PiciesGroundWait = 7,
    PiciesGroundReady = 8,
    PiciesWorkereYuklendi = 9,  // loaded onto a worker
    PiciesSonNoktada = 10,      // arrived at its final point in the slot
};

enum class EnumPicieGameType : int {
    PiciesGame = 0,    // a game piece that travels to the frame
    PiciesGround = 1,  // a frame slot
};

class PiciePC;
class PuzzlePC;

}  // namespace pel
