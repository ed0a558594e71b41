// PuzzlePC: the frame layout and the dispatch queue.
#include <string>

#include "core/MainControl.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzleDispatch.h"
#include "puzzle/PuzzlePC.h"

namespace pel {

namespace {

constexpr float kGroundWaitHeight = 0.1f;  // game pieces lying on their slots in the Double format

void hide(SceneNode* n) {
    if (n) n->setActive(false);
}

// Row by row from the bottom row up, each row from left to right.
std::vector<PiciePC*> bottomUpRows(const Grid2<PiciePC*>& grid) {
    std::vector<PiciePC*> list;
    list.reserve(static_cast<std::size_t>(grid.sizeX()) * static_cast<std::size_t>(grid.sizeY()));
    for (int y = grid.sizeY() - 1; y >= 0; --y)
        for (int x = 0; x < grid.sizeX(); ++x) list.push_back(grid(x, y));
    return list;
}

// Row by row from the top row down, each row from left to right.
std::vector<PiciePC*> topDownRows(const Grid2<PiciePC*>& grid) {
    std::vector<PiciePC*> list;
    list.reserve(static_cast<std::size_t>(grid.sizeX()) * static_cast<std::size_t>(grid.sizeY()));
    for (int y = 0; y < grid.sizeY(); ++y)
        for (int x = 0; x < grid.sizeX(); ++x) list.push_back(grid(x, y));
    return list;
}

// Column by column from the left, each column from the top down.
std::vector<PiciePC*> leftRightColumns(const Grid2<PiciePC*>& grid) {
    std::vector<PiciePC*> list;
    list.reserve(static_cast<std::size_t>(grid.sizeX()) * static_cast<std::size_t>(grid.sizeY()));
    for (int x = 0; x < grid.sizeX(); ++x)
        for (int y = 0; y < grid.sizeY(); ++y) list.push_back(grid(x, y));
    return list;
}

void appendAt(std::vector<PiciePC*>& queue, const std::vector<PiciePC*>& list, const std::vector<int>& order) {
    for (const int p : order) queue.push_back(list[static_cast<std::size_t>(p)]);
}

void appendByColorGroups(std::vector<PiciePC*>& queue, const std::vector<PiciePC*>& list) {
    constexpr int kCounters = PuzzleDispatch::kColorClassCounters;
    const auto classOf = [](const PiciePC* p) {
        const int c = static_cast<int>(p->enumColorclassification);
        return c >= 0 && c < kCounters ? c : 0;  // every class value fits; keep the index in range
    };
    std::array<int, kCounters> counts{};
    for (const PiciePC* p : list) ++counts[static_cast<std::size_t>(classOf(p))];
    for (const int c : PuzzleDispatch::colorGroupOrder(counts))
        for (PiciePC* p : list)
            if (classOf(p) == c) queue.push_back(p);
}

}  // namespace

void PuzzlePC::piciestoGroundPlace(SceneNode* frameTrf) {
    if (!frameTrf) engineOf(*this).log().error("PuzzlePC.piciestoGroundPlace: no frame node, the frame stays unlaid");
    if (!frameTrf || piciesGroundList.empty()) {
        randomPuzzleShort();
        return;
    }
    SceneNode& frameParent = *frameTrf->parent();
    const float s = frameTrf->localScale().x * frameParent.localScale().x * (1.f / static_cast<float>(total_x));

    std::vector<SceneNode*> slots;
    slots.reserve(piciesGroundList.size());
    for (int x = 0; x < total_x; ++x)
        for (int y = 0; y < total_y; ++y) slots.push_back(&piciesGround(x, y)->node());
    frameParent.adoptAll(slots);
    for (int x = 0; x < total_x; ++x) {
        for (int y = 0; y < total_y; ++y) {
            PiciePC& slot = *piciesGround(x, y);
            SceneNode& n = slot.node();
            n.setLocalPosition(Vec3(static_cast<float>(x) * s, 0.f, -static_cast<float>(y) * s));
            n.setLocalScale(Vec3(s, 1.f, s));
            // Slots draw nothing: they are only targets and contact volumes.
            hide(slot.puzzleObj);
            hide(slot.puzzleObjOptimize);
            hide(slot.puzzleGroundOptimize);
            hide(slot.gameGroundEdges);
        }
    }

    // Shift the frame so that its corner cell lands where (0, 0) was, adopt the slots there, and
    // shift it back: the grid then fills the frame from its -x, +z corner.
    const Vec3 p = frameTrf->localPosition();
    const Vec3 f = frameTrf->localScale();
    frameTrf->setLocalPosition(Vec3(f.x * 0.5f - s * 0.5f, 0.f, s * 0.5f - f.z * 0.5f));
    slots.clear();
    for (PiciePC* slot : piciesGroundList) slots.push_back(&slot->node());
    frameTrf->adoptAll(slots);
    frameTrf->setLocalPosition(p);

    randomPuzzleShort();

    if (gameplayingFormat != EnumGameplayingFormat::Double) return;
    // The pieces wait on the frame, each over its own slot.
    std::vector<SceneNode*> pieces;
    for (std::size_t k = 0; k < piciesGameList.size() && k < piciesGroundList.size(); ++k)
        if (piciesGroundList[k]->node().parent() == frameTrf) pieces.push_back(&piciesGameList[k]->node());
    frameTrf->adoptAll(pieces, false);
    for (std::size_t k = 0; k < piciesGameList.size() && k < piciesGroundList.size(); ++k) {
        PiciePC& piece = *piciesGameList[k];
        const SceneNode& slot = piciesGroundList[k]->node();
        SceneNode& n = piece.node();
        n.setParent(slot.parent(), false);
        Vec3 at = slot.localPosition();
        at.y = kGroundWaitHeight;
        n.setLocalPosition(at);
        n.setLocalRotation(slot.localRotation());
        n.setLocalScale(slot.localScale());
        piece.setPiciesView(EnumPiciesStatusType::PiciesGroundWait);
        hide(piece.gameGroundEdges);
        n.setActive(true);
    }
}

void PuzzlePC::randomPuzzleShort() {
    Engine& engine = engineOf(*this);
    Random& random = engine.random();
    piciesGameRandomList.clear();
    piciesGameRandomList.reserve(piciesGameList.size());
    Grid2<PiciePC*> grid = piciesGame;
    PuzzleDispatch::jitter(grid, PuzzleDispatch::jitterWidth(total_x), random);

    // The record decides; a puzzle without a level controller keeps the order it was given.
    int t = mc && mc->levelControl ? mc->levelControl->currentJsonLevelPuzzle.piciesShortType
                                   : static_cast<int>(piciesShortType);
    if (t < 0 || t > 9) {
        // No record of the game holds such a value; an empty queue would leave the machines idle
        // for good, so the pieces come row by row instead.
        engine.log().warn("PuzzlePC.randomPuzzleShort: unknown order " + std::to_string(t) + ", using Down_to_Up");
        t = static_cast<int>(EnumPiciesShortType::Down_to_Up);
    }
    if (t == 0) t = random.range(1, 8);  // never Random_All or Random_All2
    piciesShortType = static_cast<EnumPiciesShortType>(t);

    auto& queue = piciesGameRandomList;
    const int tx = grid.sizeX();
    const int ty = grid.sizeY();
    switch (piciesShortType) {
    case EnumPiciesShortType::Down_to_Up: queue = bottomUpRows(grid); break;
    case EnumPiciesShortType::Up_to_Down: queue = topDownRows(grid); break;
    case EnumPiciesShortType::Left_to_Right: queue = leftRightColumns(grid); break;
    case EnumPiciesShortType::Right_to_Left:
        for (int x = tx - 1; x >= 0; --x)
            for (int y = ty - 1; y >= 0; --y) queue.push_back(grid(x, y));
        break;
    case EnumPiciesShortType::Center_to_Edges: {
        const auto list = leftRightColumns(grid);
        appendAt(queue, list, PuzzleDispatch::middleOut(static_cast<int>(list.size())));
        break;
    }
    case EnumPiciesShortType::Center_to_Edges2: {
        const auto list = topDownRows(grid);
        appendAt(queue, list, PuzzleDispatch::middleOut(static_cast<int>(list.size())));
        break;
    }
    case EnumPiciesShortType::Color_Groups: appendByColorGroups(queue, bottomUpRows(grid)); break;
    case EnumPiciesShortType::Random_All: {
        const auto list = leftRightColumns(grid);
        appendAt(queue, list, PuzzleDispatch::randomTakes(static_cast<int>(list.size()), random));
        break;
    }
    case EnumPiciesShortType::Random_All2: {
        const auto list = bottomUpRows(grid);
        appendAt(queue, list, PuzzleDispatch::strideWalk(static_cast<int>(list.size())));
        break;
    }
    case EnumPiciesShortType::Blank: break;
    }
}

}  // namespace pel
