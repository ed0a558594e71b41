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
    Blank = 0,
    PiciesGame = 1,    // a game piece that travels to the frame
    PiciesGround = 2,  // a frame slot
};

// The order in which game pieces leave the pile.
enum class EnumPiciesShortType : int {
    Blank = 0,
    Down_to_Up = 1,
    Up_to_Down = 2,
    Left_to_Right = 3,
    Right_to_Left = 4,
    Center_to_Edges = 5,
    Center_to_Edges2 = 6,
    Color_Groups = 7,
    Random_All = 8,
    Random_All2 = 9,
};

enum class EnumColorclassification : int {
    Empty = 0,
    Black = 1,
    Whites = 2,
    Grays = 3,
    Reds = 4,
    Yellows = 5,
    Greens = 6,
    Cyans = 7,
    Blues = 8,
    Magentas = 9,
};

class PiciePC;
class PuzzlePC;
class PuzzleDiamond;
class PuzzlePicture;

}  // namespace pel
