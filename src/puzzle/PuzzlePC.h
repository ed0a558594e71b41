#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "puzzle/PuzzleTypes.h"

namespace pel {

class MainControl;
class SceneNode;

// The puzzle of the level being played: its board and piece lists. Board creation, the frame layout
// and the dispatch orders come with the puzzle model.
class PuzzlePC : public ClonableComponent<PuzzlePC> {
public:
    int total_x = 0, total_y = 0;
    int completedPiciesCount = 0;
    std::vector<PiciePC*> piciesGameList;        // game pieces, creation order
    std::vector<PiciePC*> piciesGroundList;      // frame slots, creation order
    std::vector<PiciePC*> piciesGameRandomList;  // the dispatch queue, consumed from the front
    MainControl* mc = nullptr;

    void firstSetting(MainControl* mc_) { mc = mc_; }
    // Cuts the board into total_x_ x total_y_ game pieces and frame slots.
    void createPicies(int total_x_, int total_y_);
    // Flat view of a placed piece whose neighbours are placed; comes with the puzzle model.
    void optimizePicies(int x, int y);
    // Lays the frame slots out under `parent` and fills the dispatch queue.
    void piciestoGroundPlace(SceneNode* parent);
    PiciePC* pieceAt(int x, int y) const;
};

}  // namespace pel
