// The built game posts to the server over loopback, as it would to the studio's.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ChildGame.h"
#include "ServerFixture.h"

namespace pel::server::test {
namespace {

using Json = nlohmann::json;

// One command line in, one answer line out.
std::optional<Json> ask(pel::test::ChildGame& game, const std::string& line) {
    const std::size_t before = game.lines().size();
    if (!game.write(line) || !game.waitForLine([&](const std::string&) { return game.lines().size() > before; }))
        return std::nullopt;
    return Json::parse(game.lines()[before], nullptr, false);
}

TEST(ServerGame, TwoLevelsPlayedByTheGameReachTheFunnel) {
    ScratchDir dir;
    RunningServer server(testSettings(dir.path()));
    const std::filesystem::path home = dir.path() / "home";
    std::filesystem::create_directories(home);
    std::ofstream(dir.path() / "game.json") << R"({"markerValue1":")" << kMarker1 << R"(","markerValue2":")" << kMarker2
                                            << R"("})";
    pel::test::ChildGame game(PELMORA_BINARY,
                              {"--headless", "--dev", "--internet-send", "--server",
                               "http://127.0.0.1:" + std::to_string(server.port()) + "/", "--settings",
                               (dir.path() / "game.json").string(), "--seed", "5"},
                              dir.path() / "stderr.txt", {"HOME=" + home.string()}, {"XDG_DATA_HOME"});
    const auto ok = [&](const std::string& line) { return ask(game, line).value_or(Json()).value("ok", false); };
    // Runs frames, with short real pauses, until every report the game started has its answer.
    const auto settle = [&] {
        for (int i = 0; i < 2000; ++i) {
            const std::optional<Json> state = ask(game, R"({"cmd":"state"})");
            if (!state || !state->contains("reports")) return false;
            bool answered = true;
            for (const Json& r : (*state)["reports"]) answered = answered && r["outcome"] != "pending";
            if (answered) return true;
            if (!ok(R"({"cmd":"step"})")) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    ASSERT_TRUE(ok(R"({"cmd":"start"})"));
    ASSERT_TRUE(settle()) << game.err();
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        // A worker to carry the pieces (the first is free), then the developer key finishes the
        // level; its end sequence runs, then Next starts the next one.
        ok(R"({"cmd":"click","handler":"PanelGame.buttonPropertis_ClickedIndex","index":0})");
        ASSERT_TRUE(ok(R"({"cmd":"key","key":"6","mode":"hold"})"));
        ASSERT_TRUE(ok(R"({"cmd":"step","seconds":0.16666666666666666})"));
        ASSERT_TRUE(ok(R"({"cmd":"key","key":"6","mode":"release"})"));
        // The end sequence runs until the level stops playing; then Next shows.
        bool ended = false;
        Json last;
        for (int i = 0; i < 120 && !ended; ++i) {
            ASSERT_TRUE(ok(R"({"cmd":"step","seconds":0.5})"));
            const std::optional<Json> st = ask(game, R"({"cmd":"state"})");
            ASSERT_TRUE(st);
            last = *st;
            ended = !(*st)["levelControl"].value("isPlay", true);
            // A piece still in a worker's hands is not placed by the shortcut the first time.
            if (!ended && i % 4 == 3) {
                ASSERT_TRUE(ok(R"({"cmd":"key","key":"6","mode":"hold"})"));
                ASSERT_TRUE(ok(R"({"cmd":"step","seconds":0.16666666666666666})"));
                ASSERT_TRUE(ok(R"({"cmd":"key","key":"6","mode":"release"})"));
            }
        }
        ASSERT_TRUE(ended) << last.dump().substr(0, 6000);
        ASSERT_TRUE(ok(R"({"cmd":"step","seconds":9})"));
        ASSERT_TRUE(settle());
        const auto next = ask(game, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex","index":5})");
        ASSERT_TRUE(next && next->value("ok", false)) << (next ? next->dump() : game.err());
        ASSERT_TRUE(ok(R"({"cmd":"step","seconds":1})"));
        ASSERT_TRUE(settle());
        if (level == 0) {
            // The first move on asks for a rating: four stars, then the like button.
            ASSERT_TRUE(ok(R"({"cmd":"click","handler":"ZBRateUs.starButtonClicked_index","index":3})"));
            ASSERT_TRUE(ok(R"({"cmd":"step","seconds":0.5})"));
            ASSERT_TRUE(ok(R"({"cmd":"click","handler":"ZBRateUs.buttonClickedIndex","index":0})"));
            ASSERT_TRUE(ok(R"({"cmd":"step","seconds":0.5})"));
            ASSERT_TRUE(settle());
        }
    }
    const std::optional<Json> state = ask(game, R"({"cmd":"state"})");
    ASSERT_TRUE(state);
    ASSERT_TRUE(ok(R"({"cmd":"quit"})"));
    game.closeInput();
    game.finish();

    // Every report the game saw acknowledged is stored, and none was refused.
    long long acknowledged = 0;
    for (const Json& r : (*state)["reports"]) {
        EXPECT_EQ(r["outcome"], "success") << r.dump();
        acknowledged += r["outcome"] == "success";
    }
    long long stored = 0;
    for (const char* table : kReportTables) stored += server.store().rowCount(table);
    EXPECT_EQ(stored, acknowledged);
    EXPECT_EQ(server.store().rowCount("pelmora_app_opening"), 1);
    for (int r = 0; r < ServerMetrics::kReasons; ++r)
        EXPECT_EQ(server.metrics().rejections(static_cast<ServerMetrics::Reason>(r)), 0) << r;

    const DashboardData d = server.store().dashboard();
    ASSERT_TRUE(d.levels.count(0) && d.levels.count(1) && d.levels.count(2)) << game.err();
    for (long long level : {0, 1}) {
        EXPECT_EQ(d.levels.at(level).started, 1) << level;
        EXPECT_EQ(d.levels.at(level).finished, 1) << level;
        EXPECT_GE(d.levels.at(level).medianSeconds, 0) << level;
    }
    EXPECT_EQ(d.levels.at(2).started, 1);
    EXPECT_EQ(d.levels.at(2).finished, 0);
    ASSERT_EQ(d.days.size(), 1u);
    EXPECT_EQ(d.days[0].installs, 1);
    EXPECT_EQ(d.versions.size(), 1u);
    EXPECT_EQ(d.rateUs, (std::map<long long, long long>{{4, 1}}));
}

}  // namespace
}  // namespace pel::server::test
