#pragma once
#include "factory/ZbCatchReceiver.h"
#include "platform/anim/Sequence.h"
#include "platform/base/Color.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/ColorMark.h"
#include "puzzle/PuzzleTypes.h"

namespace pel {

class SceneNode;
class ZBCatch;

// One puzzle piece: a game piece on its way to the frame, or a frame slot. It builds its shape from
// the template named by its edge codes, shows its own window of the picture, and changes its look
// by state. Diamond levels use gem meshes and flat colours instead.
class PiciePC final : public ClonableComponent<PiciePC, ZbCatchReceiver> {
public:
    int index = 0;     // x * total_y + y, its position in the puzzle's lists
    int x = 0, y = 0;  // column from the left, row from the top of the frame
    int total_x = 0, total_y = 0;
    EnumPicieGameType picieGameType = EnumPicieGameType::Blank;
    EnumPiciesStatusType piciesStatusType = EnumPiciesStatusType::Blank;
    EnumPiciesStatusType viewStatusType = EnumPiciesStatusType::Blank;  // the look setPiciesView last gave; not stored
    int left = 0, right = 0, up = 0, down = 0;  // 0 flat, 1 and 2 the two interlocking forms
    SceneNode* puzzleObj = nullptr;             // node of the current shape mesh
    MeshRenderer* puzzleMesh = nullptr;             // renderer of the current shape mesh
    Material* puzzlePicture = nullptr;          // this piece's picture material (its window)
    SceneNode* gameGroundEdges = nullptr;       // border decoration of a frame slot
    SceneNode* puzzleObjOptimize = nullptr;     // flat quad of the picture window
    SceneNode* puzzleGroundOptimize = nullptr;  // flat quad of a frame slot
    ZBCatch* zBCatch = nullptr;
    Sequence zbAnimation;                   // the animation currently moving the piece
    SceneNode* picieDiamondBack = nullptr;  // back plate of a diamond piece
    bool isGem = false;
    Material material_aqua{};  // base material of a diamond game piece
    Color mainColorPicie{};
    PuzzlePC* puzzlePC = nullptr;
    Material* matYan = nullptr;  // the side material ("yan": side)
    EnumColorclassification enumColorclassification = EnumColorclassification::Empty;
    ColorMark colorMark = ColorMark::Circle;  // a diamond game piece's, from its cell's colour

    void onCloned(const CloneMap& map) override;

    void firstSetting(PuzzlePC* puzzlePC_);
    void createPicies(int index_, int x_, int y_, int total_x_, int total_y_, EnumPicieGameType enumPicieGameType_);
    void indentationsSetting(int left_, int right_, int up_, int down_);  // builds the shape
    void textureSetting();                                                // picture window and materials
    void setPiciesView(EnumPiciesStatusType piciesStatusType_);           // look of a state; not stored
    void setPiciesGameOptimize();                                         // flat view
    // Tells the renderer whether the shape lies still on the frame, where its flat card shows it.
    void setLyingFlat(bool flat);
    // A gem of the finished picture, pressed against its patch of the picture for the wall.
    void pressDiamondFlat();
    void openCatch();
    void stopAnimation_Squence();
    void piciesAnaRengiBul();                                      // finds the main colour and its class
    EnumColorclassification renkSinifi(const Color& color) const;  // colour class
    void indentationsSetting2_diamond();                           // gem mesh of a diamond piece

    bool isDiamond() const;
    // A diamond game piece shows its colour mark on its gem, or hides it; anything else has none.
    void showColorMark(bool shown);
    const SceneNode* colorMarkNode() const { return colorMarkNode_; }

private:
    // What puzzlePicture and matYan point at. The looks replace the renderer's slots (the
    // frame-area look keeps a single one), so the instances cannot live in them.
    Material pictureInstance_{};
    Material sideInstance_{};
    SceneNode* colorMarkNode_ = nullptr;  // made the first time the mark shows
};

}  // namespace pel
