// The store under failing writes, fsyncs and allocations, and power cuts, for N = 1, 2, ... through
// a whole session: start, a level finished, upgrades bought, quit. After each, a relaunch must find
// the progress of the last commit that succeeded or of one attempted after it (after a power cut:
// of any commit from the last one a sync made durable on), a sound file, and nothing moved aside.
//
// The suite runs a sample of the N; PELMORA_FAULT_LONG=1 runs every N (and every power cut with
// several random disks), printing the counts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "platform/input/Key.h"
#include "backend/store/SqlitePrefsStore.h"
#include "platform/engine/Engine.h"
#include "backend/store/FaultVfs.h"
#include "TempDir.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;
using State = std::vector<std::string>;

State stateOf(const PrefsStore& store) {
    State s;
    for (const PrefsStore::Entry& e : store.entries())
        s.push_back(e.key + (e.isInt ? "=i:" + std::to_string(e.intValue) : "=t:" + e.textValue));
    return s;
}

GameOptions optionsFor(const fs::path& prefs) {
    GameOptions o;
    o.prefsPath = prefs;
    o.seed = 5;
    o.developerMode = true;
    o.logSink = [](const LogLine&) {};
    return o;
}

struct Snapshot {
    State state;
    bool committed = false;  // nothing pending and the store saves
    std::int64_t syncs = 0;
};

// The session: start-up, a level played to its end with the developer key that sends a hundred
// pieces a frame while the bot buys upgrades and moves on, then quit. A snapshot after every
// frame (whose end commits) and after the quit; the bot acts after the snapshot, so its purchases
// go out with the next frame's commit.
std::vector<Snapshot> playSession(const fs::path& prefs, const FaultVfs* vfs) {
    std::vector<Snapshot> shots;
    GameSession session(optionsFor(prefs));
    const PrefsStore& store = session.engine().prefs();
    const auto snapshot = [&] {
        shots.push_back({stateOf(store),
                         !store.hasPendingWrites() && store.status().durability == PrefsStore::Durability::Saved,
                         vfs ? vfs->syncs() : 0});
        return !(vfs && vfs->powerCut());  // once the power is off nothing more runs
    };
    Autoplay bot(session);
    session.startScene();
    for (int i = 0; i < 12; ++i) {
        session.step(0.05f);
        if (!snapshot()) return shots;
    }
    session.engine().input().pressKey(Key::Digit6);
    for (int i = 0; i < 40; ++i) {
        session.step(0.25f);
        if (!snapshot()) return shots;
        bot.afterFrame();
    }
    session.quit();
    snapshot();
    return shots;
}

