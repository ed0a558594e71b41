#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace pel {

// The folder of the running executable, from /proc/self/exe; empty when that cannot be read.
std::filesystem::path executableDir();

// Where the generated assets (pictures, table textures, sound clips) may be, best first: beside
// the executable (<exe>/assets, then an installed prefix's <exe>/../share/pelmora/assets), then
// the build tree that made them. Looking beside the executable first lets an installed or moved
// copy find its own assets.
std::vector<std::filesystem::path> assetRootCandidates(const std::filesystem::path& besideExecutable,
                                                       const std::filesystem::path& buildTree);

// The first candidate that holds the generated pictures (a puzzle_img folder).
std::optional<std::filesystem::path> findAssetRoot(const std::vector<std::filesystem::path>& candidates);

// The same, saying on `warn` which folders were tried when none holds the assets; the game then
// starts with the last candidate, its textures missing.
std::filesystem::path resolveAssetRoot(const std::vector<std::filesystem::path>& candidates, std::ostream& warn);

// The game's asset root, resolved once for the process (a missing one is reported once, on stderr).
std::filesystem::path assetRoot();

}  // namespace pel
