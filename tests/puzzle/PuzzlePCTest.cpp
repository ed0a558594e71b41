/*
 * Tests PuzzlePC on a bare engine: building the board, switching cells to the flat view, laying
 * slots on the frame, ordering the piece queue and the trial display. The fixture builds a puzzle
 * and a piece template by hand, and createPicies then fills matching game and ground lists.
 * piciestoGroundPlace lays out the ground slots and also builds the queue, which randomPuzzleShort
 * can build alone. Board, gems and queue draw from the engine's one random generator, so several
 * tests reseed it and replay the same draws beside it. Piece indexes run down each column, as x *
 * total_y + y.
 */
#include "puzzle/PuzzlePC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/store/MemoryPrefsStore.h"
#include "puzzle/PiciePC.h"

namespace pel {
namespace {

using Order = EnumPiciesShortType;

// The nine cells a placement re-examines, in the order the callers use.
constexpr std::array<std::array<int, 2>, 9> kAround{
    {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}}};

// Edge codes in the order they are drawn: left, up, down, right.
using Codes = std::array<int, 4>;
// Follows the order of the random draws, not the order in which the fields are usually named.
Codes edgesOf(const PiciePC& p) { return {p.left, p.up, p.down, p.right}; }

// The status must change before the nine calls, since they read it. A new piece can complete its
// own block or that of any neighbour, so all nine cells are asked; for a border piece some of them
// lie off the board.
void placeAndOptimize(PuzzlePC& puzzle, PiciePC& piece) {
    piece.piciesStatusType = EnumPiciesStatusType::PiciesEnd;
    ++puzzle.completedPiciesCount;
    for (const auto& d : kAround) puzzle.optimizePicies(piece.x + d[0], piece.y + d[1]);
}

// A second, direct statement of the flat-view rule to compare the puzzle with. The first test
// turns away border cells and so keeps the lookups within the board.
bool blockPlaced(const PuzzlePC& puzzle, int xx, int yy) {
    if (xx < 1 || yy < 1 || xx > puzzle.total_x - 2 || yy > puzzle.total_y - 2) return false;
    for (int x = xx - 1; x <= xx + 1; ++x)
        for (int y = yy - 1; y <= yy + 1; ++y)
            if (puzzle.piciesGame(x, y)->piciesStatusType != EnumPiciesStatusType::PiciesEnd) return false;
    return true;
}

// The upper bound of range is exclusive, so i + 1 lets an element stay where it is.
void shuffle(std::vector<int>& v, Random& random) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
        std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(random.range(0, i + 1))]);
}

