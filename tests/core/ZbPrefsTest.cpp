/*
 * Runs the start of the game against an in-memory store and checks the saved record that results.
 * A test puts a controller and a ZbPrefs on a new scene node, calls firstSetting(), then compares
 * gameJson with the text under "gameStr". Store, log and random generator belong to the fixture,
 * so launches within one test build on each other while each test begins with new ones. The cases
 * go from a first install through same, newer and older builds to records that are unreadable,
 * incomplete or out of range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryPrefsStore.h"

using pel::GameJson;

namespace {

// The twin generator in the first-install text test starts from this same seed, which is how it
// foretells the ids.
constexpr std::uint64_t kSeed = 20240611;
constexpr std::int64_t kNow = 1700000000;
// The hand-written records below spell this number out as "version":7, so changing it here alone
// would turn them into records of another build.
constexpr int kBuild = 7;

// The first-install text, written out by hand so that a change of key, order or quoting shows.
std::string firstInstallText(int version, const std::string& id, int launches) {
    const std::string v = std::to_string(version);
    return "{\"version\":" + v + ",\"firstVersion\":" + v + ",\"userLocalID\":\"" + id +
           "\",\"isOpeningGameCount\":" + std::to_string(launches) +
           ",\"gamePlayingCount\":0,\"goldChain\":0,\"gemCount\":0,\"isSound\":true,\"isMusic\":true,"
           "\"isVibration\":true,\"level\":0,\"bestScore\":0,\"settingNumber\":125,"
           "\"reklamOyunSonuCikmaYuzdesi\":0,\"reklamKacSaniyedeBirCiksin\":300,\"isPublishertatics\":true}";
}

}  // namespace

// The fixture carries the class's name. Each launch() is one start of the game: a new controller
// node over the same store, as after a restart of the app.
class ZbPrefs : public ::testing::Test {
protected:
    // Leaves firstSetting() to the caller, so a test can keep the component and edit its gameJson.
    // Version and keep flag are set on the controller first, because firstSetting() acts on both.
    pel::ZbPrefs& makePrefs(int version, bool keepStore = true) {
        pel::SceneNode& node = scene_.createNode("Main");
        auto& control = node.addComponent<pel::MainControl>();
        control.version = version;
        control.isPrefs_NotDelete = keepStore;
        auto& prefs = node.addComponent<pel::ZbPrefs>(store_, log_, random_);
        prefs.setEpochSeconds([] { return kNow; });
        return prefs;
    }
    // Returns a copy of the record, which a test may edit or compare with later launches without
    // touching the component.
    GameJson launch(int version, bool keepStore = true) {
        pel::ZbPrefs& prefs = makePrefs(version, keepStore);
        prefs.firstSetting();
        return prefs.gameJson;
    }
    // Parses the stored text anew, so a change that was made in memory but not written shows up. A
    // failed parse is reported with the text, and the test goes on.
    GameJson stored() const {
        GameJson g;
        EXPECT_TRUE(pel::fromJson(store_.getText("gameStr"), g).ok) << store_.getText("gameStr");
        return g;
    }
    // Level and text must match on one and the same line; the part may stand anywhere in it.
    bool logged(pel::LogLevel level, const std::string& part) const {
        for (const auto& line : log_.lines())
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order, so scene_ stays last: its components go before the
    // store, log and generator they were given.
    pel::MemoryPrefsStore store_;
    pel::Log log_;
    pel::Random random_{kSeed};
    pel::Scene scene_;
};

TEST_F(ZbPrefs, FirstLaunchWritesTheFirstInstallRecordAndCountsTheLaunch) {
    EXPECT_FALSE(store_.hasKey("isMyPrefs"));
    const GameJson g = launch(kBuild);

    EXPECT_EQ(store_.getInt("isMyPrefs"), 1);
    EXPECT_EQ(g.isOpeningGameCount, 1);
    EXPECT_EQ(g.version, kBuild);
    EXPECT_EQ(g.firstVersion, kBuild);
    EXPECT_EQ(g.settingNumber, 125);
    // rfind with position 0 matches only at the start. The ten digits of kNow leave six of the
    // sixteen characters for the random part.
    EXPECT_EQ(g.userLocalID.rfind("1700000000", 0), 0u) << g.userLocalID;
    EXPECT_EQ(g.userLocalID.size(), 16u);
    EXPECT_EQ(stored(), g);
    for (const auto& line : log_.lines()) EXPECT_EQ(line.level, pel::LogLevel::Info) << line.text;
}

TEST_F(ZbPrefs, FirstInstallTextIsTheSixteenKeysInOrderWithOnlyTheIdQuoted) {
    // Draws ids in the order the fixture's generator will: the first for the install, the second
    // for the direct call of allGameJsonFirst(). The launch in between finds a good record and
    // draws none.
    pel::Random twin(kSeed);
    const std::string firstId = pel::ZbFunc::newUserLocalID(twin, kNow);
    const std::string secondId = pel::ZbFunc::newUserLocalID(twin, kNow);

    launch(kBuild);
    EXPECT_EQ(store_.getText("gameStr"), firstInstallText(kBuild, firstId, 1));

    pel::ZbPrefs& prefs = makePrefs(kBuild);
    prefs.firstSetting();
    // The count is 0 here and 1 in the stored text above, because firstSetting() counts the launch
    // after the record is built.
    EXPECT_EQ(pel::toJson(prefs.allGameJsonFirst()), firstInstallText(kBuild, secondId, 0));
}

TEST_F(ZbPrefs, SecondLaunchOfTheSameBuildOnlyCountsIt) {
    const GameJson first = launch(kBuild);
    GameJson second = launch(kBuild);

    EXPECT_EQ(second.isOpeningGameCount, 2);
    // Levelling the one field that may differ lets a single comparison cover all the others.
    second.isOpeningGameCount = first.isOpeningGameCount;
    EXPECT_EQ(second, first);
    EXPECT_EQ(stored().isOpeningGameCount, 2);
}

// From build 7 to 8 only firstVersion, the id and the launch count carry over, the count going
// from 1 to 2. Progress and settings return to their first-install values.
TEST_F(ZbPrefs, NewerBuildKeepsIdentityAndLaunchCountAndStartsProgressAgain) {
    pel::ZbPrefs& old = makePrefs(kBuild);
    old.firstSetting();
    // Each value differs from its first-install one, so a field that was not reset would show.
    old.gameJson.goldChain = 500;
    old.gameJson.gemCount = 7;
    old.gameJson.level = 12;
    old.gameJson.isSound = false;
    old.gameJson.settingNumber = 140;
    old.gameJson.reklamKacSaniyedeBirCiksin = 60;
    old.gameJson.isPublishertatics = false;
    old.setGameJson();
    store_.setText("lastPuzzle", "{\"level\":12}");
    const GameJson before = stored();
    // Proves the edits reached the store; otherwise the zeros expected below would show nothing.
    ASSERT_EQ(before.goldChain, 500);

    const GameJson g = launch(kBuild + 1);

    EXPECT_EQ(g.version, kBuild + 1);
    EXPECT_EQ(g.firstVersion, kBuild);
    EXPECT_EQ(g.userLocalID, before.userLocalID);
    EXPECT_EQ(g.isOpeningGameCount, 2);
    EXPECT_EQ(g.goldChain, 0);
    EXPECT_EQ(g.gemCount, 0);
    EXPECT_EQ(g.level, 0);
    EXPECT_TRUE(g.isSound);
    EXPECT_EQ(g.settingNumber, 125);
    EXPECT_EQ(g.reklamKacSaniyedeBirCiksin, 300);
    EXPECT_TRUE(g.isPublishertatics);
    EXPECT_FALSE(store_.hasKey("lastPuzzle"));
    EXPECT_EQ(store_.getInt("isMyPrefs"), 1);
    EXPECT_EQ(stored(), g);
    // The upgrade keeps the old texts aside and says where.
    EXPECT_EQ(store_.getText("lastPuzzle.before-upgrade-1"), "{\"level\":12}");
    // The copy equals the record before the launch, with its count still 1, so it was taken before
    // anything changed.
    GameJson kept;
    ASSERT_TRUE(pel::fromJson(store_.getText("gameStr.before-upgrade-1"), kept).ok);
    EXPECT_EQ(kept, before);
    EXPECT_TRUE(logged(pel::LogLevel::Warn, "kept in the store as \"gameStr.before-upgrade-1\""));
}

TEST_F(ZbPrefs, OlderBuildOverANewerRecordChangesOnlyTheLaunchCount) {
    pel::ZbPrefs& newer = makePrefs(kBuild + 1);
    newer.firstSetting();
    newer.gameJson.goldChain = 500;
    newer.gameJson.gemCount = 7;
    newer.gameJson.level = 12;
    newer.setGameJson();
    store_.setText("lastPuzzle", "{\"level\":12}");
    GameJson before = stored();

    const GameJson g = launch(kBuild);

    // Build 7 meets a record of build 8: with the expected count raised from 1 to 2, the whole
    // record must match, version 8 included.
    ++before.isOpeningGameCount;
    EXPECT_EQ(g, before);
    EXPECT_EQ(g.version, kBuild + 1);
    EXPECT_TRUE(store_.hasKey("lastPuzzle"));
}

TEST_F(ZbPrefs, WithoutPrefsNotDeleteEveryLaunchStartsFromAnEmptyStore) {
    pel::ZbPrefs& prefs = makePrefs(kBuild);
    prefs.firstSetting();
    prefs.gameJson.gemCount = 7;
    prefs.setGameJson();
    store_.setText("lastPuzzle", "{}");
    // A key that has nothing to do with the record shows that the whole store is emptied.
    store_.setInt("otherKey", 3);
    const std::string oldId = prefs.gameJson.userLocalID;

    const GameJson g = launch(kBuild, /*keepStore=*/false);

    EXPECT_FALSE(store_.hasKey("otherKey"));
    EXPECT_FALSE(store_.hasKey("lastPuzzle"));
    EXPECT_EQ(g.isOpeningGameCount, 1);
    EXPECT_EQ(g.gemCount, 0);
    // Both ids begin with the same kNow digits, so the difference must come from the generator,
    // which has moved on since the first.
    EXPECT_NE(g.userLocalID, oldId);
    EXPECT_EQ(store_.getInt("isMyPrefs"), 1);
}

