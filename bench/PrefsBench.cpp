// The preference store as the game uses it: the settings record under "gameStr" rewritten at every
// gold change, the saved level under "lastPuzzle" rewritten at a purchase, one commit a frame.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/GameJson.h"
#include "core/ZbPrefs.h"
#include "level/JsonLevelPuzzleSave.h"
#include "backend/store/SqlitePrefsStore.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/store/RecordJson.h"

using namespace pel;

namespace {

// Catalogue entry 19 as a saved level: 47 x 47 pieces, half of them placed, a few purchases made.
constexpr char kEntry47[] = "kirmizi_cicek;47;47;2209;1_9;1_9;Background;;1;2;;;";

GameJson settingsRecord() {
    GameJson g;
    g.firstSettings();
    g.version = g.firstVersion = PELMORA_BUILD_VERSION;
    g.userLocalID = "1700000000123456";
    g.level = 19;
    g.goldChain = 125000;
    g.gemCount = 37;
    return g;
}

JsonLevelPuzzleSave halfPlayedLevel() {
    Log log;
    Random random(3);
    JsonLevelPuzzleSave r;
    r.setFirstSetting(log, random, kEntry47, 19, 19);
    r.sv_workerCount = 6;
    r.sv_workerCapasity = 4;
    r.sv_speed = 5;
    r.sv_income = 5;
    r.sv_machineCount = 2;
    r.sv_machineCapasity = 3;
    r.sv_gold = 125000;
    for (int i = 0; i < 2209; i += 2) r.sv_completed_picies.push_back(i);
    for (int p = 1; p <= 50; ++p) r.addPercent_LevelCompletion(static_cast<float>(p), 12.5f);
    return r;
}

std::filesystem::path freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("pelmora-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// One frame in which the developer's placing key drops 110 pieces: each pays gold and the settings
// record is written again; with `purchase` an upgrade bought in that frame saves the level as well.
// The frame ends with the store's commit.
void BM_PrefsFrameOfGameRecords(benchmark::State& state, bool purchase) {
    const auto dir = freshDir(purchase ? "frame-purchase" : "frame-gold");
    GameJson settings = settingsRecord();
    const JsonLevelPuzzleSave level = halfPlayedLevel();
    {
        SqlitePrefsStore store(dir / "prefs.db");
        for (auto _ : state) {
            for (int i = 0; i < 110; ++i) {
                settings.goldChain += 9;
                store.setText(ZbPrefs::kKeyGameStr, toJson(settings));
            }
            if (purchase) JsonLevelPuzzleSave::saveJson(store, level);
            store.commit();
        }
    }
    state.counters["gameStrChars"] = static_cast<double>(toJson(settings).size());
    state.counters["lastPuzzleChars"] = static_cast<double>(toJson(level).size());
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_PrefsFrameOfGameRecords, gold110, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrefsFrameOfGameRecords, gold110AndPurchase, true)->Unit(benchmark::kMicrosecond);

// The same frame written with SQLite alone, as the floor the store is measured against: the same
// 110 records made, the same table, WAL and synchronous=NORMAL as the store opens them, then one
// prepared upsert of the last record (two with the purchase) between BEGIN IMMEDIATE and COMMIT.
void BM_SqliteBareWalFrame(benchmark::State& state, bool purchase) {
    const auto dir = freshDir(purchase ? "bare-purchase" : "bare-gold");
    GameJson settings = settingsRecord();
    const std::string levelText = toJson(halfPlayedLevel());
    sqlite3* db = nullptr;
    const auto run = [&](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(db));
    };
    if (sqlite3_open((dir / "bare.db").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(db);
        return;
    }
    run("PRAGMA journal_mode=WAL");
    run("PRAGMA synchronous=NORMAL");
    run("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    sqlite3_stmt *begin = nullptr, *upsert = nullptr, *commit = nullptr;
    sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, 2, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const auto put = [&](std::string_view key, const std::string& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
    };
    const auto step = [&](sqlite3_stmt* stmt) {
        if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    };
    std::string record;
    for (auto _ : state) {
        for (int i = 0; i < 110; ++i) {
            settings.goldChain += 9;
            record = toJson(settings);
        }
        step(begin);
        put(ZbPrefs::kKeyGameStr, record);
        if (purchase) put(JsonLevelPuzzleSave::kKeyLastPuzzle, levelText);
        step(commit);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_SqliteBareWalFrame, gold110, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SqliteBareWalFrame, gold110AndPurchase, true)->Unit(benchmark::kMicrosecond);

void BM_PrefsGameStrToJson(benchmark::State& state) {
    GameJson settings = settingsRecord();
    for (auto _ : state) {
        ++settings.goldChain;
        benchmark::DoNotOptimize(toJson(settings));
    }
}
BENCHMARK(BM_PrefsGameStrToJson);

void BM_PrefsLastPuzzleToJson(benchmark::State& state) {
    JsonLevelPuzzleSave level = halfPlayedLevel();
    for (auto _ : state) {
        ++level.sv_gold;
        benchmark::DoNotOptimize(toJson(level));
    }
}
BENCHMARK(BM_PrefsLastPuzzleToJson);

void BM_PrefsLastPuzzleFromJson(benchmark::State& state) {
    const std::string text = toJson(halfPlayedLevel());
    JsonLevelPuzzleSave level;
    for (auto _ : state) benchmark::DoNotOptimize(fromJson(text, level).ok);
}
BENCHMARK(BM_PrefsLastPuzzleFromJson);

}  // namespace