// A bare engine with a puzzle whose piece template has the child nodes the board touches.
class PuzzlePCTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 7;

    // Builds the puzzle without a board, so that tests can change the template or the parents
    // before calling createPicies.
    PuzzlePC& makePuzzle(EnumPiciesShapeType shape = EnumPiciesShapeType::Jigsaw,
                         EnumGameplayingFormat format = EnumGameplayingFormat::Normal) {
        Scene& scene = engine_.scene();
        SceneNode& root = scene.createNode("Puzzle");
        auto& puzzle = root.addComponent<PuzzlePC>();
        SceneNode& tpl = scene.createNode("SamplePicies", &root);
        auto& sample = tpl.addComponent<PiciePC>();
        sample.puzzleObj = &scene.createNode("PuzzleObj", &tpl);
        sample.puzzleObjOptimize = &scene.createNode("PuzzleObjOptimize", &tpl);
        sample.puzzleGroundOptimize = &scene.createNode("PuzzleGroundOptimize", &tpl);
        sample.gameGroundEdges = &scene.createNode("GameGroundEdges", &tpl);
        puzzle.samplePicies = &sample;
        puzzle.parentPicieGame = &scene.createNode("Pile", &root);
        puzzle.parentPicieGround = &scene.createNode("Ground", &root);
        puzzle.piciesShapeType = shape;
        puzzle.gameplayingFormat = format;
        return puzzle;
    }

    // May be called several times in one test; each call adds another puzzle to the same scene and
    // goes on with the same random sequence.
    PuzzlePC& makeBoard(int tx, int ty, EnumPiciesShapeType shape = EnumPiciesShapeType::Jigsaw,
                        EnumGameplayingFormat format = EnumGameplayingFormat::Normal) {
        PuzzlePC& puzzle = makePuzzle(shape, format);
        puzzle.createPicies(tx, ty);
        for (auto* list : {&puzzle.piciesGameList, &puzzle.piciesGroundList})
            for (PiciePC* p : *list) ownChildren(*p);
        return puzzle;
    }

    // Each clone's fields must name its own child nodes; point them there where cloning did not.
    static void ownChildren(PiciePC& p) {
        const auto own = [&](SceneNode*& field, const char* name) {
            if (!field || !field->isChildOf(&p.node())) field = p.node().find(name);
        };
        own(p.puzzleObj, "PuzzleObj");
        own(p.puzzleObjOptimize, "PuzzleObjOptimize");
        own(p.puzzleGroundOptimize, "PuzzleGroundOptimize");
        own(p.gameGroundEdges, "GameGroundEdges");
    }

    // The order is a plain int so that tests can also pass numbers that name no order, such as 57.
    PuzzlePC& boardInOrder(int tx, int ty, int order, EnumPiciesShapeType shape = EnumPiciesShapeType::Jigsaw) {
        PuzzlePC& puzzle = makeBoard(tx, ty, shape);
        puzzle.piciesShortType = static_cast<Order>(order);
        puzzle.randomPuzzleShort();
        return puzzle;
    }

    static std::vector<int> queueIndexes(const PuzzlePC& puzzle) {
        std::vector<int> out;
        for (const PiciePC* p : puzzle.piciesGameRandomList) out.push_back(p->index);
        return out;
    }

    // Searches the whole log, including lines from earlier cases, so the text looked for should
    // contain the numbers of the current case.
    bool logHas(std::string_view text) {
        for (const auto& line : engine_.log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    Engine engine_{std::make_unique<MemoryPrefsStore>(), kSeed};
};

// ---- board creation ----

TEST_F(PuzzlePCTest, EdgesAreFlatOutsideComplementaryAcrossSharedEdgesAndNeverFourEqual) {
    struct Case {
        int tx, ty;
    };
    for (const Case& c : {Case{2, 2}, Case{2, 1}, Case{1, 2}, Case{5, 1}, Case{1, 6}, Case{47, 47}}) {
        SCOPED_TRACE(std::to_string(c.tx) + "x" + std::to_string(c.ty));
        PuzzlePC& puzzle = makeBoard(c.tx, c.ty);
        for (int x = 0; x < c.tx; ++x) {
            for (int y = 0; y < c.ty; ++y) {
                const PiciePC& p = *puzzle.piciesGame(x, y);
                // Comparing two conditions tests both directions: a border edge must be flat and
                // an inner edge must not be.
                EXPECT_EQ(p.left == 0, x == 0);
                EXPECT_EQ(p.right == 0, x == c.tx - 1);
                EXPECT_EQ(p.up == 0, y == 0);
                EXPECT_EQ(p.down == 0, y == c.ty - 1);
                for (const int code : {p.left, p.right, p.up, p.down}) EXPECT_TRUE(code >= 0 && code <= 2);
                // An inner cell can draw 1, 1, 1, 1 or 2, 2, 2, 2, and such a result must not
                // remain on the board.
                EXPECT_FALSE(p.left == p.right && p.right == p.up && p.up == p.down) << x << "," << y;
                if (x + 1 < c.tx) {
                    // Inner codes are 1 and 2, so a sum of 3 means that one side of the shared
                    // edge is 1 and the other 2.
                    EXPECT_EQ(p.right + puzzle.piciesGame(x + 1, y)->left, 3) << x << "," << y;
                }
                if (y + 1 < c.ty) {
                    EXPECT_EQ(p.down + puzzle.piciesGame(x, y + 1)->up, 3) << x << "," << y;
                }
                // The slot on the ground has the same outline as the piece that belongs in it.
                EXPECT_EQ(edgesOf(*puzzle.piciesGround(x, y)), edgesOf(p));
            }
        }
    }
}

TEST_F(PuzzlePCTest, BoardDrawsEdgesLeftUpDownRightCellByCellThenTheGems) {
    // Seeding comes right before the board is built, so that r below can repeat the draws from the
    // first one.
    engine_.random().seed(99);
    PuzzlePC& puzzle = makeBoard(2, 2);
    Random r(99);
    // Each cell of a 2x2 board has a flat and an inner edge, so no cell is drawn twice.
    std::array<Codes, 4> drawn{};  // per cell in creation order: L, U, D, R
    for (auto& cell : drawn)
        for (int& v : cell) v = r.range(1, 3);
    // Maps 1 to 2 and 2 to 1. Each cell draws four codes, but flat edges and edges set by an
    // earlier neighbour override them: if cell (0, 0) drew 1 for down, cell (0, 1) has 2 for up,
    // whatever it drew.
    const auto complement = [](int code) { return 3 - code; };
    const PiciePC& a = *puzzle.piciesGame(0, 0);
    const PiciePC& b = *puzzle.piciesGame(0, 1);
    const PiciePC& c = *puzzle.piciesGame(1, 0);
    const PiciePC& d = *puzzle.piciesGame(1, 1);
    EXPECT_EQ(edgesOf(a), (Codes{0, 0, drawn[0][2], drawn[0][3]}));
    EXPECT_EQ(edgesOf(b), (Codes{0, complement(a.down), 0, drawn[1][3]}));
    EXPECT_EQ(edgesOf(c), (Codes{complement(a.right), 0, drawn[2][2], 0}));
    EXPECT_EQ(edgesOf(d), (Codes{complement(b.right), complement(c.down), 0, 0}));

    std::array<bool, 4> gems{};
    // Ten to fifteen picks follow, and the same piece may be picked again, so fewer pieces may end
    // up marked.
    const int n = r.range(10, 16);
    for (int i = 0; i < n; ++i) gems[static_cast<std::size_t>(r.range(0, 4))] = true;
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(puzzle.piciesGameList[k]->isGem, gems[k]) << k;
    // Equal next numbers show that both generators have advanced equally far.
    EXPECT_EQ(engine_.random().nextU32(), r.nextU32())
        << "the board drew more random numbers than its edge codes and gem marks take";
}

TEST_F(PuzzlePCTest, SameSeedBuildsTheSameBoard) {
    const auto signature = [](const PuzzlePC& p) {
        std::vector<int> s;
        for (const PiciePC* piece : p.piciesGameList)
            s.insert(s.end(), {piece->left, piece->up, piece->right, piece->down, piece->isGem ? 1 : 0});
        return s;
    };
    // The engine was created with kSeed and nothing has been built yet, so reseeding with kSeed
    // below repeats this board's draws.
    const std::vector<int> first = signature(makeBoard(47, 47));
    engine_.random().seed(kSeed);
    EXPECT_EQ(signature(makeBoard(47, 47)), first);
    engine_.random().seed(kSeed + 1);
    // Guards against a board that ignores the seed, which would pass the comparison above.
    EXPECT_NE(signature(makeBoard(47, 47)), first);
}

TEST_F(PuzzlePCTest, PiecesAreMadeColumnByColumnWithMatchingListsAndArrays) {
    PuzzlePC& puzzle = makeBoard(3, 4);
    ASSERT_EQ(puzzle.piciesGameList.size(), 12u);
    ASSERT_EQ(puzzle.piciesGroundList.size(), 12u);
    EXPECT_EQ(puzzle.total_x, 3);
    EXPECT_EQ(puzzle.total_y, 4);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 4; ++y) {
            // With four rows, cell (2, 1) has index 2 * 4 + 1 = 9.
            const auto k = static_cast<std::size_t>(x * 4 + y);
            const std::string cell = std::to_string(x) + "x" + std::to_string(y);
            SCOPED_TRACE(cell);
            struct Side {
                PiciePC* piece;
                PiciePC* listed;
                EnumPicieGameType type;
                const char* name;
                SceneNode* parent;
            };
            // Both boards go through the same checks; they differ in type, name prefix and parent.
            for (const Side& s : {Side{puzzle.piciesGame(x, y), puzzle.piciesGameList[k], EnumPicieGameType::PiciesGame,
                                       "PiciesGame_", puzzle.parentPicieGame},
                                  Side{puzzle.piciesGround(x, y), puzzle.piciesGroundList[k],
                                       EnumPicieGameType::PiciesGround, "PiciesGround_", puzzle.parentPicieGround}}) {
                // The grid lookup and the list must give the same object, not merely equal ones.
                ASSERT_EQ(s.piece, s.listed);
                EXPECT_EQ(s.piece->index, static_cast<int>(k));
                EXPECT_EQ(s.piece->x, x);
                EXPECT_EQ(s.piece->y, y);
                EXPECT_EQ(s.piece->total_x, 3);
                EXPECT_EQ(s.piece->total_y, 4);
                EXPECT_EQ(s.piece->picieGameType, s.type);
                EXPECT_EQ(s.piece->puzzlePC, &puzzle);
                EXPECT_EQ(s.piece->node().name(), s.name + cell);
                EXPECT_EQ(s.piece->node().parent(), s.parent);
            }
        }
    }
}

