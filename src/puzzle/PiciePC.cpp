/*
 * Gives one puzzle piece its shape and its look. A piece is either a jigsaw piece or a diamond, as
 * its PuzzlePC says, and serves as ground or as a game piece by picieGameType. Setup runs in
 * order: firstSetting() links the puzzle, createPicies() stores cell and grid size,
 * indentationsSetting() clones a template into puzzleObj and puzzleMesh, and textureSetting()
 * fills the materials from all of these. After that setPiciesView() switches the look as the piece
 * changes status, reusing the material instances textureSetting() prepared.
 */
#include "puzzle/PiciePC.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/MainControl.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Mesh.h"
#include "puzzle/PictureWindow.h"
#include "puzzle/PuzzleDiamond.h"
#include "puzzle/PuzzlePC.h"

namespace pel {

namespace {

// The two constants belong together: 0.2 of a 1.66666 cell window is a third of a cell, so the
// window reaches a third of a cell past the cell on either side.
constexpr float kWindowCells = 1.66666f;  // a jigsaw window spans this many cells per axis
constexpr float kWindowMargin = -0.2f;    // and starts this fraction of itself before the cell
const Vec3 kDiamondLift(0.f, 0.4f, 0.f);
constexpr float kPressedGemDepth = 0.35f;  // of a gem's height and lift, once hung on the wall
const Color kWhite{1.f, 1.f, 1.f, 1.f};

// The child named `name`. The template parents hold many children in name order, so a binary search
// usually finds it in a few probes; anything else falls back to the plain scan.
SceneNode* findTemplate(const SceneNode* parent, std::string_view name) {
    if (!parent) return nullptr;
    const auto& children = parent->children();
    const auto at = std::lower_bound(children.begin(), children.end(), name,
                                     [](const SceneNode* c, std::string_view n) { return c->name() < n; });
    if (at != children.end() && (*at)->name() == name) return *at;
    return parent->find(name);
}

// The shape template for edge codes (left, up, right, down). A remembered node must still be the
// parent's child of that name, so renaming or removing templates is noticed.
SceneNode* findShape(const SceneNode* parent, ShapeMemo& memo, int left, int up, int right, int down) {
    if (!parent) return nullptr;
    // Codes 0 to 2 form a base-3 number below 81 that indexes the memo. Left 1, up 0, right 2,
    // down 1 is named "1021" and gives ((1*3+0)*3+2)*3+1 = 34. Other codes have no such index and
    // are looked up by name each time.
    const bool plain =
        left >= 0 && left <= 2 && up >= 0 && up <= 2 && right >= 0 && right <= 2 && down >= 0 && down <= 2;
    if (!plain) {
        const std::string text =
            std::to_string(left) + std::to_string(up) + std::to_string(right) + std::to_string(down);
        return findTemplate(parent, text);
    }
    const char name[5] = {static_cast<char>('0' + left), static_cast<char>('0' + up), static_cast<char>('0' + right),
                          static_cast<char>('0' + down), '\0'};
    memo.keyTo(parent);
    const auto code = static_cast<std::size_t>(((left * 3 + up) * 3 + right) * 3 + down);
    SceneNode* hit = nullptr;
    // A remembered miss is searched for again before it is believed, so a template added later is
    // found. Only a remembered hit saves the search.
    if (memo.recall(code, hit) && (hit ? hit->parent() == parent && hit->name() == name : !findTemplate(parent, name)))
        return hit;
    hit = findTemplate(parent, name);
    memo.remember(code, hit);
    return hit;
}

// Any missing link gives null, which the callers treat like a missing template.
LevelControl* levelControlOf(const PuzzlePC* puzzle) {
    return puzzle && puzzle->mc ? puzzle->mc->levelControl : nullptr;
}

MeshRenderer* rendererOf(SceneNode* node) { return node ? node->getComponent<MeshRenderer>() : nullptr; }

// Replaces the whole list, so a renderer with several slots is left with one.
void setOnlyMaterial(SceneNode* node, const Material& m) {
    if (MeshRenderer* r = rendererOf(node)) r->materials.assign(1, m);
}

void setActive(SceneNode* node, bool active) {
    if (node) node->setActive(active);
}

// Multiplies the scale the node has now, so repeated calls compound: 1.66666 applied twice is
// about 2.78. Height is untouched.
void scaleXZ(SceneNode* node, float factor) {
    if (!node) return;
    const Vec3 s = node->localScale();
    node->setLocalScale(Vec3(s.x * factor, s.y, s.z * factor));
}

// Slot 0 of a renderer, made to exist.
Material& firstSlot(MeshRenderer& r) {
    if (r.materials.empty()) r.materials.emplace_back();
    return r.materials[0];
}

}  // namespace

// The copied pointers still refer to the source piece's nodes and components and are translated to
// the copy's. puzzlePicture and matYan point into the piece itself, so they are aimed at the
// copy's own members instead, and only when set, since null means textureSetting() has not filled
// them.
void PiciePC::onCloned(const CloneMap& map) {
    puzzleObj = map.map(puzzleObj);
    puzzleMesh = map.mapAs(puzzleMesh);
    gameGroundEdges = map.map(gameGroundEdges);
    puzzleObjOptimize = map.map(puzzleObjOptimize);
    puzzleGroundOptimize = map.map(puzzleGroundOptimize);
    zBCatch = map.mapAs(zBCatch);
    picieDiamondBack = map.map(picieDiamondBack);
    puzzlePC = map.mapAs(puzzlePC);
    colorMarkNode_ = map.map(colorMarkNode_);
    // The copy's own instances, never the source's.
    if (puzzlePicture) puzzlePicture = &pictureInstance_;
    if (matYan) matYan = &sideInstance_;
    // The copy starts with no animation, so stopping one on it cannot complete the source's.
    zbAnimation = Sequence{};
}

// Has to come before the other setup calls: isDiamond() and the template lookups go through
// puzzlePC. The catch stays closed until a status opens it.
void PiciePC::firstSetting(PuzzlePC* puzzlePC_) {
    puzzlePC = puzzlePC_;
    if (zBCatch) zBCatch->close();
    isGem = false;
}

void PiciePC::createPicies(int index_, int x_, int y_, int total_x_, int total_y_,
                           EnumPicieGameType enumPicieGameType_) {
    index = index_;
    x = x_;
    y = y_;
    total_x = total_x_;
    total_y = total_y_;
    picieGameType = enumPicieGameType_;
}

// The parameters come as left, right, up, down, but template names read left, up, right, down: a
// call with (1, 2, 0, 1) picks "1021". Diamonds ignore the codes and leave the fields as they
// were.
void PiciePC::indentationsSetting(int left_, int right_, int up_, int down_) {
    if (isDiamond()) {
        indentationsSetting2_diamond();
        return;
    }
    left = left_;
    right = right_;
    up = up_;
    down = down_;
    const LevelControl* lc = levelControlOf(puzzlePC);
    const SceneNode* shape =
        lc ? findShape(lc->samplePiciesType1Parent, lc->shapeMemo, left, up, right, down) : nullptr;
    if (!shape) {
        std::string name;
        for (const int code : {left, up, right, down}) name += std::to_string(code);
        engineOf(*this).log().error("shape template missing: " + name);
        return;
    }
    // The old puzzleObj becomes the holder and the clone takes its place, so a second call would
    // nest another shape inside the first. When the template is missing both pointers keep their
    // old values.
    SceneNode& clone = node().scene().instantiate(*shape, puzzleObj ? puzzleObj : &node());
    clone.setLocalPosition(Vec3(0.f));
    clone.setLocalRotation(shape->localRotation());
    clone.setLocalScale(shape->localScale());
    puzzleObj = &clone;
    puzzleMesh = clone.getComponent<MeshRenderer>();
}

void PiciePC::indentationsSetting2_diamond() {
    int style = 0;
    if (puzzlePC && puzzlePC->puzzleDiamond && puzzlePC->puzzleDiamond->diamondColorStyleIndexs.inside(x, y))
        style = puzzlePC->puzzleDiamond->diamondColorStyleIndexs(x, y) % PuzzleDiamond::kGemStyles;
    // In C++ the remainder of a negative number is negative, so it is shifted back into range: -1
    // becomes the last style. Names count from 1 with two digits, so style 0 is "gem_01" and style
    // 9 is "gem_10".
    if (style < 0) style += PuzzleDiamond::kGemStyles;
    const int number = style + 1;
    const std::string name = (number < 10 ? "gem_0" : "gem_") + std::to_string(number);
    const LevelControl* lc = levelControlOf(puzzlePC);
    const SceneNode* gem = lc ? findTemplate(lc->samplePiciesType2Parent, name) : nullptr;
    if (!gem) {
        engineOf(*this).log().error("gem template missing: " + name);
        return;
    }
    SceneNode* holder = puzzleObj ? puzzleObj : &node();
    SceneNode& clone = node().scene().instantiate(*gem, holder);
    // The lift goes on the holder and the clone sits at its origin, which lets pressDiamondFlat()
    // later lower and squash the holder without touching the gem's own transform.
    holder->setLocalPosition(kDiamondLift);
    clone.setActive(true);
    puzzleObj = &clone;
    clone.setLocalPosition(Vec3(0.f));
    clone.setLocalRotation(gem->localRotation());
    clone.setLocalScale(gem->localScale());
    puzzleMesh = clone.getComponent<MeshRenderer>();
}

namespace {

// The frame's checkerboard: entry 1 on odd cells, entry 0 on even ones.
Material checkerOf(const PuzzlePC* puzzle, int x, int y) {
    if (!puzzle) return Material{};
    return puzzle->puzzleGroundMaterials[(x + y) % 2 != 0 ? 1 : 0];
}

// The colour a diamond cell was sampled with; white where the grouping has no such cell.
Color cellColorOf(const PuzzlePC* puzzle, int x, int y) {
    if (puzzle && puzzle->puzzleDiamond && puzzle->puzzleDiamond->imgColors.inside(x, y))
        return puzzle->puzzleDiamond->imgColors(x, y);
    return kWhite;
}

}  // namespace

void PiciePC::textureSetting() {
    const bool diamond = isDiamond();
    if (picieGameType == EnumPicieGameType::PiciesGround) {
        if (diamond) return;
        const Material checker = checkerOf(puzzlePC, x, y);
        if (puzzleMesh) puzzleMesh->materials.assign(1, checker);
        // A piece with a 0 code on some side also shows gameGroundEdges. Of the others, odd cells
        // swap their mesh for the enlarged quad and even cells keep the mesh.
        if (left == 0 || right == 0 || up == 0 || down == 0) {
            setActive(gameGroundEdges, true);
            setOnlyMaterial(gameGroundEdges, checker);
        } else if ((x + y) % 2 != 0) {
            setActive(puzzleObj, false);
            scaleXZ(puzzleGroundOptimize, kWindowCells);
            setOnlyMaterial(puzzleGroundOptimize, checker);
            setActive(puzzleGroundOptimize, true);
        }
        return;
    }
    if (picieGameType != EnumPicieGameType::PiciesGame) return;

    // The window, in single precision: c = one cell of the picture.
    const Vec2 c(1.f / static_cast<float>(total_x), 1.f / static_cast<float>(total_y));
    // Rows count from the top while texture coordinates rise from the bottom, hence total_y - 1 -
    // y. Cell (1, 0) of a 4 x 5 grid starts at (0.25, 0.8). Both totals must be above zero.
    const Vec2 cell(static_cast<float>(x) * c.x, static_cast<float>(total_y - 1 - y) * c.y);
    Vec2 s = c;
    Vec2 o = cell;
    if (!diamond) {
        // For that cell the window is about (0.417, 0.333) in size and starts at (0.167, 0.733).
        // Windows of border cells run past the picture's 0..1 range. A diamond keeps exactly its
        // cell.
        s = c + c * 0.66666f;
        o = cell + s * kWindowMargin;
    }
    // A fresh instance of the shared picture (it carries the level's texture), holding this window.
    if (puzzlePC && puzzlePC->puzzlePicture)
        pictureInstance_ = *puzzlePC->puzzlePicture;
    else if (puzzleMesh && !puzzleMesh->materials.empty())
        pictureInstance_ = puzzleMesh->materials[0];
    // Reads the texture from the instance, so it must follow the copy above.
    const PictureWindow square = PictureWindow::of(pictureInstance_.mainTexture, total_x, total_y);
    pictureInstance_.textureScale = square.windowScale(s);
    pictureInstance_.textureOffset = square.windowOffset(o);
    puzzlePicture = &pictureInstance_;
    // Renderers hold materials by value: a later change to puzzlePicture shows only once it is
    // assigned again.
    if (puzzleMesh) firstSlot(*puzzleMesh) = pictureInstance_;

    if (!diamond) {
        piciesAnaRengiBul();
        // Slot 0 is the picture and slot 1 the side. matYan is set even when the mesh has one
        // slot, because setPiciesView() needs both to restore the ready look.
        if (puzzleMesh && puzzleMesh->materials.size() > 1) sideInstance_ = puzzleMesh->materials[1];
        sideInstance_.color = mainColorPicie;
        matYan = &sideInstance_;
        if (puzzleMesh && puzzleMesh->materials.size() > 1) puzzleMesh->materials[1] = sideInstance_;
    }
    setOnlyMaterial(puzzleObjOptimize, *puzzlePicture);
    if (!diamond) {
        scaleXZ(puzzleObjOptimize, kWindowCells);
        return;
    }
    const Color tint = cellColorOf(puzzlePC, x, y);
    if (puzzleMesh) {
        // Covers the picture just put in slot 0 with the tinted gem material. The picture lives on
        // in puzzlePicture and on the flat quad.
        Material& face = firstSlot(*puzzleMesh);
        face = material_aqua;
        face.color = tint;
    }
    setActive(picieDiamondBack, false);
    if (MeshRenderer* back = rendererOf(picieDiamondBack)) firstSlot(*back).color = tint;
    // Must be set before showColorMark(), which builds the template name from it.
    colorMark = colorMarkOf(tint);
    showColorMark(puzzlePC && puzzlePC->colorMarksShown);
}

// The mark is cloned the first time it is shown; later calls only switch it on or off, so its ink
// is chosen once. After a failed lookup the node stays null and the next request to show it tries
// again.
void PiciePC::showColorMark(bool shown) {
    if (!isDiamond() || picieGameType != EnumPicieGameType::PiciesGame) return;
    if (!colorMarkNode_ && shown) {
        const LevelControl* lc = levelControlOf(puzzlePC);
        const std::string name = "mark_" + std::string(colorMarkName(colorMark));
        const SceneNode* mark = lc ? findTemplate(lc->sampleColorMarksParent, name) : nullptr;
        // On the gem itself, so it travels, turns and is pressed flat with it; just above its
        // table, which faces up.
        if (!mark || !puzzleObj || !puzzleMesh || !puzzleMesh->mesh) {
            engineOf(*this).log().error("colour mark missing: " + name);
            return;
        }
        SceneNode& clone = node().scene().instantiate(*mark, puzzleObj);
        clone.setLocalPosition(Vec3(0.f, puzzleMesh->mesh->boundsMax.y + 0.01f, 0.f));
        clone.setLocalRotation(mark->localRotation());
        clone.setLocalScale(mark->localScale());
        if (MeshRenderer* r = rendererOf(&clone)) firstSlot(*r).color = colorMarkInk(cellColorOf(puzzlePC, x, y));
        colorMarkNode_ = &clone;
    }
    setActive(colorMarkNode_, shown);
}

void PiciePC::setPiciesView(EnumPiciesStatusType piciesStatusType_) {
    using S = EnumPiciesStatusType;
    viewStatusType = piciesStatusType_;
    setLyingFlat(piciesStatusType_ == S::PiciesGroundWait || piciesStatusType_ == S::PiciesGroundReady ||
                 piciesStatusType_ == S::PiciesSonNoktada);
    if (!isDiamond()) {
        const Material checker = checkerOf(puzzlePC, x, y);
        switch (piciesStatusType_) {
        case S::PiciesReady:
            // Puts back what the ground looks overwrite. Nothing happens until textureSetting()
            // has set both instances.
            if (puzzleMesh && puzzlePicture && matYan) puzzleMesh->materials = {*puzzlePicture, *matYan};
            break;
        case S::PiciesGroundWait:
            if (puzzleMesh) puzzleMesh->materials.assign(1, checker);
            break;
        case S::PiciesGroundReady:
            if (puzzleMesh) puzzleMesh->materials.assign(3, checker);
            // From here the cell can be caught as ground, until PiciesWorkereYuklendi closes the
            // catch again.
            if (zBCatch) {
                zBCatch->catchType = EnumCatchType::PicieGameGround;
                zBCatch->open();
            }
            break;
        case S::PiciesWorkereYuklendi:
            if (zBCatch) zBCatch->close();
            break;
        default: break;
        }
        return;
    }
    switch (piciesStatusType_) {
    case S::PiciesReady:
        if (puzzleMesh) {
            Material& face = firstSlot(*puzzleMesh);
            face = material_aqua;
            face.color = cellColorOf(puzzlePC, x, y);
        }
        setActive(picieDiamondBack, false);
        break;
    case S::PiciesSonNoktada:
        if (puzzlePicture) {
            // The colour has to be set before the two assignments, since each copies the material.
            puzzlePicture->color = kWhite;
            setOnlyMaterial(picieDiamondBack, *puzzlePicture);
            setOnlyMaterial(puzzleObjOptimize, *puzzlePicture);  // the quad keeps showing this instance
        }
        // The gem itself stays visible; setPiciesGameOptimize() is what hides it.
        setActive(puzzleObjOptimize, true);
        setActive(picieDiamondBack, false);
        break;
    default: break;
    }
}

// Leaves only the flat quad showing. A diamond's colour mark hangs under puzzleObj and vanishes
// with it.
void PiciePC::setPiciesGameOptimize() {
    setActive(puzzleObjOptimize, true);
    setActive(puzzleObj, false);
}

void PiciePC::pressDiamondFlat() {
    SceneNode* holder = puzzleObj ? puzzleObj->parent() : nullptr;
    // Without a separate holder the parent is the piece's own node, and squashing that would
    // flatten everything under it, the quad included.
    if (!isDiamond() || !holder || holder == &node()) return;
    // Absolute values, so calling this again changes nothing: the lift becomes 0.4 * 0.35 = 0.14.
    holder->setLocalPosition(Vec3(0.f, kDiamondLift.y * kPressedGemDepth, 0.f));
    holder->setLocalScale(Vec3(1.f, kPressedGemDepth, 1.f));
}

void PiciePC::setLyingFlat(bool flat) {
    if (puzzleMesh) puzzleMesh->lyingFlat = flat;
}

void PiciePC::openCatch() {
    if (zBCatch) zBCatch->open();
}

void PiciePC::stopAnimation_Squence() {
    if (!zbAnimation.isActive()) return;
    // Discarded before completing, so an animation its completion action starts is kept.
    const Sequence running = zbAnimation;
    zbAnimation = Sequence{};
    running.complete();
}

// False while puzzlePC is null, so an unlinked piece is handled as a jigsaw piece.
bool PiciePC::isDiamond() const { return puzzlePC && puzzlePC->isDiamond(); }

}  // namespace pel
