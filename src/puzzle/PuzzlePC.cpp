#include "puzzle/PuzzlePC.h"

#include <charconv>
#include <string>
#include <string_view>

#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzleDiamond.h"

namespace pel {

namespace {

const char* gameTypeName(EnumPicieGameType type) {
    switch (type) {
    case EnumPicieGameType::PiciesGame: return "PiciesGame";
    case EnumPicieGameType::PiciesGround: return "PiciesGround";
    case EnumPicieGameType::Blank: break;
    }
    return "Blank";
}

// "PiciesGame_3x5" for the game piece of cell (3, 5). Written into a stack buffer: a board names
// thousands of pieces in a row.
class CellName {
public:
    CellName(EnumPicieGameType type, int x, int y) {
        for (const char c : std::string_view(gameTypeName(type))) put(c);
        put('_');
        append(x);
        put('x');
        append(y);
    }
    std::string_view view() const { return {text_, size_}; }

private:
    void put(char c) {
        if (size_ < sizeof text_) text_[size_++] = c;
    }
    void append(int v) {
        const auto [end, ec] = std::to_chars(text_ + size_, text_ + sizeof text_, v);
        if (ec == std::errc()) size_ = static_cast<std::size_t>(end - text_);
    }
    char text_[48];
    std::size_t size_ = 0;
};

// The local placement under `parent` that puts a child at the world origin with no rotation.
// Worked out once per parent: every piece of a board is cloned under one of two parents.
struct OriginPlacement {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
};

OriginPlacement originUnder(const SceneNode& parent) {
    return {parent.inverseTransformPoint(Vec3(0.f)), glm::normalize(glm::inverse(parent.rotation()))};
}

// A clone of the piece template (or, while the scene has none, a bare piece) at the world origin.
PiciePC& clonePicie(Scene& scene, const PiciePC* sample, SceneNode& parent, const OriginPlacement& at) {
    SceneNode* n = nullptr;
    PiciePC* piece = nullptr;
    if (sample) {
        n = &scene.instantiate(sample->node(), &parent);
        piece = n->getComponent<PiciePC>();
    } else {
        n = &scene.createNode({}, &parent);
    }
    if (!piece) piece = &n->addComponent<PiciePC>();
    n->setLocalPosition(at.position);
    n->setLocalRotation(at.rotation);
    return *piece;
}

struct Edges {
    int left = 0, right = 0, up = 0, down = 0;
};

// The complement of an interlocking edge code; a flat neighbour leaves the candidate as drawn.
int matching(int neighbourCode, int candidate) {
    if (neighbourCode == 2) return 1;
    if (neighbourCode == 1) return 2;
    return candidate;
}

// Edges of cell (x, y): candidates drawn left, up, down, right; left and up follow the pieces
// already made; outer edges are flat; four equal codes are drawn again. Boards of two or more
// cells always have a way out of the loop, which is why smaller ones are refused up front.
Edges chooseEdges(const Grid2<PiciePC*>& game, int x, int y, Random& random) {
    const int tx = game.sizeX();
    const int ty = game.sizeY();
    for (;;) {
        int l = random.range(1, 3);
        int u = random.range(1, 3);
        const int d = random.range(1, 3);
        const int r = random.range(1, 3);
        if (x > 0) l = matching(game(x - 1, y)->right, l);
        if (y > 0) u = matching(game(x, y - 1)->down, u);
        Edges e;
        e.left = x == 0 ? 0 : l;
        e.right = x == tx - 1 ? 0 : r;
        e.up = y == 0 ? 0 : u;
        e.down = y == ty - 1 ? 0 : d;
        if (!(e.left == e.right && e.right == e.up && e.up == e.down)) return e;
    }
}

}  // namespace

PuzzlePC::PuzzlePC() = default;
PuzzlePC::~PuzzlePC() = default;

// Copies the template's wiring; the diamond grouping and the board belong to each level's own copy.
PuzzlePC::PuzzlePC(const PuzzlePC& o)
    : ClonableComponent<PuzzlePC>(o),
      mc(o.mc),
      samplePicies(o.samplePicies),
      parentPicieGround(o.parentPicieGround),
      parentPicieGame(o.parentPicieGame),
      puzzlePicture(o.puzzlePicture),
      puzzleGroundMaterials(o.puzzleGroundMaterials),
      piciesShortType(o.piciesShortType),
      gameplayingFormat(o.gameplayingFormat),
      piciesShapeType(o.piciesShapeType) {}

void PuzzlePC::onCloned(const CloneMap& map) {
    parentPicieGround = map.map(parentPicieGround);
    parentPicieGame = map.map(parentPicieGame);
    if (samplePicies) samplePicies = map.map(&samplePicies->node())->getComponent<PiciePC>();
}

void PuzzlePC::firstSetting(MainControl* mc_) {
    mc = mc_;
    completedPiciesCount = 0;
    if (mc && mc->levelControl && mc->levelControl->currentLevel) {
        gameplayingFormat = mc->levelControl->currentLevel->gameplayingFormat;
        piciesShapeType = mc->levelControl->currentLevel->piciesShapeType;
    }
}

void PuzzlePC::createPicies(int x_, int y_) {
    Engine& engine = engineOf(*this);
    piciesGameList.clear();
    piciesGroundList.clear();
    piciesGameOptimized.clear();
    // A single cell can never get edges that are not all equal, so its edge loop would not end.
    if (x_ < 1 || y_ < 1 || static_cast<long long>(x_) * y_ < 2) {
        engine.log().error("PuzzlePC.createPicies: board " + std::to_string(x_) + "x" + std::to_string(y_) +
                           " refused, a puzzle needs at least two cells");
        total_x = total_y = 0;
        piciesGame.resize(0, 0);
        piciesGround.resize(0, 0);
        puzzleDiamond.reset();
        return;
    }
    total_x = x_;
    total_y = y_;
    const auto cells = static_cast<std::size_t>(total_x) * static_cast<std::size_t>(total_y);
    piciesGame.resize(total_x, total_y, nullptr);
    piciesGround.resize(total_x, total_y, nullptr);
    piciesGameList.reserve(cells);
    piciesGroundList.reserve(cells);
    piciesGameOptimized.assign(cells, false);
    colorMarksShown = mc && mc->zbPrefs && mc->zbPrefs->gameJson.isColorMarks;

    // Pieces read the colour groups while they are made, so the grouping comes first.
    puzzleDiamond.reset();
    if (isDiamond()) {
        puzzleDiamond = std::make_unique<PuzzleDiamond>();
        puzzleDiamond->firstSetting(this, puzzlePicture);
        puzzleDiamond->totalX = total_x;
        puzzleDiamond->totalY = total_y;
        puzzleDiamond->create2_renklerineAyir();
    }

    Scene& scene = engine.scene();
    Random& random = engine.random();
    SceneNode& gameParent = parentPicieGame ? *parentPicieGame : node();
    SceneNode& groundParent = parentPicieGround ? *parentPicieGround : node();

    const OriginPlacement gameAt = originUnder(gameParent);
    int k = 0;
    for (int x = 0; x < total_x; ++x) {
        for (int y = 0; y < total_y; ++y) {
            PiciePC& p = clonePicie(scene, samplePicies, gameParent, gameAt);
            p.node().setName(CellName(EnumPicieGameType::PiciesGame, x, y).view());
            p.firstSetting(this);
            p.createPicies(k, x, y, total_x, total_y, EnumPicieGameType::PiciesGame);
            piciesGameList.push_back(&p);
            piciesGame(x, y) = &p;
            const Edges e = chooseEdges(piciesGame, x, y, random);
            p.indentationsSetting(e.left, e.right, e.up, e.down);
            p.textureSetting();
            ++k;
        }
    }

    const OriginPlacement groundAt = originUnder(groundParent);
    k = 0;
    for (int x = 0; x < total_x; ++x) {
        for (int y = 0; y < total_y; ++y) {
            PiciePC& p = clonePicie(scene, samplePicies, groundParent, groundAt);
            p.node().setName(CellName(EnumPicieGameType::PiciesGround, x, y).view());
            p.firstSetting(this);
            p.createPicies(k, x, y, total_x, total_y, EnumPicieGameType::PiciesGround);
            piciesGroundList.push_back(&p);
            piciesGround(x, y) = &p;
            const PiciePC& game = *piciesGame(x, y);
            p.indentationsSetting(game.left, game.right, game.up, game.down);
            p.textureSetting();
            ++k;
        }
    }

    // Draws may repeat, so a board has between 1 and n gem pieces.
    const int n = random.range(10, 16);
    const int count = static_cast<int>(piciesGameList.size());
    for (int i = 0; i < n; ++i) piciesGameList[static_cast<std::size_t>(random.range(0, count))]->isGem = true;
}

void PuzzlePC::optimizePicies(int xx, int yy) {
    if (isDiamond()) return;
    if (xx < 1 || yy < 1 || xx > total_x - 2 || yy > total_y - 2) return;
    PiciePC* centre = piciesGame(xx, yy);
    const auto at = static_cast<std::size_t>(centre->index);
    if (at < piciesGameOptimized.size() && piciesGameOptimized[at]) return;
    for (int x = xx - 1; x <= xx + 1; ++x)
        for (int y = yy - 1; y <= yy + 1; ++y)
            if (piciesGame(x, y)->piciesStatusType != EnumPiciesStatusType::PiciesEnd) return;
    if (at < piciesGameOptimized.size()) piciesGameOptimized[at] = true;
    centre->setPiciesGameOptimize();
}

void PuzzlePC::optimizeBorderPicies() {
    if (isDiamond() || completedPiciesCount < static_cast<int>(piciesGameList.size())) return;
    for (int x = 0; x < total_x; ++x)
        for (int y = 0; y < total_y; ++y) {
            if (x > 0 && y > 0 && x < total_x - 1 && y < total_y - 1) continue;
            PiciePC* piece = piciesGame(x, y);
            if (!piece) continue;
            const auto at = static_cast<std::size_t>(piece->index);
            if (at < piciesGameOptimized.size()) piciesGameOptimized[at] = true;
            piece->setPiciesGameOptimize();
        }
}

void PuzzlePC::denemeAmacli() {
    for (std::size_t k = 0; k < piciesGameList.size() && k < piciesGroundList.size(); ++k) {
        SceneNode& piece = piciesGameList[k]->node();
        SceneNode& slot = piciesGroundList[k]->node();
        piece.setParent(slot.parent(), false);
        piece.setLocalPosition(slot.localPosition());
        piece.setLocalRotation(slot.localRotation());
        piece.setLocalScale(slot.localScale());
        slot.setActive(false);
        piece.setActive(false);
    }
    engineOf(*this).loop().start(this, deneme_enumerator_Goster(0));
}

Task PuzzlePC::deneme_enumerator_Goster(int i) {
    co_await engineOf(*this).loop().nextFrame();
    // The queue may have been consumed meanwhile; an empty one shows nothing.
    const auto count = static_cast<int>(piciesGameRandomList.size());
    if (i < count) piciesGameRandomList[static_cast<std::size_t>(i)]->node().setActive(true);
    if (i + 1 < count) engineOf(*this).loop().start(this, deneme_enumerator_Goster(i + 1));
}

void PuzzlePC::setColorMarks(bool shown) {
    if (!isDiamond() || shown == colorMarksShown) return;
    colorMarksShown = shown;
    for (PiciePC* piece : piciesGameList)
        if (piece) piece->showColorMark(shown);
}

}  // namespace pel