TEST_F(PuzzlePCTest, PiecesAreClonedAtTheWorldOriginWhereverTheirParentIs) {
    PuzzlePC& puzzle = makePuzzle();
    // The parent is moved and turned and the template is moved, so a clone that kept either local
    // position would show up away from the origin.
    puzzle.parentPicieGame->setLocalPosition(Vec3(4.f, 1.f, -2.f));
    puzzle.parentPicieGame->setLocalEulerAngles(Vec3(0.f, 90.f, 0.f));
    puzzle.samplePicies->node().setLocalPosition(Vec3(7.f, 7.f, 7.f));
    puzzle.createPicies(2, 2);
    for (const PiciePC* p : puzzle.piciesGameList) {
        const Vec3 at = p->node().position();
        EXPECT_NEAR(at.x, 0.f, 1e-5f);
        EXPECT_NEAR(at.y, 0.f, 1e-5f);
        EXPECT_NEAR(at.z, 0.f, 1e-5f);
        // A quaternion and its negative describe the same turn, so the absolute dot product with
        // the identity is 1 when there is no rotation.
        EXPECT_NEAR(std::abs(glm::dot(p->node().rotation(), Quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-5f);
    }
}

TEST_F(PuzzlePCTest, WithoutAPieceTemplateTheBoardUsesBarePieces) {
    PuzzlePC& puzzle = makePuzzle();
    // With no template the pieces are created bare, and with no pile parent they hang under the
    // puzzle's own node. The ground parent is still set and still used.
    puzzle.samplePicies = nullptr;
    puzzle.parentPicieGame = nullptr;
    puzzle.createPicies(3, 3);
    ASSERT_EQ(puzzle.piciesGameList.size(), 9u);
    // Index 4 on a 3 x 3 board is 1 * 3 + 1, the middle cell.
    EXPECT_EQ(puzzle.piciesGameList[4]->node().name(), "PiciesGame_1x1");
    EXPECT_EQ(puzzle.piciesGameList[4]->node().parent(), &puzzle.node());
    EXPECT_EQ(puzzle.piciesGroundList[4]->node().parent(), puzzle.parentPicieGround);
}

TEST_F(PuzzlePCTest, GemMarkingMarksOneToFifteenGamePieces) {
    struct Case {
        int tx, ty;
    };
    for (const Case& c : {Case{2, 1}, Case{2, 2}, Case{10, 10}}) {
        SCOPED_TRACE(std::to_string(c.tx) + "x" + std::to_string(c.ty));
        std::set<int> distinctCounts;
        // Trying thirty seeds covers many gem counts, while each run still repeats exactly.
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            engine_.random().seed(seed);
            PuzzlePC& puzzle = makeBoard(c.tx, c.ty);
            const auto gems = std::count_if(puzzle.piciesGameList.begin(), puzzle.piciesGameList.end(),
                                            [](const PiciePC* p) { return p->isGem; });
            EXPECT_GE(gems, 1);
            // Repeated picks mark nothing new, so a board of 2 x 1 can have at most two gems
            // although at least ten picks are made.
            EXPECT_LE(gems, std::min(15, c.tx * c.ty));
            distinctCounts.insert(static_cast<int>(gems));
            for (const PiciePC* slot : puzzle.piciesGroundList) EXPECT_FALSE(slot->isGem);
        }
        if (c.tx * c.ty >= 100) {
            // The set is sorted, so rbegin is the largest count seen.
            EXPECT_GE(*distinctCounts.rbegin(), 14);  // 10 to 15 draws, few repeats
        }
    }
}

TEST_F(PuzzlePCTest, BoardOfFewerThanTwoCellsIsRefusedAndStaysEmpty) {
    struct Case {
        int tx, ty;
    };
    // The product of -3 and -4 is 12, so each side has to be checked and not just the number of
    // cells.
    for (const Case& c : {Case{1, 1}, Case{0, 5}, Case{6, 0}, Case{-3, -4}}) {
        SCOPED_TRACE(std::to_string(c.tx) + "x" + std::to_string(c.ty));
        PuzzlePC& puzzle = makePuzzle();
        SceneNode& frame = engine_.scene().createNode("Frame");
        // Counted after the puzzle and the frame exist, so that a single node left behind by a
        // refused board would show.
        const std::size_t nodes = engine_.scene().liveNodeCount();
        puzzle.createPicies(c.tx, c.ty);
        EXPECT_TRUE(logHas("board " + std::to_string(c.tx) + "x" + std::to_string(c.ty) + " refused"));
        EXPECT_TRUE(puzzle.piciesGameList.empty());
        EXPECT_TRUE(puzzle.piciesGroundList.empty());
        EXPECT_EQ(puzzle.total_x * puzzle.total_y, 0);
        EXPECT_EQ(engine_.scene().liveNodeCount(), nodes);
        // Later calls must cope with the empty board: nothing is queued and the frame stays where
        // it is.
        puzzle.piciestoGroundPlace(&frame);
        puzzle.optimizePicies(0, 0);
        EXPECT_TRUE(puzzle.piciesGameRandomList.empty());
        EXPECT_EQ(frame.localPosition(), Vec3(0.f));
    }
}

// ---- flat view ----

TEST_F(PuzzlePCTest, FlatViewFollowsCompletedNeighbourhoodsInAnyPlacementOrder) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        PuzzlePC& puzzle = makeBoard(5, 5);
        std::vector<int> order(25);
        std::iota(order.begin(), order.end(), 0);
        Random r(seed);
        shuffle(order, r);
        for (const int index : order) {
            // Index and list position agree, so a shuffled list of numbers can serve as the
            // placement order.
            placeAndOptimize(puzzle, *puzzle.piciesGameList[static_cast<std::size_t>(index)]);
            // All cells are compared after each placement, so a cell that switches too early or
            // too late is caught at that step.
            for (const PiciePC* p : puzzle.piciesGameList)
                ASSERT_EQ(puzzle.piciesGameOptimized[static_cast<std::size_t>(p->index)],
                          blockPlaced(puzzle, p->x, p->y))
                    << "cell " << p->x << "," << p->y << " after placing " << index;
        }
        // On a 5 x 5 board columns and rows 1 to 3 have a full ring of neighbours, which makes
        // nine cells.
        EXPECT_EQ(std::count(puzzle.piciesGameOptimized.begin(), puzzle.piciesGameOptimized.end(), true), 9);
    }
}

