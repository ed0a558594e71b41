/*
 * Checks which effects and music the game asks the audio device for, and that the switches silence
 * them. Effects are read from the device's list of played sounds: a test notes its length, acts,
 * then looks at what was added. Music is a single current clip, compared after changes of screen,
 * switch and pause. The tests reach the sound service directly, through level control and through
 * named button clicks, and the last one plants a saved record before the game starts.
 */
#include "GameFixture.h"
#include "factory/LevelPC.h"
#include "puzzle/PuzzlePC.h"
#include "platform/audio/AudioDevice.h"
#include "services/ZbSound.h"
#include "core/GameJson.h"
#include "platform/store/RecordJson.h"

namespace pel::test {
namespace {

constexpr const char* kUpgrade = "PanelGame.buttonPropertis_ClickedIndex";

class ZbSoundTest : public GameFixture {
protected:
    // Takes a length noted earlier with playedCount() and returns the later entries as
    // clip@source, such as "sounds/gold_no@GameSound2". The length is valid only for the session
    // it was read from.
    std::vector<std::string> playedSince(std::size_t from) {
        std::vector<std::string> out;
        const auto& played = engine().audio().played();
        for (std::size_t i = from; i < played.size(); ++i) out.push_back(played[i].clip + "@" + played[i].source);
        return out;
    }
    std::size_t playedCount() { return engine().audio().played().size(); }
};

TEST_F(ZbSoundTest, EachTypePlaysItsClipOnItsSource) {
    startGame();
    struct Case {
        SoundType type;
        const char* heard;  // empty: nothing
    };
    // Two rows need care: BallBomb is the one effect here on GameSound, and 42 lies outside the
    // listed types and must be ignored like None.
    const Case cases[] = {
        {SoundType::None, ""},
        {SoundType::Buttonclick, "sounds/button_click@GameSound2"},
        {SoundType::GoldInscrease, "sounds/gold_add@GameSound2"},
        {SoundType::GoldNo, "sounds/gold_no@GameSound2"},
        {SoundType::BallStart, ""},
        {SoundType::BallPassed, "sounds/ball_passed@GameSound2"},
        {SoundType::BallDestroy, "sounds/ball_destroy@GameSound2"},
        {SoundType::BallBomb, "sounds/ball_bomb@GameSound"},
        {SoundType::Fireworks, "sounds/fireworks@GameSound2"},
        {static_cast<SoundType>(42), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        // Noted anew for each type, so an effect that plays twice or late shows up as a mismatch.
        const std::size_t before = playedCount();
        mc().zbSound->play(c.type);
        const std::vector<std::string> heard = playedSince(before);
        if (*c.heard == '\0') {
            EXPECT_TRUE(heard.empty());
        } else {
            EXPECT_EQ(heard, std::vector<std::string>{c.heard});
        }
    }
}

TEST_F(ZbSoundTest, GameMomentsAskForTheirEffectsAndAMutedGameAsksForNone) {
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(testing::Message() << "muted " << muted);
        // The second pass needs a new session, because the first has already used up the free
        // worker and ended its level.
        makeSession();
        startGame();
        // Changed after the start, so the switch has to work on a running game.
        gameJson().isSound = !muted;
        const std::size_t start = playedCount();
        // The first worker is free: a purchase. The next costs 25 gold, which the level lacks.
        gameJson().goldChain = 0;
        ASSERT_TRUE(session().click(kUpgrade, 0));
        EXPECT_EQ(playedSince(start).size(), muted ? 0u : 1u);
        // The click itself succeeds although the gold is lacking; the refusal is heard as gold_no.
        ASSERT_TRUE(session().click(kUpgrade, 0));
        // Pieces reach the frame and pay gold; the level ends in fireworks.
        ASSERT_TRUE(runUntil([&] { return lc().currentPuzzle->completedPiciesCount > 0; }, 60 * 60));
        lc().endGame(0);
        const std::vector<std::string> heard = playedSince(start);
        if (muted) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        // Click, refusal, gold and fireworks make four. More pieces may arrive before the end and
        // add sounds, so the count is a minimum and the fireworks are looked for at the back.
        ASSERT_GE(heard.size(), 4u);
        EXPECT_EQ(heard[0], "sounds/button_click@GameSound2");
        EXPECT_EQ(heard[1], "sounds/gold_no@GameSound2");
        EXPECT_EQ(heard[2], "sounds/gold_add@GameSound2");
        EXPECT_EQ(heard.back(), "sounds/fireworks@GameSound2");
    }
}

TEST_F(ZbSoundTest, TheServiceSwitchSilencesEffectsToo) {
    startGame();
    // Uses the service's own switch, where the previous test changes the saved record's field.
    mc().zbSound->setSound(false);
    const std::size_t before = playedCount();
    mc().zbSound->play(SoundType::Fireworks);
    EXPECT_EQ(playedCount(), before);
}

// Music follows the screen: the game's loop in play, the waiting loop from the level end until
// the next level plays. The switch stops and restarts it at once and is saved; a pause holds it.
TEST_F(ZbSoundTest, MusicLoopsForTheScreenFollowsTheSwitchAndPausesWithTheGame) {
    startGame();
    const AudioDevice& audio = engine().audio();
    // Asks the device again at each call, so it gives the music of that moment.
    const auto music = [&] { return audio.music().clip + "@" + audio.music().source; };
    EXPECT_EQ(music(), "sounds/background2@BackgroundSound2");
    lc().endGame(0);
    EXPECT_EQ(music(), "sounds/background1@BackgroundSound");
    lc().nextGame(0);
    EXPECT_EQ(music(), "sounds/background2@BackgroundSound2");

    mc().zbSound->setMusic(false);
    // An empty clip name is how the device shows that no music plays.
    EXPECT_EQ(audio.music().clip, "");
    EXPECT_FALSE(gameJson().isMusic);
    EXPECT_NE(prefs().getText("gameStr").find("\"isMusic\":false"), std::string::npos);
    lc().endGame(0);  // the screen changes, the switch holds
    EXPECT_EQ(audio.music().clip, "");
    // The level ended while the music was off, so switching it on must start the waiting loop, not
    // the one that was stopped.
    mc().zbSound->setMusic(true);
    EXPECT_EQ(music(), "sounds/background1@BackgroundSound");

    // A pause holds the clip without clearing it, so the same music is there after resume().
    engine().loop().pause();
    EXPECT_TRUE(audio.paused());
    engine().loop().resume();
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(music(), "sounds/background1@BackgroundSound");
}

// The settings panel's music switch (its second row) as a player taps it.
TEST_F(ZbSoundTest, TheSettingsPanelsMusicSwitchStopsAndStartsTheMusic) {
    startGame();
    ASSERT_TRUE(session().click("PanelSettings.open", 0));
    // The same index turns the music off and, clicked again, on.
    ASSERT_TRUE(session().click("PanelSettings.buttonClickedIndex", 2));
    EXPECT_EQ(engine().audio().music().clip, "");
    ASSERT_TRUE(session().click("PanelSettings.buttonClickedIndex", 2));
    EXPECT_EQ(engine().audio().music().clip, "sounds/background2");
}

TEST_F(ZbSoundTest, APlayerWhoTurnedMusicOffHearsNoneAtTheNextLaunch) {
    // The session is made first because its store must hold the changed record before startGame()
    // loads it.
    makeSession();
    storeSettingsRecord(prefs(), 0);
    GameJson record;
    ASSERT_TRUE(fromJson(prefs().getText("gameStr"), record).ok);
    record.isMusic = false;
    prefs().setText("gameStr", toJson(record));
    startGame();
    EXPECT_FALSE(mc().zbSound->isMusic);
    EXPECT_EQ(engine().audio().music().clip, "");
    // A second of play shows that no later frame starts the music after all.
    stepSeconds(1.f);
    EXPECT_EQ(engine().audio().music().clip, "");
}

}  // namespace
}  // namespace pel::test
