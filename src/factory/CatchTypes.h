#pragma once

namespace pel {

// What kind of thing a contact volume belongs to.
enum class EnumCatchType : int {
    Blank = 0,
    Worker = 1,
    Machine = 11,
    Machine_2_First = 12,  // a machine's input in the Double format
    PicieGround = 21,      // an opened frame slot
    PicieGameGround = 22,  // a piece on the frame area chosen by a worker
    WorkerStartEndPoint = 41,
};

}  // namespace pel