TEST_F(PuzzlePCTest, FlatViewLeavesBordersIncompleteBlocksAndDiamondBoardsAlone) {
    PuzzlePC& diamond = makeBoard(4, 4, EnumPiciesShapeType::Diamond);
    // Even with every piece placed, a diamond board keeps its pieces out of the flat view.
    for (PiciePC* p : diamond.piciesGameList) placeAndOptimize(diamond, *p);
    EXPECT_EQ(std::count(diamond.piciesGameOptimized.begin(), diamond.piciesGameOptimized.end(), true), 0);

    PuzzlePC& jigsaw = makeBoard(4, 4);
    for (PiciePC* p : jigsaw.piciesGameList)
        if (p->index != 15) placeAndOptimize(jigsaw, *p);  // all but the corner (3, 3)
    // (1, 1) is complete; (2, 2) waits for the corner; border cells never switch.
    EXPECT_TRUE(jigsaw.piciesGameOptimized[5]);
    // Index 10 is cell (2, 2), whose block includes the skipped corner.
    EXPECT_FALSE(jigsaw.piciesGameOptimized[10]);
    // On a board with four rows these are cells (0, 0), (0, 1), (1, 0), (3, 0) and (3, 2), which
    // all lie on the border.
    for (int i : {0, 1, 4, 12, 14}) {
        jigsaw.optimizePicies(jigsaw.piciesGameList[static_cast<std::size_t>(i)]->x,
                              jigsaw.piciesGameList[static_cast<std::size_t>(i)]->y);
        EXPECT_FALSE(jigsaw.piciesGameOptimized[static_cast<std::size_t>(i)]) << i;
    }
    // Coordinates off the board must simply be ignored; the calls pass if they return.
    jigsaw.optimizePicies(-1, 2);
    jigsaw.optimizePicies(9, 9);
}

