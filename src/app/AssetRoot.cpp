/*
 * Finds the folder that holds the game's pictures and sounds. assetRoot() builds an ordered
 * candidate list from the executable's folder and the build tree, takes the first one that passes
 * the check, and keeps the answer for the rest of the process.
 */
#include "app/AssetRoot.h"

#include <iostream>

namespace pel {

std::filesystem::path executableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path stands for failure here, and assetRootCandidates() then leaves out both
    // folders beside the executable.
    if (ec || !exe.has_parent_path()) return {};
    return exe.parent_path();
}

std::vector<std::filesystem::path> assetRootCandidates(const std::filesystem::path& besideExecutable,
                                                       const std::filesystem::path& buildTree) {
    std::vector<std::filesystem::path> out;
    if (!besideExecutable.empty()) {
        out.push_back(besideExecutable / "assets");
        // Normalising works on the text alone: /usr/bin gives /usr/share/pelmora/assets, without
        // the "..".
        out.push_back((besideExecutable / ".." / "share" / "pelmora" / "assets").lexically_normal());
    }
    if (!buildTree.empty()) out.push_back(buildTree);
    return out;
}

std::optional<std::filesystem::path> findAssetRoot(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& dir : candidates) {
        std::error_code ec;
        // With the error code overload, a folder that is missing or cannot be read counts as no
        // match instead of throwing.
        if (std::filesystem::is_directory(dir / "puzzle_img", ec)) return dir;
    }
    return std::nullopt;
}

std::filesystem::path resolveAssetRoot(const std::vector<std::filesystem::path>& candidates, std::ostream& warn) {
    if (auto found = findAssetRoot(candidates)) return *found;
    warn << "pelmora: warning: the game's assets (pictures, sounds) are not in any of:";
    for (const std::filesystem::path& dir : candidates) warn << " " << dir.string();
    warn << "; the pictures and sounds will be missing\n";
    return candidates.empty() ? std::filesystem::path() : candidates.back();
}

std::filesystem::path assetRoot() {
    // A function-local static runs its initialiser once, so the search and its warning are not
    // repeated on later calls.
    static const std::filesystem::path root = [] {
        std::vector<std::filesystem::path> candidates = assetRootCandidates(executableDir(), PELMORA_ASSET_DIR);
#if defined(PELMORA_HOST_ASSET_DIR)
        // The browser build's tests run under node on the host's files, where the bundle's are not.
        candidates.push_back(PELMORA_HOST_ASSET_DIR);
#endif
        return resolveAssetRoot(candidates, std::cerr);
    }();
    return root;
}

}  // namespace pel
