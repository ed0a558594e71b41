#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "puzzle/PuzzleTypes.h"

namespace pel {

// The puzzle of the level being played: its board and piece lists. Board creation, the frame layout
// and the dispatch orders come with the puzzle model.
class PuzzlePC : public ClonableComponent<PuzzlePC> {
public:
    int total_x = 0, total_y = 0;
    int completedPiciesCount = 0;
    std::vector<PiciePC*> piciesGameList;        // game pieces, creation order
    std::vector<PiciePC*> piciesGroundList;      // frame slots, creation order
    std::vector<PiciePC*> piciesGameRandomList;  // the dispatch queue, consumed from the front
};

}  // namespace pel