// ---- frame layout ----

TEST_F(PuzzlePCTest, FrameLayoutFillsTheFrameFromItsCornerHalfACellIn) {
    struct Case {
        const char* name;
        Vec3 frameScale, frameAt, parentScale, parentTurn;
        int tx, ty;
    };
    for (const Case& c : {Case{"plain", Vec3(10.f, 1.f, 8.f), Vec3(2.f, 0.5f, -3.f), Vec3(1.f), Vec3(0.f), 5, 4},
                          Case{"scaled, turned parent", Vec3(6.f, 1.f, 6.f), Vec3(-1.f, 0.f, 2.f), Vec3(2.f),
                               Vec3(0.f, 30.f, 0.f), 3, 3}}) {
        SCOPED_TRACE(c.name);
        PuzzlePC& puzzle = makeBoard(c.tx, c.ty);
        SceneNode& level = engine_.scene().createNode("Level");
        level.setLocalScale(c.parentScale);
        level.setLocalEulerAngles(c.parentTurn);
        SceneNode& frame = engine_.scene().createNode("Frame", &level);
        frame.setLocalScale(c.frameScale);
        frame.setLocalPosition(c.frameAt);
        // The order is set before the layout because piciestoGroundPlace also builds the queue.
        puzzle.piciesShortType = Order::Down_to_Up;
        puzzle.piciestoGroundPlace(&frame);

        // The cell size comes from the frame's x scale alone. In the plain case it is 10 / 5 = 2,
        // which also fits the 8 units of depth over four rows.
        const float s = c.frameScale.x * c.parentScale.x / static_cast<float>(c.tx);
        EXPECT_EQ(frame.localPosition(), c.frameAt);
        for (const PiciePC* slot : puzzle.piciesGroundList) {
            SCOPED_TRACE(slot->node().name());
            const SceneNode& n = slot->node();
            EXPECT_EQ(n.parent(), &frame);
            EXPECT_TRUE(n.activeSelf());
            // In the plain case slot (0, 0) is centred at x = 2 + 1 - 5 = -2 and z = -3 + 4 - 1 =
            // 0. Each column adds 2 to x and each row takes 2 from z, so the last slot (4, 3) is
            // at 6 and -6.
            const Vec3 want = c.frameAt + Vec3(s * 0.5f - c.frameScale.x * 0.5f + static_cast<float>(slot->x) * s, 0.f,
                                               c.frameScale.z * 0.5f - s * 0.5f - static_cast<float>(slot->y) * s);
            // Going back to the level's own space removes the parent's turn and scale, so one
            // formula serves both cases.
            const Vec3 got = level.inverseTransformPoint(n.position());
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "axis " << i;
            const Vec3 scale = n.lossyScale();
            const Vec3 wantScale = c.parentScale * Vec3(s, 1.f, s);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(scale[i], wantScale[i], 1e-4f) << "scale axis " << i;
            for (const SceneNode* look :
                 {slot->puzzleObj, slot->puzzleObjOptimize, slot->puzzleGroundOptimize, slot->gameGroundEdges}) {
                // Confirms that the node belongs to this slot first, because a field pointing into
                // the template would make the next check meaningless.
                ASSERT_TRUE(look && look->isChildOf(&n));
                EXPECT_FALSE(look->activeSelf()) << look->name();
            }
        }
        EXPECT_EQ(puzzle.piciesGameRandomList.size(), puzzle.piciesGameList.size());
    }
}

