#pragma once
#include <array>
#include <memory>
#include <vector>

#include "level/LevelTypes.h"
#include "platform/loop/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/Grid2.h"
#include "puzzle/PuzzleTypes.h"

namespace pel {

class MainControl;
class SceneNode;

// The puzzle of the level being played: cuts the picture into a grid of game pieces and frame
// slots, chooses interlocking edges, marks gem pieces, counts placed pieces, promotes placed pieces
// to their flat view, lays the frame out and orders the dispatch queue.
class PuzzlePC : public ClonableComponent<PuzzlePC> {
public:
    PuzzlePC();
    PuzzlePC(const PuzzlePC& other);
    ~PuzzlePC() override;

    MainControl* mc = nullptr;
    PiciePC* samplePicies = nullptr;                  // piece template inside the puzzle template
    SceneNode* parentPicieGround = nullptr;           // parent of new frame slots
    SceneNode* parentPicieGame = nullptr;             // parent of new game pieces (the pile)
    std::unique_ptr<PuzzleDiamond> puzzleDiamond;     // diamond levels only
    std::vector<PiciePC*> piciesGroundList;           // frame slots, creation order; never reordered
    std::vector<PiciePC*> piciesGameList;             // game pieces, creation order; never reordered
    Grid2<PiciePC*> piciesGame;                       // game piece of each cell
    Grid2<PiciePC*> piciesGround;                     // frame slot of each cell
    Material* puzzlePicture = nullptr;                // the shared picture material
    std::array<Material, 2> puzzleGroundMaterials{};  // the frame's checkerboard
    EnumPiciesShortType piciesShortType = EnumPiciesShortType::Blank;
    int completedPiciesCount = 0;
    EnumGameplayingFormat gameplayingFormat = EnumGameplayingFormat::Normal;
    EnumPiciesShapeType piciesShapeType = EnumPiciesShapeType::Jigsaw;
    int total_x = 0;
    int total_y = 0;
    std::vector<PiciePC*> piciesGameRandomList;  // the dispatch queue, consumed from the front
    std::vector<bool> piciesGameOptimized;       // by index: game pieces already in their flat view
    bool colorMarksShown = false;                // as the pieces were made or last switched

    void onCloned(const CloneMap& map) override;

    void firstSetting(MainControl* mc_);
    // Builds the board. A board of fewer than two cells is refused with a log line and stays empty.
    void createPicies(int x_, int y_);
    void piciestoGroundPlace(SceneNode* frameTrf);  // frame layout, then the dispatch queue
    // Fills the dispatch queue. An order value outside 0..9 is logged and read as Down_to_Up, so
    // the queue is never left empty.
    void randomPuzzleShort();
    void optimizePicies(int xx, int yy);   // flat view once the whole neighbourhood is placed
    // The finished picture: the pieces of the outer ring, which have no full neighbourhood, take
    // their flat view too, so no tab outline shows on the whole picture. Nothing before every piece
    // is placed, nothing on a diamond level.
    void optimizeBorderPicies();
    void denemeAmacli();                   // trial display of the finished board
    Task deneme_enumerator_Goster(int i);  // shows queue entry i a frame later, then i + 1

    PiciePC* pieceAt(int x, int y) const { return piciesGame.inside(x, y) ? piciesGame(x, y) : nullptr; }
    bool isDiamond() const { return piciesShapeType == EnumPiciesShapeType::Diamond; }
    // Shows or hides the colour mark of every gem; nothing on a jigsaw level or when they already
    // are as asked.
    void setColorMarks(bool shown);
};

}  // namespace pel
