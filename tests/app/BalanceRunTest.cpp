/*
 * Checks the balance run, in which an automatic player plays the first levels of the catalogue and
 * the results become a CSV table and an SVG chart. The first two tests call BalanceRun directly
 * and compare its rows with the text made from them. The other two start the game's binary with
 * --simulate and judge it by exit status, messages and files written.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "app/BalanceRun.h"
#include "TempDir.h"

namespace pel {
namespace {

// A separator at the very end adds no empty part, so a header and two rows that each end in a
// newline give three lines, not four. An empty last field would be dropped in the same way, and an
// empty text gives no parts.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

TEST(BalanceRun, TwoLevelsGiveAHeaderAndOneRowEachInCatalogueOrder) {
    for (const BalancePlayer player : {BalancePlayer::Bot, BalancePlayer::Tapper}) {
        SCOPED_TRACE(balancePlayerName(player));
        BalanceRun run;
        run.count = 2;
        run.player = player;
        int progress = 0;
        // The callback must come once per level with done running 1, 2; the total is checked after
        // the run.
        run.onLevel = [&progress](const BalanceRow&, int done) { EXPECT_EQ(done, ++progress); };
        const std::vector<BalanceRow> rows = run.play();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(progress, 2);
        const std::vector<std::string> lines = split(balanceCsv(rows), '\n');
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "level,picture,grid,format,shape,finished,minutes,gold_earned,gold_spent,upgrades,gems");
        // The catalogue's first two entries; both are finished by either player well inside the hour.
        const char* starts[] = {"0,cadi,25x25,Normal,jigsaw,1,", "1,kirmizi_cicek,26x26,Normal,diamond,1,"};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(lines[i + 1]);
            // rfind from position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(lines[i + 1].rfind(starts[i], 0), 0u);
            const std::vector<std::string> f = split(lines[i + 1], ',');
            ASSERT_EQ(f.size(), 11u);
            const BalanceRow& r = rows[static_cast<std::size_t>(i)];
            EXPECT_GT(r.minutes, 1.0);
            EXPECT_LT(r.minutes, 60.0);
            EXPECT_GT(r.upgrades, 0);
            EXPECT_GE(r.goldEarned, r.goldSpent);  // gold only pays for what it bought
            EXPECT_GT(r.goldSpent, 0);
            // Fields count from 0 in the header's order: 7 is gold_earned and 9 is upgrades.
            EXPECT_EQ(f[7], std::to_string(r.goldEarned));
            EXPECT_EQ(f[9], std::to_string(r.upgrades));
        }
        const std::string svg = balanceSvg(rows, player);
        EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
    }
}

TEST(BalanceRun, ALevelNotFinishedInTimeIsGivenUpAndTheNextOneStartsFresh) {
    BalanceRun run;
    run.count = 2;
    run.giveUpMinutes = 2.0;
    const std::vector<BalanceRow> rows = run.play();
    ASSERT_EQ(rows.size(), 2u);
    for (const BalanceRow& r : rows) EXPECT_FALSE(r.finished);
    EXPECT_EQ(rows[1].level, 1);
    EXPECT_EQ(rows[1].picture, "kirmizi_cicek");
    // The leading newline ties the match to the start of a row. An unfinished level has 0 in the
    // finished column and the give-up limit, 2.00, as its minutes.
    EXPECT_NE(balanceCsv(rows).find("\n1,kirmizi_cicek,26x26,Normal,diamond,0,2.00,"), std::string::npos);
}

TEST(BalanceRun, TheCommandLineRefusesWhatItCannotPlay) {
    test::TempDir dir;
    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {"--simulate 0", "--simulate must be a number of levels from 1 to 49, got \"0\""},
        {"--simulate 50", "--simulate must be a number of levels from 1 to 49, got \"50\""},
        {"--simulate 2x", "--simulate must be a number of levels from 1 to 49, got \"2x\""},
        {"--simulate 2 --player fast", "--player must be bot, tapper or holder, got \"fast\""},
        {"--player bot", "--player requires --simulate"},
        {"--simulate 1 --out " + (dir / "nowhere" / "x").string(), "--out: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string err = (dir / "err.txt").string();
        int status = -1;
        // The shell sends the error output to a file, which is read back below. The quotes keep
        // paths with spaces whole.
        test::runCapturing(std::string("'") + PELMORA_BINARY + "' " + c.args + " 2> '" + err + "'", &status);
        // WEXITSTATUS means something only for a process that exited by itself, so this has to
        // hold first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.error), std::string::npos) << text;
    }
}

TEST(BalanceRun, TheCommandWritesTheTableAndTheChart) {
    test::TempDir dir;
    int status = -1;
    // The --out value is a path without an extension; the run adds .csv and .svg to it.
    const std::string out = test::runCapturing(
        std::string("'") + PELMORA_BINARY + "' --simulate 2 --player tapper --out '" + (dir / "b").string() + "'",
        &status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("level 1, kirmizi_cicek 26x26 Normal diamond: "), std::string::npos) << out;
    std::ifstream csv(dir / "b.csv");
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("level,picture,grid,", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "b.svg"));
}

}  // namespace
}  // namespace pel