TEST_F(PuzzlePCTest, DoubleFormatLaysEveryGamePieceOnItsSlotRaisedAndShown) {
    for (const EnumGameplayingFormat format : {EnumGameplayingFormat::Double, EnumGameplayingFormat::Normal}) {
        const bool isDouble = format == EnumGameplayingFormat::Double;
        SCOPED_TRACE(isDouble ? "Double" : "Normal");
        PuzzlePC& puzzle = makeBoard(4, 3, EnumPiciesShapeType::Jigsaw, format);
        // Hidden beforehand, so that in the Double format the active state checked below must come
        // from the layout.
        for (PiciePC* p : puzzle.piciesGameList) p->node().setActive(false);
        SceneNode& frame = engine_.scene().createNode("Frame");
        frame.setLocalScale(Vec3(8.f, 1.f, 6.f));
        puzzle.piciestoGroundPlace(&frame);
        for (std::size_t k = 0; k < puzzle.piciesGameList.size(); ++k) {
            const PiciePC& piece = *puzzle.piciesGameList[k];
            const SceneNode& slot = puzzle.piciesGroundList[k]->node();
            if (!isDouble) {
                // In the Normal format the pieces stay under their pile, and only the slots move
                // to the frame.
                EXPECT_EQ(piece.node().parent(), puzzle.parentPicieGame);
                continue;
            }
            ASSERT_EQ(piece.node().parent(), &frame);
            EXPECT_TRUE(piece.node().activeSelf());
            EXPECT_FALSE(piece.gameGroundEdges->activeSelf());
            // Raised to 0.1 above the frame's own plane, while x and z are those of the slot.
            const Vec3 want(slot.localPosition().x, 0.1f, slot.localPosition().z);
            EXPECT_EQ(piece.node().localPosition(), want);
            EXPECT_EQ(piece.node().localScale(), slot.localScale());
            EXPECT_EQ(piece.node().localRotation(), slot.localRotation());
        }
    }
}

// ---- dispatch orders ----

TEST_F(PuzzlePCTest, EachOrderQueuesTheCellsOfA3x2BoardInItsSequence) {
    struct Case {
        const char* name;
        int tx, ty, order;
        std::vector<int> indexes;  // piece index = x * total_y + y
    };
    // These boards have at most six columns and rows, so the jitter width is 0 and the sequences
    // are exact. The two centre orders agree on five cells but differ on four, which is why both
    // counts are listed.
    for (const Case& c : {
             Case{"Down_to_Up 3x2", 3, 2, 1, {1, 3, 5, 0, 2, 4}},
             Case{"Up_to_Down 3x2", 3, 2, 2, {0, 2, 4, 1, 3, 5}},
             Case{"Left_to_Right 3x2", 3, 2, 3, {0, 1, 2, 3, 4, 5}},
             Case{"Right_to_Left 3x2", 3, 2, 4, {5, 4, 3, 2, 1, 0}},
             Case{"Center_to_Edges over 4", 2, 2, 5, {2, 1, 3, 0}},
             Case{"Center_to_Edges2 over 4", 2, 2, 6, {1, 2, 3, 0}},
             Case{"Center_to_Edges over 5", 1, 5, 5, {2, 3, 1, 4, 0}},
             Case{"Center_to_Edges2 over 5", 5, 1, 6, {2, 3, 1, 4, 0}},
             // Bottom-up rows 2 5 8 / 1 4 7 / 0 3 6, walked 0, 8, 1, 7, 2, 6, 3, 5, 4.
             Case{"Random_All2 3x3", 3, 3, 9, {2, 6, 5, 3, 8, 0, 1, 7, 4}},
             // Bottom-up rows 2 5 8 11 / 1 4 7 10 / 0 3 6 9, walked 0, 8, 5, 2, 10, 7, 4, 1, 9, 6, 3, 11.
             Case{"Random_All2 4x3", 4, 3, 9, {2, 0, 4, 8, 6, 10, 1, 5, 3, 7, 11, 9}},
         }) {
        SCOPED_TRACE(c.name);
        PuzzlePC& puzzle = boardInOrder(c.tx, c.ty, c.order);
        EXPECT_EQ(queueIndexes(puzzle), c.indexes);
        EXPECT_EQ(static_cast<int>(puzzle.piciesShortType), c.order);
    }
}

