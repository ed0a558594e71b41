// The README's table of driver commands and the driver's own table must say the same.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver/DriverCommands.h"

namespace pel::driver {
namespace {

const std::string kReadme = std::string(PELMORA_TEST_SOURCE_DIR) + "/../README.md";

// The code spans in the first column of each row of the table in the README's driver section,
// with the table's escaped pipes read back as pipes.
std::vector<std::string> readmeCommandSpans() {
    std::ifstream in(kReadme);
    std::vector<std::string> spans;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inSection = line == "## The headless driver";
        if (!inSection || !line.starts_with("| `{")) continue;
        // The first column ends at the first pipe that is not escaped.
        std::size_t end = 1;
        while (end < line.size() && !(line[end] == '|' && line[end - 1] != '\\')) ++end;
        const std::string column = line.substr(1, end - 1);
        for (std::size_t open = column.find('`'); open != std::string::npos;) {
            const std::size_t close = column.find('`', open + 1);
            if (close == std::string::npos) break;
            std::string span;
            for (std::size_t i = open + 1; i < close; ++i)
                if (!(column[i] == '\\' && i + 1 < close && column[i + 1] == '|')) span += column[i];
            spans.push_back(span);
            open = column.find('`', close + 1);
        }
    }
    return spans;
}

TEST(DriverCommands, TheReadmeTableShowsEveryCommandAndNoOther) {
    const std::vector<std::string> spans = readmeCommandSpans();
    ASSERT_FALSE(spans.empty()) << "no command table in the driver section of " << kReadme;
    const std::set<std::string> shown(spans.begin(), spans.end());
    std::set<std::string> names;
    for (const DriverCommand& c : driverCommands()) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_TRUE(names.insert(std::string(c.name)).second) << "named twice";
        EXPECT_TRUE(shown.contains(std::string(c.usage))) << "the README has no row for " << c.usage;
        EXPECT_FALSE(c.help.empty());
        EXPECT_EQ(findDriverCommand(c.name), &c);
    }
    constexpr std::string_view kCmd = R"("cmd":")";
    for (const std::string& span : spans) {
        const std::size_t from = span.find(kCmd);
        ASSERT_NE(from, std::string::npos) << span;
        const std::size_t name = from + kCmd.size();
        const std::string shownName = span.substr(name, span.find('"', name) - name);
        EXPECT_TRUE(names.contains(shownName)) << "the README shows a command the driver does not have: " << span;
    }
    EXPECT_EQ(findDriverCommand("nope"), nullptr);
}

}  // namespace
}  // namespace pel::driver
