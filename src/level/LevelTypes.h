#pragma once

namespace pel {

// The six upgrade kinds bought with gold ("Capasity" as the game has always spelled it).
enum class EnumPropertiesType : int {
    Blank = 0,
    WorkerCount = 1,
    WorkerCapasity = 2,
    Speed = 3,
    Income = 4,
    MachineCount = 5,
    MahineCapasity = 6,
};

// How machines get their pieces: straight from the pile, or fed by workers from face-down pieces.
enum class EnumGameplayingFormat : int {
    Blank = 0,
    Normal = 1,
    Double = 2,
};

// "Picies": pieces.
enum class EnumPiciesShapeType : int {
    Blank = 0,
    Jigsaw = 1,
    Diamond = 2,
};

}  // namespace pel