TEST_F(PuzzlePCTest, ColorGroupsSendTheMostNumerousClassFirstInBottomUpRowOrder) {
    struct Case {
        const char* name;
        int tx, ty;
        EnumPiciesShapeType shape;
        std::vector<int> classByIndex;  // empty: leave the classes as the pieces have them
        std::vector<int> indexes;
    };
    // In the first case class 2 belongs to pieces 3, 8, 9, 10 and 15. Read from the bottom row up
    // they come as 3, 15, 10, 9, 8, the start of the expected queue, and class 3 follows as 7, 2,
    // 14, 13, 12.
    for (const Case& c : {
             // Counts 3, 5, 5, 1, 2 for classes 1, 2, 3, 4, 6: classes go 2, 3, 1, 6, 4.
             Case{"five classes",
                  4,
                  4,
                  EnumPiciesShapeType::Jigsaw,
                  {6, 1, 3, 2, 1, 4, 6, 3, 2, 2, 2, 1, 3, 3, 3, 2},
                  {3, 15, 10, 9, 8, 7, 2, 14, 13, 12, 11, 1, 4, 6, 0, 5}},
             // Whites twice, Black and Empty once: the exchange puts Black before Empty.
             Case{"unstable tie", 2, 2, EnumPiciesShapeType::Jigsaw, {2, 0, 1, 2}, {3, 0, 2, 1}},
             Case{"diamond board", 3, 2, EnumPiciesShapeType::Diamond, {}, {1, 3, 5, 0, 2, 4}},
         }) {
        SCOPED_TRACE(c.name);
        PuzzlePC& puzzle = makeBoard(c.tx, c.ty, c.shape);
        // Does nothing for an empty class list, so the diamond case keeps the classes its pieces
        // were made with; its queue is the same as for Down_to_Up.
        for (std::size_t k = 0; k < c.classByIndex.size(); ++k)
            puzzle.piciesGameList[k]->enumColorclassification = static_cast<EnumColorclassification>(c.classByIndex[k]);
        puzzle.piciesShortType = Order::Color_Groups;
        puzzle.randomPuzzleShort();
        EXPECT_EQ(queueIndexes(puzzle), c.indexes);
    }
}

TEST_F(PuzzlePCTest, EveryOrderQueuesEachPieceExactlyOnce) {
    struct Case {
        int tx, ty;
    };
    // The small board has no jitter and the 23 x 23 one has a width of 3, so the swaps are also
    // checked for lost or doubled pieces.
    for (const Case& c : {Case{2, 3}, Case{23, 23}}) {
        for (int order = 0; order <= 9; ++order) {
            SCOPED_TRACE(std::to_string(c.tx) + "x" + std::to_string(c.ty) + " order " + std::to_string(order));
            PuzzlePC& puzzle = boardInOrder(c.tx, c.ty, order);
            std::vector<int> indexes = queueIndexes(puzzle);
            std::sort(indexes.begin(), indexes.end());
            std::vector<int> all(static_cast<std::size_t>(c.tx * c.ty));
            std::iota(all.begin(), all.end(), 0);
            // Equal to 0, 1, 2 and so on after sorting means that no index is missing and none
            // occurs twice.
            EXPECT_EQ(indexes, all);
        }
    }
}

