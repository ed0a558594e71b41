#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/SqlitePrefsStore.h"
#include "platform/store/RecordJson.h"

using namespace pel;

namespace {

// Shaped like the settings record: a few dozen fields, about 400 characters of JSON.
struct BenchRecord {
    int version = 1;
    std::string userLocalID = "3f2a9c1e-7b44-4d0e-9a55-0c1d2e3f4a5b";
    bool isSound = true;
    bool isMusic = true;
    bool isVibrate = false;
    int64_t gold = 0;
    int lastPuzzle = 17;
    float musicVolume = 0.8f;
    std::vector<int> unlockedPuzzles{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    std::vector<int> starsPerPuzzle{3, 3, 2, 3, 1, 3, 3, 2, 2, 3, 3, 1, 2, 3, 3, 2, 0};
    std::vector<float> speeds{1.f, 1.25f, 1.5f, 2.f};
    std::vector<std::string> machines{"press", "belt", "sorter", "painter", "packer"};
    std::string lastDailyReward = "2024-01-01";
    int dailyStreak = 4;

    static constexpr auto jsonFields() {
        return pel::jsonFields(PEL_FIELD(BenchRecord, version), PEL_FIELD(BenchRecord, userLocalID),
                               PEL_FIELD(BenchRecord, isSound), PEL_FIELD(BenchRecord, isMusic),
                               PEL_FIELD(BenchRecord, isVibrate), PEL_FIELD(BenchRecord, gold),
                               PEL_FIELD(BenchRecord, lastPuzzle), PEL_FIELD(BenchRecord, musicVolume),
                               PEL_FIELD(BenchRecord, unlockedPuzzles), PEL_FIELD(BenchRecord, starsPerPuzzle),
                               PEL_FIELD(BenchRecord, speeds), PEL_FIELD(BenchRecord, machines),
                               PEL_FIELD(BenchRecord, lastDailyReward), PEL_FIELD(BenchRecord, dailyStreak));
    }
};

std::filesystem::path freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("pelmora-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// One frame of gold changes: the record is rewritten under the same key 110 times, a few ints change,
// then the end of the frame commits.
void BM_PrefsFrameOf110GoldChanges(benchmark::State& state) {
    const auto dir = freshDir("frame");
    std::vector<std::string> texts;
    BenchRecord record;
    for (int i = 0; i < 110; ++i) {
        record.gold = 1000000 + i;
        texts.push_back(toJson(record));
    }
    {
        SqlitePrefsStore store(dir / "prefs.db");
        int frame = 0;
        for (auto _ : state) {
            for (int i = 0; i < 110; ++i) {
                store.setText("gameStr", texts[(i + frame) % 110]);
                if (i % 22 == 0) store.setInt("gold", frame * 110 + i);
            }
            store.setInt("lastPuzzle", frame);
            store.commit();
            ++frame;
        }
        state.counters["jsonChars"] = static_cast<double>(texts[0].size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsFrameOf110GoldChanges)->Unit(benchmark::kMicrosecond);

void BM_PrefsRecordToJson(benchmark::State& state) {
    BenchRecord record;
    for (auto _ : state) {
        ++record.gold;
        benchmark::DoNotOptimize(toJson(record));
    }
}
BENCHMARK(BM_PrefsRecordToJson);

void BM_PrefsRecordFromJson(benchmark::State& state) {
    const std::string text = toJson(BenchRecord{});
    BenchRecord record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fromJson(text, record).ok);
    }
}
BENCHMARK(BM_PrefsRecordFromJson);

} // namespace