void copyStore(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

const char* kindName(FaultVfs::Kind kind) {
    switch (kind) {
    case FaultVfs::Kind::Write: return "write";
    case FaultVfs::Kind::Sync: return "fsync";
    case FaultVfs::Kind::Malloc: return "allocation";
    case FaultVfs::Kind::PowerCut: return "power cut after change";
    }
    return "?";
}

bool longRun() {
    const char* v = std::getenv("PELMORA_FAULT_LONG");
    return v && std::string(v) == "1";
}

class StoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The progress of an earlier session, which every faulty session starts from.
        base_ = tmp_ / "base.db";
        playSession(base_, nullptr);
        SqlitePrefsStore store(base_);
        baseState_ = stateOf(store);
        ASSERT_FALSE(baseState_.empty());
    }

    // The N to try out of `total` operations: every one in the long run, else the first few and
    // an even spread up to the last.
    static std::vector<std::int64_t> sample(std::int64_t total) {
        std::vector<std::int64_t> ns;
        if (longRun()) {
            for (std::int64_t n = 1; n <= total; ++n) ns.push_back(n);
            return ns;
        }
        for (std::int64_t n = 1; n <= std::min<std::int64_t>(total, 3); ++n) ns.push_back(n);
        for (int k = 1; k <= 4; ++k)
            if (const std::int64_t n = total * k / 4; n > ns.back()) ns.push_back(n);
        return ns;
    }

    std::int64_t countOps(FaultVfs& vfs, FaultVfs::Kind kind) {
        const fs::path prefs = tmp_ / "count.db";
        copyStore(base_, prefs);
        vfs.arm(kind, INT64_MAX, false);
        playSession(prefs, &vfs);
        const std::int64_t total = vfs.seen();
        vfs.disarm();
        return total;
    }

    // One session with the fault at `n`, the relaunch and its checks; the outcome's name.
    std::string runOnce(FaultVfs& vfs, FaultVfs::Kind kind, std::int64_t n, bool persistent, unsigned seed) {
        const fs::path dir = tmp_ / ("run-" + std::to_string(run_++));
        fs::create_directories(dir);
        const fs::path prefs = dir / "prefs.db";
        copyStore(base_, prefs);
        vfs.arm(kind, n, persistent);
        const std::vector<Snapshot> shots = playSession(prefs, &vfs);
        const std::int64_t syncsAtEnd = vfs.syncs();
        const bool cut = vfs.powerCut();
        if (kind == FaultVfs::Kind::PowerCut) {
            std::mt19937 random(seed);
            vfs.crash(random);
        }
        vfs.disarm();

        std::vector<std::string> relaunchLog;
        State found;
        {
            SqlitePrefsStore store(prefs, [&](std::string_view line) { relaunchLog.emplace_back(line); });
            EXPECT_EQ(store.status().durability, PrefsStore::Durability::Saved) << store.status().reason;
            EXPECT_TRUE(store.movedAsidePath().empty()) << store.movedAsidePath();
            found = stateOf(store);
        }
        EXPECT_EQ(integrityOf(prefs), "ok");
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find(".damaged-") == std::string::npos && name.find(".foreign-") == std::string::npos)
                << name;
        }

        // Index -1 is the progress the session started from.
        const auto stateAt = [&](int i) -> const State& { return i < 0 ? baseState_ : shots[i].state; };
        int lastGood = -1;
        for (int i = 0; i < static_cast<int>(shots.size()); ++i)
            if (shots[i].committed) lastGood = i;
        int from = lastGood;
        if (cut) {
            // synchronous=NORMAL: a commit is durable once a later sync took the log to the disk.
            from = -1;
            for (int i = 0; i < static_cast<int>(shots.size()); ++i)
                if (shots[i].committed && shots[i].syncs < syncsAtEnd) from = i;
        }
        const int last = static_cast<int>(shots.size()) - 1;
        for (int i = last; i >= from; --i) {
            if (found != stateAt(i)) continue;
            if (i == last) return "the last state";
            if (i == lastGood) return "the last good commit";
            if (i > lastGood) return "an attempted commit after the last good one";
            return "a commit that never reached a sync was lost";
        }
        int matches = -2;  // none
        for (int i = last; i >= -1 && matches == -2; --i)
            if (found == stateAt(i)) matches = i;
        std::string said;
        for (const std::string& line : relaunchLog) said += "\n  " + line;
        ADD_FAILURE() << kindName(kind) << " " << n << (persistent ? " persistent" : " transient")
                      << ": the relaunch found progress of no allowed commit (last good commit at snapshot "
                      << lastGood << " of " << shots.size() << ", durable from " << from << ", found snapshot "
                      << matches << ")" << said;
        return "LOST";
    }

    void sweep(FaultVfs::Kind kind, const std::vector<bool>& modes, int disks) {
        FaultVfs vfs;
        const std::int64_t total = countOps(vfs, kind);
        ASSERT_GT(total, 0);
        std::map<std::string, int> outcomes;
        int covered = 0;
        for (const bool persistent : modes) {
            for (const std::int64_t n : sample(total)) {
                for (int d = 0; d < disks; ++d) {
                    const std::string mode = kind == FaultVfs::Kind::PowerCut ? "" : persistent ? "persistent: " : "transient: ";
                    ++outcomes[mode + runOnce(vfs, kind, n, persistent, static_cast<unsigned>(n * 31 + d))];
                    ++covered;
                }
                if (HasFailure()) break;
            }
        }
        const auto ns = sample(total);
        std::cout << kindName(kind) << ": " << total << " in a session, N from 1 to " << total << ", " << ns.size()
                  << " of them tried, " << covered << " runs:";
        for (const auto& [outcome, count] : outcomes) std::cout << " " << count << " " << outcome << ";";
        std::cout << std::endl;
    }

    test::TempDir tmp_;
    fs::path base_;
    State baseState_;
    int run_ = 0;
};

TEST_F(StoreFaults, AFailedWriteLosesNoCommitBeforeTheOneInFlight) {
    sweep(FaultVfs::Kind::Write, {false, true}, 1);
}

TEST_F(StoreFaults, AFailedFsyncLosesNoCommitBeforeTheOneInFlight) {
    sweep(FaultVfs::Kind::Sync, {false, true}, 1);
}

TEST_F(StoreFaults, AFailedAllocationLosesNoCommitBeforeTheOneInFlight) {
    sweep(FaultVfs::Kind::Malloc, {false, true}, 1);
}

TEST_F(StoreFaults, APowerCutKeepsEveryCommitASyncMadeDurable) {
    sweep(FaultVfs::Kind::PowerCut, {false}, longRun() ? 4 : 2);
}

}  // namespace
}  // namespace pel