TEST_F(PuzzlePCTest, BlankOrderPicksOneOfTheFirstSevenAndStoresIt) {
    PuzzlePC& puzzle = makeBoard(3, 3);
    std::set<int> chosen;
    for (int i = 0; i < 300; ++i) {
        // Has to be reset each time, because the call replaces Blank with the order it picked.
        puzzle.piciesShortType = Order::Blank;
        puzzle.randomPuzzleShort();
        chosen.insert(static_cast<int>(puzzle.piciesShortType));
        // The queue is rebuilt on each call; if it were appended to, it would hold 18 pieces after
        // the second.
        ASSERT_EQ(puzzle.piciesGameRandomList.size(), 9u);
    }
    // With 300 picks among seven orders, missing one by chance is practically impossible, and the
    // seed is fixed as well.
    EXPECT_EQ(chosen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(PuzzlePCTest, UnknownOrderFallsBackToDownToUpWithALogLine) {
    // These are just below, just above and far above the known orders 0 to 9.
    for (const int order : {-1, 10, 57}) {
        SCOPED_TRACE(order);
        PuzzlePC& puzzle = boardInOrder(3, 2, order);
        EXPECT_TRUE(logHas("unknown order " + std::to_string(order)));
        EXPECT_EQ(puzzle.piciesShortType, Order::Down_to_Up);
        EXPECT_EQ(queueIndexes(puzzle), (std::vector<int>{1, 3, 5, 0, 2, 4}));
    }
}

TEST_F(PuzzlePCTest, JitterMovesPiecesAtMostItsWidthLeftOrUpAndReachesIt) {
    struct Case {
        int size, width;
    };
    for (const Case& c : {Case{6, 0}, Case{23, 3}, Case{47, 7}}) {
        SCOPED_TRACE(c.size);
        PuzzlePC& puzzle = boardInOrder(c.size, c.size, static_cast<int>(Order::Up_to_Down));
        int mostLeft = 0, mostUp = 0, moved = 0;
        for (std::size_t q = 0; q < puzzle.piciesGameRandomList.size(); ++q) {
            const PiciePC& p = *puzzle.piciesGameRandomList[q];
            // Without jitter Up_to_Down fills row after row from the top, so queue slot q stands
            // for column q % size and row q / size. On 23 columns slot 25 is (2, 1); a piece from
            // column 5 found there has moved 3 to the left.
            const int x = static_cast<int>(q) % c.size;
            const int y = static_cast<int>(q) / c.size;
            mostLeft = std::max(mostLeft, p.x - x);
            mostUp = std::max(mostUp, p.y - y);
            if (p.x != x || p.y != y) ++moved;
        }
        // Equality checks two things: no piece moved further than the width, and at least one
        // moved that far.
        EXPECT_EQ(mostLeft, c.width);
        EXPECT_EQ(mostUp, c.width);
        if (c.width == 0) {
            EXPECT_EQ(moved, 0);
        }
    }
}

TEST_F(PuzzlePCTest, JitterDrawsItsChancesEvenWhenItCannotMove) {
    PuzzlePC& puzzle = makeBoard(6, 6);
    puzzle.piciesShortType = Order::Left_to_Right;
    // Reseeded after the board is built, so that just the draws of the queue are counted.
    engine_.random().seed(1234);
    puzzle.randomPuzzleShort();
    Random r(1234);
    // That makes 72 draws on this board. Jitter of width 0 still uses them up, so later random
    // results do not depend on whether pieces could move.
    for (int i = 0; i < 6 * 6 * 2; ++i) r.range(0, 100);  // one per step of each row and column pass
    EXPECT_EQ(engine_.random().nextU32(), r.nextU32());
}

// ---- trial display ----

TEST_F(PuzzlePCTest, TrialDisplayShowsPiecesOnTheirSlotsOnePerFrameInQueueOrder) {
    PuzzlePC& puzzle = makeBoard(3, 2);
    SceneNode& frame = engine_.scene().createNode("Frame");
    frame.setLocalScale(Vec3(3.f, 1.f, 2.f));
    // The trial display follows the queue, so the order is chosen before piciestoGroundPlace
    // builds it; here piece 5 comes first and piece 0 last.
    puzzle.piciesShortType = Order::Right_to_Left;
    puzzle.piciestoGroundPlace(&frame);
    puzzle.denemeAmacli();
    for (std::size_t k = 0; k < 6; ++k) {
        const SceneNode& piece = puzzle.piciesGameList[k]->node();
        const SceneNode& slot = puzzle.piciesGroundList[k]->node();
        EXPECT_EQ(piece.parent(), &frame);
        EXPECT_EQ(piece.localPosition(), slot.localPosition());
        EXPECT_EQ(piece.localScale(), slot.localScale());
        // The pieces already lie on their slots but stay hidden until their frame comes, and the
        // slots are hidden too.
        EXPECT_FALSE(piece.activeSelf());
        EXPECT_FALSE(slot.activeSelf());
    }
    // After frame n the first n queued pieces are visible. Six frames show the six pieces, and the
    // seventh gives the task room to end.
    for (std::size_t frameNo = 1; frameNo <= 7; ++frameNo) {
        engine_.step(1.f / 60.f);
        for (std::size_t q = 0; q < 6; ++q)
            EXPECT_EQ(puzzle.piciesGameRandomList[q]->node().activeSelf(), q < frameNo) << "frame " << frameNo;
    }
    // A finished display must not leave a task running in the engine's loop.
    EXPECT_EQ(engine_.loop().taskCount(), 0u);
}

}  // namespace
}  // namespace pel
