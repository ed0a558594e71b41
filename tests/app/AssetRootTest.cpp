/*
 * Checks how the asset folder is chosen. Candidates are listed from the executable's folder and
 * the build tree, the first that holds a puzzle_img folder wins, and if none does the last one is
 * used with a warning. The tests make real folders in a TempDir, so each answer depends on what
 * exists on disk at that call.
 */
#include "app/AssetRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "TempDir.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

TEST(AssetRoot, CandidatesBesideTheExecutableComeBeforeTheBuildTree) {
    EXPECT_EQ(assetRootCandidates("/opt/p/bin", "/src/build/assets"),
              (std::vector<fs::path>{"/opt/p/bin/assets", "/opt/p/share/pelmora/assets", "/src/build/assets"}));
    // An unreadable /proc/self/exe leaves the build tree alone.
    EXPECT_EQ(assetRootCandidates("", "/src/build/assets"), std::vector<fs::path>{"/src/build/assets"});
}

TEST(AssetRoot, FirstFolderHoldingThePicturesWins) {
    test::TempDir tmp;
    const fs::path besideExe = tmp / "bin/assets", shared = tmp / "share/pelmora/assets", build = tmp / "build";
    fs::create_directories(besideExe);  // there, but without the pictures: not an asset root
    fs::create_directories(shared / "puzzle_img");
    fs::create_directories(build / "puzzle_img");
    EXPECT_EQ(findAssetRoot({besideExe, shared, build}), shared);
    // Once both folders hold the pictures, the order of the list alone decides.
    fs::create_directories(besideExe / "puzzle_img");
    EXPECT_EQ(findAssetRoot({besideExe, shared, build}), besideExe);
    EXPECT_EQ(findAssetRoot({tmp / "nowhere", build}), build);
}

TEST(AssetRoot, NoneFoundNamesEveryFolderTriedAndFallsBackToTheLast) {
    test::TempDir tmp;
    const std::vector<fs::path> candidates{tmp / "a", tmp / "b"};
    std::ostringstream warn;
    EXPECT_EQ(resolveAssetRoot(candidates, warn), tmp / "b");
    const std::string text = warn.str();
    EXPECT_NE(text.find("assets"), std::string::npos) << text;
    EXPECT_NE(text.find((tmp / "a").string()), std::string::npos) << text;
    EXPECT_NE(text.find((tmp / "b").string()), std::string::npos) << text;
    // One newline: both folders are named in a single warning line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

    std::ostringstream quiet;
    fs::create_directories(tmp / "b" / "puzzle_img");
    // The folder is the same as before, but this time it was found, so no warning may be written.
    EXPECT_EQ(resolveAssetRoot(candidates, quiet), tmp / "b");
    EXPECT_TRUE(quiet.str().empty()) << quiet.str();
}

}  // namespace
}  // namespace pel
