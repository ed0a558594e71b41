/*
 * Looks images up by resource path across two groups of folders and keeps every texture found in a
 * cache. A load checks the cache, then the path, then the folders, and an entry is cached only
 * once it has a texture, so the other methods dereference it unchecked. An entry's file decides
 * its later treatment: with one, its texels can be released and read again; without one, it counts
 * as made in code. Texture objects are refilled in place, which keeps pointers handed out earlier
 * valid.
 */
#include "platform/resource/Resources.h"

#include <algorithm>
#include <set>

#include "platform/resource/ImageCodec.h"

namespace pel {

namespace {
bool safeResourcePath(std::string_view path) {
    // Resource paths are ours, but a picture name may come from a stored record: never let one
    // climb out of the asset folders.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second pass starts
    // at 2, equal to the size, and finds an empty part. For "a/b" start ends at 4, past the size
    // of 3.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

void Resources::report(const std::string& line, std::string* error) const {
    if (log_) log_(line);
    if (error) *error = line;
}

// Fills the entry from the first readable candidate and leaves it untouched when there is none.
// Both extensions are tried in one root before the next, so a .jpg in an earlier root wins over a
// .png in a later one.
bool Resources::readInto(Entry& entry, std::string_view resourcePath, std::string* failure) {
    for (const std::vector<Root>* kind : {&playerRoots_, &roots_}) {
        for (const Root& root : *kind) {
            for (const char* ext : {".png", ".jpg"}) {
                const std::filesystem::path file = root.dir / (std::string(resourcePath) + ext);
                std::error_code ec;
                if (!std::filesystem::is_regular_file(file, ec)) continue;
                std::string why;
                // A player's picture of 4096 by 1024 comes back as 2048 by 512; a limit of 0 keeps
                // the built-in ones at full size.
                auto tex = readImageFile(file, std::string(resourcePath), &why, root.players ? kMaxPlayerSide : 0);
                if (!tex) {
                    // A broken file does not hide a good one further down the roots.
                    if (log_) log_(why);
                    // The caller gets only the first reason; later ones reach just the log.
                    if (failure->empty()) *failure = why;
                    continue;
                }
                // Moving into the existing object keeps its address, which earlier callers may
                // still hold.
                if (entry.texture)
                    *entry.texture = std::move(*tex);
                else
                    entry.texture = std::make_unique<Texture>(std::move(*tex));
                entry.file = file;
                entry.players = root.players;
                return true;
            }
        }
    }
    return false;
}

const Texture* Resources::loadTexture(std::string_view resourcePath, std::string* error) {
    auto it = cache_.find(resourcePath);
    // Made in code, or still holding its texels: nothing to read.
    if (it != cache_.end() && (!it->second.texture->empty() || it->second.file.empty()))
        return it->second.texture.get();
    if (!safeResourcePath(resourcePath)) {
        report("resource path refused: " + std::string(resourcePath), error);
        return nullptr;
    }
    Entry fresh;
    // A released entry is refilled where it sits in the cache; a new path is read into a local
    // entry, so a failed load caches nothing and is tried again on the next call.
    Entry& entry = it != cache_.end() ? it->second : fresh;
    std::string failure;
    if (!readInto(entry, resourcePath, &failure)) {
        // An empty reason means that no candidate file existed at all.
        report(failure.empty() ? "resource not found: " + std::string(resourcePath)
                               : "resource unreadable: " + std::string(resourcePath) + " (" + failure + ")",
               error);
        return nullptr;
    }
    if (it != cache_.end()) return entry.texture.get();
    return cache_.emplace(std::string(resourcePath), std::move(fresh)).first->second.texture.get();
}

const Texture* Resources::addTexture(std::string_view resourcePath, Texture texture) {
    auto it = cache_.find(resourcePath);
    if (it == cache_.end()) it = cache_.emplace(std::string(resourcePath), Entry{}).first;
    Entry& entry = it->second;
    if (entry.texture)
        *entry.texture = std::move(texture);
    else
        entry.texture = std::make_unique<Texture>(std::move(texture));
    // Without a file keepOnly() skips the entry and loadTexture() returns it as it is, even if an
    // image from disk was held here before.
    entry.file.clear();
    entry.players = false;
    return entry.texture.get();
}

const Texture* Resources::cached(std::string_view resourcePath) const {
    const auto it = cache_.find(resourcePath);
    return it != cache_.end() ? it->second.texture.get() : nullptr;
}

bool Resources::isPlayers(std::string_view resourcePath) const {
    const auto it = cache_.find(resourcePath);
    return it != cache_.end() && it->second.players;
}

void Resources::keepOnly(const std::vector<const Texture*>& shown) {
    for (auto& [path, entry] : cache_) {
        if (entry.file.empty()) continue;
        Texture& texture = *entry.texture;
        // Matches by address, not by path or content, so the list must hold pointers obtained from
        // this object.
        const bool keep = std::find(shown.begin(), shown.end(), &texture) != shown.end();
        if (!keep) {
            texture.release();
        } else if (texture.empty()) {
            std::string why;
            // Rereads the remembered file without searching the roots again. If that fails, the
            // texture stays empty and a later call tries once more.
            auto tex = readImageFile(entry.file, path, &why, entry.players ? kMaxPlayerSide : 0);
            if (tex)
                texture = std::move(*tex);
            else if (log_)
                log_(why);
        }
    }
}

std::size_t Resources::residentCount() const {
    std::size_t n = 0;
    for (const auto& [path, entry] : cache_) n += entry.texture->empty() ? 0 : 1;
    return n;
}

std::size_t Resources::residentBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, entry] : cache_) bytes += entry.texture->byteSize();
    return bytes;
}

std::vector<std::string> Resources::list(std::string_view folder) const {
    std::set<std::string> names;
    for (const auto& [path, entry] : cache_) {
        // The slash test keeps "pics2/a" out of folder "pics", while "pics/a" gives "a". The
        // length test must come first, as it keeps the index in range.
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
            names.insert(path.substr(folder.size() + 1));
    }
    if (!safeResourcePath(folder)) return {names.begin(), names.end()};
    for (const std::vector<Root>* kind : {&playerRoots_, &roots_}) addFolderNames(*kind, folder, names);
    return {names.begin(), names.end()};
}

std::vector<std::string> Resources::listPlayers(std::string_view folder) const {
    std::set<std::string> names;
    if (safeResourcePath(folder)) addFolderNames(playerRoots_, folder, names);
    return {names.begin(), names.end()};
}

void Resources::addFolderNames(const std::vector<Root>& roots, std::string_view folder, std::set<std::string>& names) {
    for (const Root& root : roots) {
        std::error_code ec;
        // With the error code passed, a root that lacks the folder gives an empty range instead of
        // throwing.
        for (const auto& file : std::filesystem::directory_iterator(root.dir / std::string(folder), ec)) {
            const auto ext = file.path().extension();
            if (file.is_regular_file(ec) && (ext == ".png" || ext == ".jpg")) names.insert(file.path().stem().string());
        }
    }
}

}  // namespace pel
