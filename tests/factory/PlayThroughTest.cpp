/*
 * Lets a bot play four levels in a row in one session and checks how pieces get booked along the
 * way. Each level is first compared with a table; then a frame callback watches the pieces and
 * counts violations while playUntil alternates session steps with the bot's moves. Once the level
 * number moves on, the callback is removed, the counters are compared and the bot plays into the
 * next level. Session and bot live through the whole run, so a level starts from the state the one
 * before left.
 */
#include "GameFixture.h"
#include "app/Autoplay.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel::test {
namespace {

class PlayThrough : public GameFixture {
protected:
    // Plays with the bot until the level number moves past `level`; false if it never does.
    bool playUntil(Autoplay& bot, const std::function<bool()>& done, int maxFrames, float dt = 1.f / 30.f) {
        // The condition is asked before each step, so one that already holds costs no frame. At
        // the default dt, 30 frames are one second of game time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            session().step(dt);
            bot.afterFrame();
        }
        // The last step may be the one that fulfils the condition, so it is asked once more.
        return done();
    }
};

TEST_F(PlayThrough, TheBotFinishesTheRoomDiamondJigsawAndDoubleLevelsInOneRun) {
    GameOptions o = options();
    o.developerMode = false;
    makeSession(o);
    startGame();
    Autoplay bot(session());
    struct Expect {
        const char* picture;
        EnumGameplayingFormat format;
        EnumPiciesShapeType shape;
    };
    const Expect levels[] = {{"cadi", EnumGameplayingFormat::Normal, EnumPiciesShapeType::Jigsaw},
                             {"kirmizi_cicek", EnumGameplayingFormat::Normal, EnumPiciesShapeType::Diamond},
                             {"wed3", EnumGameplayingFormat::Normal, EnumPiciesShapeType::Jigsaw},
                             {"pa_space", EnumGameplayingFormat::Double, EnumPiciesShapeType::Jigsaw}};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Expect& e = levels[level];
        ASSERT_EQ(lc().currentJsonLevelPuzzle.puzzleName, e.picture);
        EXPECT_EQ(lc().currentLevel->gameplayingFormat, e.format);
        EXPECT_EQ(lc().currentLevel->piciesShapeType, e.shape);
        PuzzlePC& puzzle = *lc().currentPuzzle;
        const int total = static_cast<int>(puzzle.piciesGameList.size());
        // Watch the bookings: each piece reaches its own slot exactly once.
        std::vector<int> booked(static_cast<std::size_t>(total), 0);
        // Status in the frame before. A booking is the change from unplaced to placed, so a piece
        // placed, taken back and placed again would count twice.
        std::vector<char> wasPlaced(static_cast<std::size_t>(total), 0);
        int offSlot = 0;
        // The renderer may show a shape as its flat card only while it lies still; placed pieces
        // always lie flat.
        int flatWhileMoving = 0, placedNotFlat = 0;
        std::vector<Vec3> lastAt;
        // Filled in list order but read by p->index, so the two have to agree.
        for (const PiciePC* p : puzzle.piciesGameList) lastAt.push_back(p->node().position());
        double lastBooking = 0;
        const CallbackId watch = engine().loop().addFrameCallback(100, nullptr, [&](float) {
            int placed = 0;
            for (const PiciePC* p : puzzle.piciesGameList) {
                const bool isPlaced = p->piciesStatusType == EnumPiciesStatusType::PiciesEnd;
                placed += isPlaced;
                const auto k = static_cast<std::size_t>(p->index);
                if (isPlaced && !wasPlaced[k]) {
                    ++booked[k];
                    const SceneNode& slot = puzzle.piciesGroundList[k]->node();
                    // A placed piece rests slightly above its slot, so the positions are not
                    // expected to match exactly.
                    if (glm::length(p->node().position() - slot.position()) > 0.2f) ++offSlot;
                }
                wasPlaced[k] = isPlaced;
                const bool flat = p->puzzleMesh && p->puzzleMesh->lyingFlat;
                const Vec3 at = p->node().position();
                flatWhileMoving += flat && glm::length(at - lastAt[k]) > 1e-5f;
                placedNotFlat += isPlaced && !flat;
                lastAt[k] = at;
            }
            // The test for 0 makes this a latch: the first frame with all pieces placed sets the
            // time and later frames leave it.
            if (placed > 0 && placed == puzzle.completedPiciesCount && lastBooking == 0 && placed == total)
                lastBooking = engine().loop().time();
        });
        double endedAt = 0;
        ASSERT_TRUE(playUntil(
            bot, [&] { return gameJson().level > level; }, 30 * 4000))
            << "stuck at " << puzzle.completedPiciesCount << "/" << total;
        endedAt = engine().loop().time();
        // The callback refers to this iteration's locals, so it has to go before the next level
        // declares new ones.
        engine().loop().removeCallback(watch);
        EXPECT_EQ(booked, std::vector<int>(static_cast<std::size_t>(total), 1));
        EXPECT_EQ(offSlot, 0) << "pieces booked away from their own slot";
        EXPECT_EQ(flatWhileMoving, 0);
        EXPECT_EQ(placedNotFlat, 0);
        EXPECT_EQ(puzzle.completedPiciesCount, total);
        EXPECT_TRUE(puzzle.piciesGameRandomList.empty());
        // The end sequence: endGame(0) 2.1 s after the last booking.
        EXPECT_NEAR(endedAt - lastBooking, 2.1, 0.1);
        // On to the next level as the next button would.
        ASSERT_TRUE(playUntil(
            bot, [&] { return lc().isPlay; }, 30 * 20));
    }
    EXPECT_GT(bot.purchases(), 10);
}

}  // namespace
}  // namespace pel::test
