#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "backend/store/SqlitePrefsStore.h"

namespace pel::test {

// A store file in a fresh folder, with the lines the store logs kept for the test to read.
class StoreFixture : public ::testing::Test {
protected:
    SqlitePrefsStore::LogFn logger() {
        return [this](std::string_view line) { logLines_.emplace_back(line); };
    }
    bool logMentions(const std::string& text) const {
        for (const auto& line : logLines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string log() const {
        std::string all;
        for (const auto& line : logLines_) all += line + "\n";
        return all;
    }

    TempDir dir_;
    std::filesystem::path dbPath_ = dir_ / "prefs.db";
    std::vector<std::string> logLines_;
};

}  // namespace pel::test