TEST_F(ZbPrefs, AnUnreadableRecordStartsAFreshOneAndSaysSo) {
    struct Case {
        const char* name;
        void (*prepare)(pel::MemoryPrefsStore&);
        bool kept;  // there was a "gameStr" to keep
    };
    // The case beyond 32 bits is 2^32 + 7: cut to 32 bits it would read as 7, the current build,
    // and pass for a good record.
    const Case cases[] = {
        {"garbage text", [](pel::MemoryPrefsStore& s) { s.setText("gameStr", "{\"version\":7,\"goldCh"); }, true},
        {"not an object", [](pel::MemoryPrefsStore& s) { s.setText("gameStr", "[1,2,3]"); }, true},
        {"flag without record", [](pel::MemoryPrefsStore&) {}, false},
        {"record stored as a number", [](pel::MemoryPrefsStore& s) { s.setInt("gameStr", 5); }, true},
        // No build writes these: read literally they passed for an older build, whose upgrade
        // started the progress again without a word.
        {"version a text",
         [](pel::MemoryPrefsStore& s) { s.setText("gameStr", "{\"version\":\"str\",\"gemCount\":45}"); }, true},
        {"version -1", [](pel::MemoryPrefsStore& s) { s.setText("gameStr", "{\"version\":-1,\"gemCount\":45}"); },
         true},
        {"version 0", [](pel::MemoryPrefsStore& s) { s.setText("gameStr", "{\"version\":0,\"gemCount\":45}"); }, true},
        {"version beyond 32 bits",
         [](pel::MemoryPrefsStore& s) { s.setText("gameStr", "{\"version\":4294967303,\"gemCount\":45}"); }, true},
        {"no version", [](pel::MemoryPrefsStore& s) { s.setText("gameStr", "{\"gemCount\":45}"); }, true},
        {"invalid UTF-8 byte",
         [](pel::MemoryPrefsStore& s) {
             // The byte 0xFF never occurs in valid UTF-8. The escape ends at the backslash; a hex
             // digit placed right after it would become part of it.
             s.setText("gameStr", "{\"version\":7,\"userLocalID\":\"17\xFF\",\"gemCount\":45}");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects its copies under number 1, so those of the case before must be gone.
        store_.deleteAll();
        log_.takeNew();
        store_.setInt("isMyPrefs", 1);
        store_.setText("lastPuzzle", "{\"level\":12}");
        c.prepare(store_);
        // A second store prepared the same way holds the original entry, for comparison after the
        // launch has replaced the first.
        pel::MemoryPrefsStore before;
        c.prepare(before);

        const GameJson g = launch(kBuild);

        EXPECT_EQ(g.version, kBuild);
        EXPECT_EQ(g.firstVersion, kBuild);
        EXPECT_EQ(g.settingNumber, 125);
        EXPECT_EQ(g.gemCount, 0);
        EXPECT_EQ(g.isOpeningGameCount, 1);
        EXPECT_FALSE(g.userLocalID.empty());
        EXPECT_EQ(stored(), g);
        EXPECT_FALSE(store_.hasKey("lastPuzzle"));
        EXPECT_TRUE(logged(pel::LogLevel::Warn, "unreadable"));
        // Nothing unreadable is overwritten: both texts stay in the store, and the warning says where.
        EXPECT_EQ(store_.getText("lastPuzzle.unreadable-1"), "{\"level\":12}");
        EXPECT_TRUE(logged(pel::LogLevel::Warn, "kept in the store as \"lastPuzzle.unreadable-1\""));
        EXPECT_EQ(store_.hasKey("gameStr.unreadable-1"), c.kept);
        if (c.kept) {
            // Text and number getters are both compared, because one case stores the record as the
            // number 5.
            EXPECT_EQ(store_.getText("gameStr.unreadable-1", "int"), before.getText("gameStr", "int"));
            EXPECT_EQ(store_.getInt("gameStr.unreadable-1", -1), before.getInt("gameStr", -1));
            EXPECT_TRUE(logged(pel::LogLevel::Warn, "kept in the store as \"gameStr.unreadable-1\""));
        }
    }
}

TEST_F(ZbPrefs, EachUnreadableRecordIsKeptUnderANumberOfItsOwn) {
    for (const char* text : {"first{", "second{", "third{"}) {
        // Each round overwrites the good record left by the launch before. In the first round
        // "isMyPrefs" is not set yet, and the text is kept all the same.
        store_.setText("gameStr", text);
        launch(kBuild);
    }
    EXPECT_EQ(store_.getText("gameStr.unreadable-1"), "first{");
    EXPECT_EQ(store_.getText("gameStr.unreadable-2"), "second{");
    EXPECT_EQ(store_.getText("gameStr.unreadable-3"), "third{");
    EXPECT_FALSE(store_.hasKey("gameStr.unreadable-4"));
    EXPECT_EQ(launch(kBuild).isOpeningGameCount, 2);  // the fresh record of the last launch reads
}

TEST_F(ZbPrefs, AReadableRecordWithoutItsFlagIsKept) {
    GameJson g = launch(kBuild);
    g.gemCount = 45;
    g.level = 3;
    store_.setText("gameStr", pel::toJson(g));
    // With the flag gone, the readable record alone must be enough to stop a new install.
    store_.deleteKey("isMyPrefs");
    log_.takeNew();

    const GameJson again = launch(kBuild);

    EXPECT_EQ(again.userLocalID, g.userLocalID);
    EXPECT_EQ(again.gemCount, 45);
    EXPECT_EQ(again.level, 3);
    EXPECT_EQ(again.isOpeningGameCount, 2);
    EXPECT_EQ(store_.getInt("isMyPrefs"), 1);
    EXPECT_TRUE(logged(pel::LogLevel::Warn, "\"isMyPrefs\" was missing"));
    EXPECT_FALSE(store_.hasKey("gameStr.unreadable-1"));
}

// Missing keys become zero or false, not the first-install values: settingNumber is 0 rather than
// 125. Unknown keys are ignored. The version must be present, since a record without it counts as
// unreadable.
TEST_F(ZbPrefs, AStoredRecordMissingKeysReadsThemAsZero) {
    store_.setInt("isMyPrefs", 1);
    store_.setText("gameStr", "{\"version\":7,\"gemCount\":3,\"userLocalID\":\"42\",\"droppedField\":1}");

    const GameJson g = launch(kBuild);

    EXPECT_EQ(g.version, kBuild);
    EXPECT_EQ(g.gemCount, 3);
    EXPECT_EQ(g.userLocalID, "42");
    EXPECT_EQ(g.firstVersion, 0);
    EXPECT_EQ(g.isOpeningGameCount, 1);
    EXPECT_FALSE(g.isSound);
    EXPECT_EQ(g.settingNumber, 0);
    EXPECT_EQ(g.reklamKacSaniyedeBirCiksin, 0);
    EXPECT_FALSE(g.isPublishertatics);
    EXPECT_FALSE(logged(pel::LogLevel::Warn, "unreadable"));
}

TEST_F(ZbPrefs, WithoutAControllerOnItsNodeItKeepsTheStoreAndUsesTheBuiltInVersion) {
    // Uses the built-in version so that the start without a controller, which falls back to it, is
    // a second launch of the same build and not an upgrade.
    const GameJson first = launch(PELMORA_BUILD_VERSION, /*keepStore=*/true);

    pel::SceneNode& bare = scene_.createNode("NoController");
    // No clock is set here: the stored record is kept, so no new id is needed.
    auto& prefs = bare.addComponent<pel::ZbPrefs>(store_, log_, random_);
    prefs.firstSetting();

    EXPECT_EQ(prefs.mainControl, nullptr);
    EXPECT_TRUE(logged(pel::LogLevel::Error, "MainControl"));
    EXPECT_EQ(prefs.gameJson.userLocalID, first.userLocalID);
    EXPECT_EQ(prefs.gameJson.version, PELMORA_BUILD_VERSION);
    EXPECT_EQ(prefs.gameJson.isOpeningGameCount, 2);
}

TEST_F(ZbPrefs, ANegativeLevelReadsAsZeroAndTheRecordIsWrittenBack) {
    GameJson g = launch(kBuild);
    g.level = -5;
    g.gemCount = 9;
    store_.setText("gameStr", pel::toJson(g));

    const GameJson mended = launch(kBuild);

    EXPECT_EQ(mended.level, 0);
    EXPECT_EQ(mended.gemCount, 9);  // the rest of the progress stays
    EXPECT_EQ(stored(), mended);
    EXPECT_TRUE(logged(pel::LogLevel::Warn, "level -5 is negative"));
    // Marks the end of the log, so only lines of the next launch are searched. The record was
    // written back with level 0, and the warning must not come again.
    const std::size_t lines = log_.lines().size();
    launch(kBuild);
    for (std::size_t i = lines; i < log_.lines().size(); ++i)
        EXPECT_EQ(log_.lines()[i].text.find("negative"), std::string::npos) << log_.lines()[i].text;
}

// Adding one to the largest int would overflow, which is undefined for signed numbers, so the
// count has to stay where it is.
TEST_F(ZbPrefs, LaunchCountStopsAtItsLargestValue) {
    GameJson g = launch(kBuild);
    g.isOpeningGameCount = std::numeric_limits<int>::max();
    store_.setText("gameStr", pel::toJson(g));
    EXPECT_EQ(launch(kBuild).isOpeningGameCount, std::numeric_limits<int>::max());
    EXPECT_EQ(stored().isOpeningGameCount, std::numeric_limits<int>::max());
}
