// Building a 47 x 47 board as level construction does: createPicies, then piciestoGroundPlace on
// the level's frame. The game session, its scene and the piece template exist before timing
// starts; each board is torn down outside the timed region.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <new>

#include "app/GameSession.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/base/SmallPool.h"
#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

// Heap kept while counting is on (blocks and usable bytes, net of frees, so the clone's
// temporaries do not count), plus what the small-object pool and the node pool hand out: the
// memory-per-piece figure. Off otherwise, so the other benchmarks
// of this binary pay one untaken branch per allocation.
namespace {
bool gCountHeap = false;
long long gHeapBytes = 0;
long long gHeapBlocks = 0;
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (gCountHeap) {
        gHeapBytes += static_cast<long long>(malloc_usable_size(p));
        ++gHeapBlocks;
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (gCountHeap && p) {
        gHeapBytes -= static_cast<long long>(malloc_usable_size(p));
        --gHeapBlocks;
    }
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

using namespace pel;

namespace {

constexpr int piecesOf(int side) { return side * side * 2; }  // game pieces and frame slots
constexpr int kSide = 47;
constexpr int kPieces = piecesOf(kSide);

class BoardRig {
public:
    BoardRig(EnumPiciesShapeType shape, EnumGameplayingFormat format, int side = kSide)
        : shape_(shape), format_(format), side_(side) {
        GameOptions o;
        o.seed = 1;
        session_ = std::make_unique<GameSession>(o);
        session_->start();
        lc_ = session_->mainControl().levelControl;
        lc_->currentJsonLevelPuzzle.piciesShortType = static_cast<int>(EnumPiciesShortType::Center_to_Edges);
        // The first level's own board goes, so each run lays out on an empty frame.
        if (lc_->currentPuzzle) lc_->currentPuzzle->node().destroy();
        lc_->currentPuzzle = nullptr;
        clearFrame();
        scene().reserveNodes(static_cast<std::size_t>(piecesOf(side_)) * 9);
    }

    Scene& scene() { return session_->engine().scene(); }

    // Level construction's puzzle stage; untimed setup first.
    PuzzlePC& prepare() {
        LevelPC& level = *lc_->currentLevel;
        SceneNode& n = scene().instantiate(lc_->samplePuzzle->node(), &level.node());
        n.setLocalPosition(Vec3(0.f));
        puzzle_ = n.getComponent<PuzzlePC>();
        puzzle_->firstSetting(&session_->mainControl());
        puzzle_->piciesShapeType = shape_;
        puzzle_->gameplayingFormat = format_;
        return *puzzle_;
    }
    void build() {
        puzzle_->createPicies(side_, side_);
        puzzle_->node().setActive(false);
        puzzle_->piciestoGroundPlace(lc_->currentLevel->puzzleGroundParent);
    }
    void tearDown() {
        puzzle_->node().destroy();
        clearFrame();
        puzzle_ = nullptr;
    }

private:
    void clearFrame() {
        for (SceneNode* c : lc_->currentLevel->puzzleGroundParent->children()) c->destroy();
        scene().flushDestroyed();
    }

    EnumPiciesShapeType shape_;
    EnumGameplayingFormat format_;
    int side_;
    std::unique_ptr<GameSession> session_;
    LevelControl* lc_ = nullptr;
    PuzzlePC* puzzle_ = nullptr;
};

// Only the build is timed: the puzzle's clone before it and the teardown after it are not.
void timeBoards(benchmark::State& state, BoardRig& rig) {
    for (auto _ : state) {
        state.PauseTiming();
        rig.prepare();
        state.ResumeTiming();
        rig.build();
        state.PauseTiming();
        rig.tearDown();
        state.ResumeTiming();
    }
}

void BM_PuzzleBoard47(benchmark::State& state, EnumPiciesShapeType shape, EnumGameplayingFormat format) {
    BoardRig rig(shape, format);

    // One board with the heap counted: nodes come from the scene's pool (reserved already), so
    // they add by their size.
    rig.prepare();
    const std::size_t nodesBefore = rig.scene().liveNodeCount();
    gHeapBytes = gHeapBlocks = 0;
    const long long pooledBefore = smallpool::bytesInUse();
    gCountHeap = true;
    rig.build();
    gCountHeap = false;
    const double pooled = static_cast<double>(smallpool::bytesInUse() - pooledBefore);
    const double nodes = static_cast<double>(rig.scene().liveNodeCount() - nodesBefore);
    const double bytes = static_cast<double>(gHeapBytes) + pooled + nodes * static_cast<double>(sizeof(SceneNode));
    const double blocks = static_cast<double>(gHeapBlocks);
    rig.tearDown();

    timeBoards(state, rig);
    state.counters["nodesPerPiece"] = nodes / kPieces;
    state.counters["bytesPerPiece"] = bytes / kPieces;
    state.counters["blocksPerPiece"] = blocks / kPieces;
    state.counters["pooledBytesPerPiece"] = pooled / kPieces;
}

// The floor under the board: cloning the piece template 4418 times and nothing else.
void BM_PuzzlePieceClones47(benchmark::State& state) {
    BoardRig rig(EnumPiciesShapeType::Jigsaw, EnumGameplayingFormat::Normal);
    for (auto _ : state) {
        state.PauseTiming();
        PuzzlePC& puzzle = rig.prepare();
        state.ResumeTiming();
        for (int i = 0; i < kPieces; ++i) rig.scene().instantiate(puzzle.samplePicies->node(), puzzle.parentPicieGame);
        state.PauseTiming();
        rig.tearDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PuzzlePieceClones47)->Unit(benchmark::kMillisecond);

// The same jigsaw board at other sizes, per piece: a small board stays in the processor's caches,
// so the rise towards 47 x 47 is the cost of memory traffic rather than of work per piece.
void BM_PuzzleBoardBySide(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    BoardRig rig(EnumPiciesShapeType::Jigsaw, EnumGameplayingFormat::Normal, side);
    timeBoards(state, rig);
    state.counters["timePerPiece"] =
        benchmark::Counter(static_cast<double>(piecesOf(side)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PuzzleBoardBySide)->Arg(8)->Arg(28)->Arg(47)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_PuzzleBoard47, jigsaw_normal, EnumPiciesShapeType::Jigsaw, EnumGameplayingFormat::Normal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PuzzleBoard47, jigsaw_double, EnumPiciesShapeType::Jigsaw, EnumGameplayingFormat::Double)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PuzzleBoard47, diamond_normal, EnumPiciesShapeType::Diamond, EnumGameplayingFormat::Normal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PuzzleBoard47, diamond_double, EnumPiciesShapeType::Diamond, EnumGameplayingFormat::Double)
    ->Unit(benchmark::kMillisecond);

}  // namespace
