/*
 * Finds pictures by slash-separated path without extension, searching the player roots before the
 * other roots, and keeps them decoded as textures. One cache is keyed by resource path, the other
 * holds thumbnails keyed by file, size, time and side, under a byte budget. In both, texels can be
 * released while the Texture object stays at its address, so pointers handed out earlier remain
 * good and a later load fills the same object again. An entry with an empty file was made in code
 * and is never released by keepOnly, since it could not be read back.
 */
#include "platform/resource/Resources.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/base/Checks.h"
#include "platform/base/Log.h"
#include "platform/resource/ImageCodec.h"

namespace pel {

namespace {
// Checks the path part by part between slashes, so "ui/../x", "./x" and "ui//x" are refused while
// "ui/a..b" passes.
bool safeResourcePath(std::string_view path) {
    // Resource paths are ours, but a picture name may come from a stored record: never let one
    // climb out of the asset folders.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
    // size, and the empty last part is refused. For "a" start also becomes 2, past the size of 1,
    // and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Picture files by extension, matched in any case.
constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg"};

bool pictureExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

bool validUtf8(std::string_view text) { return sanitizedUtf8(text) == text; }
}  // namespace

// Tries the lower-case extensions directly, in the order of kExtensions, and scans the folder only
// when none of them is there. With "photo.png" and "photo.jpg" side by side the PNG wins.
std::optional<std::filesystem::path> Resources::findFile(const Root& root, std::string_view resourcePath) {
    std::error_code ec;
    for (const char* ext : kExtensions) {
        // The extension is appended, not replaced, so a resource named "a.b" is looked for as
        // "a.b.png".
        std::filesystem::path file = root.dir / (std::string(resourcePath) + ext);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    // "photo.PNG", "photo.Jpg": the first in name order, so the choice does not change between runs.
    const std::filesystem::path wanted = root.dir / std::string(resourcePath);
    std::optional<std::filesystem::path> found;
    // A folder that cannot be opened sets ec and gives an empty range, so a root without this
    // folder simply has no match.
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), ec)) {
        const std::filesystem::path& file = entry.path();
        if (file.stem() != wanted.filename() || !pictureExtension(file) || !entry.is_regular_file(ec)) continue;
        if (!found || file < *found) found = file;
    }
    return found;
}

// True means the path must not be used, and the reason has already been reported: callers just
// return.
bool Resources::refused(std::string_view resourcePath, std::string* error) const {
    if (!safeResourcePath(resourcePath)) {
        report("resource path refused: " + std::string(resourcePath), error);
        return true;
    }
    // Such a name could not be shown nor stored as it is, and would come back changed.
    if (!validUtf8(resourcePath)) {
        report("resource path refused, not valid UTF-8: " + sanitizedUtf8(resourcePath), error);
        return true;
    }
    return false;
}

void Resources::report(const std::string& line, std::string* error) const {
    if (log_) log_(line);
    if (error) *error = line;
}

// Fills `entry` from the first root whose file decodes and leaves it untouched otherwise. On
// false, an empty `failure` means no file was found, and a filled one holds the reason of the
// first file that failed; loadTexture words its message by that.
bool Resources::readInto(Entry& entry, std::string_view resourcePath, std::string* failure) {
    for (const std::vector<Root>* kind : {&playerRoots_, &roots_}) {
        for (const Root& root : *kind) {
            const std::optional<std::filesystem::path> file = findFile(root, resourcePath);
            if (!file) continue;
            std::string why;
            auto tex = readImageFile(*file, std::string(resourcePath), &why, root.players ? kMaxPlayerSide : 0);
            if (!tex) {
                // A broken file does not hide a good one further down the roots.
                if (log_) log_(why);
                if (failure->empty()) *failure = why;
                continue;
            }
            // Moving into the existing object keeps its address, which callers may still hold and
            // keepOnly compares.
            if (entry.texture)
                *entry.texture = std::move(*tex);
            else
                entry.texture = std::make_unique<Texture>(std::move(*tex));
            entry.file = *file;
            entry.players = root.players;
            return true;
        }
    }
    return false;
}

const Texture* Resources::loadTexture(std::string_view resourcePath, std::string* error) {
    auto it = cache_.find(resourcePath);
    // Made in code, or still holding its texels: nothing to read.
    if (it != cache_.end() && (!it->second.texture->empty() || it->second.file.empty()))
        return it->second.texture.get();
    if (refused(resourcePath, error)) return nullptr;
    // A new path enters the cache only after its picture was read, so a failed load leaves no
    // entry behind and every cached entry has a texture. keepOnly and the resident counts
    // dereference it unchecked.
    Entry fresh;
    Entry& entry = it != cache_.end() ? it->second : fresh;
    std::string failure;
    if (!readInto(entry, resourcePath, &failure)) {
        report(failure.empty() ? "resource not found: " + std::string(resourcePath)
                               : "resource unreadable: " + std::string(resourcePath) + " (" + failure + ")",
               error);
        return nullptr;
    }
    if (it != cache_.end()) return entry.texture.get();
    return cache_.emplace(std::string(resourcePath), std::move(fresh)).first->second.texture.get();
}

// Replaces whatever the path held, in place, so earlier pointers now show the new texels.
const Texture* Resources::addTexture(std::string_view resourcePath, Texture texture) {
    auto it = cache_.find(resourcePath);
    if (it == cache_.end()) it = cache_.emplace(std::string(resourcePath), Entry{}).first;
    Entry& entry = it->second;
    if (entry.texture)
        *entry.texture = std::move(texture);
    else
        entry.texture = std::make_unique<Texture>(std::move(texture));
    entry.file.clear();
    entry.players = false;
    return entry.texture.get();
}

// Never reads a file: the texture returned may have had its texels released by keepOnly.
const Texture* Resources::cached(std::string_view resourcePath) const {
    const auto it = cache_.find(resourcePath);
    return it != cache_.end() ? it->second.texture.get() : nullptr;
}

bool Resources::isPlayers(std::string_view resourcePath) const {
    const auto it = cache_.find(resourcePath);
    return it != cache_.end() && it->second.players;
}

// Textures are matched by address, so `shown` must hold pointers this cache handed out. The rest
// lose their texels, and shown ones that had lost them are read again.
void Resources::keepOnly(const std::vector<const Texture*>& shown) {
    for (auto& [path, entry] : cache_) {
        if (entry.file.empty()) continue;
        Texture& texture = *entry.texture;
        const bool keep = std::find(shown.begin(), shown.end(), &texture) != shown.end();
        if (!keep) {
            texture.release();
        } else if (texture.empty()) {
            std::string why;
            // Reads the recorded file without searching the roots again. On failure the texture
            // stays empty, and the next call that shows it tries once more.
            auto tex = readImageFile(entry.file, path, &why, entry.players ? kMaxPlayerSide : 0);
            if (tex)
                texture = std::move(*tex);
            else if (log_)
                log_(why);
        }
    }
}

const Texture* Resources::loadThumbnail(std::string_view resourcePath, int side, std::string* error) {
    if (refused(resourcePath, error)) return nullptr;
    std::string failure;
    for (const std::vector<Root>* kind : {&playerRoots_, &roots_}) {
        for (const Root& root : *kind) {
            const std::optional<std::filesystem::path> file = findFile(root, resourcePath);
            if (!file) continue;
            // Two error codes, because a successful second call would clear the error of the
            // first.
            std::error_code sizeError, timeError;
            const std::uintmax_t bytes = std::filesystem::file_size(*file, sizeError);
            const std::filesystem::file_time_type changed = std::filesystem::last_write_time(*file, timeError);
            if (sizeError || timeError) continue;
            // A changed file gets a new key and so a fresh read, even if the old one failed: a
            // broken picture of 1000 bytes replaced by one of 1200 is tried again. Each side has
            // its own copy.
            const std::string key = file->string() + '\n' + std::to_string(bytes) + '\n' +
                                    std::to_string(static_cast<long long>(changed.time_since_epoch().count())) + '\n' + std::to_string(side);
            Thumbnail& thumb = thumbnails_[key];
            // A remembered failure spares decoding the same broken file at each request; the
            // search goes on to the next root.
            if (!thumb.failure.empty()) {
                if (failure.empty()) failure = thumb.failure;
                continue;
            }
            if (!thumb.texture || thumb.texture->empty()) {
                std::string why;
                auto tex = readImageFile(*file, std::string(resourcePath), &why, side);
                if (!tex) {
                    if (log_) log_(why);
                    // Never left empty, since an empty failure stands for a file that has not
                    // failed.
                    thumb.failure = why.empty() ? "unreadable" : why;
                    if (failure.empty()) failure = thumb.failure;
                    continue;
                }
                if (thumb.texture)
                    *thumb.texture = std::move(*tex);
                else
                    thumb.texture = std::make_unique<Texture>(std::move(*tex));
                // Counted only when texels arrive, and taken off in trimThumbnails when they go,
                // so the sum matches what is held.
                thumbnailBytes_ += thumb.texture->byteSize();
            }
            thumb.lastAsked = ++thumbnailClock_;
            trimThumbnails(thumb);
            return thumb.texture.get();
        }
    }
    // Made in code (generated content, tests): small, and there is no file to make a copy from.
    if (const auto made = cache_.find(resourcePath); made != cache_.end() && made->second.file.empty())
        return made->second.texture.get();
    report(failure.empty() ? "resource not found: " + std::string(resourcePath)
                           : "resource unreadable: " + std::string(resourcePath) + " (" + failure + ")",
           error);
    return nullptr;
}

// The least recently asked go first; the one just asked for always stays, whatever the budget.
void Resources::trimThumbnails(const Thumbnail& keep) {
    // With a budget of 10 and three thumbnails of 4, the sum of 12 is over: the oldest goes, 8
    // remain and the loop stops.
    while (thumbnailBytes_ > thumbnailBudget_) {
        Thumbnail* oldest = nullptr;
        for (auto& [key, thumb] : thumbnails_)
            if (&thumb != &keep && thumb.texture && !thumb.texture->empty() &&
                (!oldest || thumb.lastAsked < oldest->lastAsked))
                oldest = &thumb;
        // Nothing but `keep` still holds texels, so the sum may stay over the budget.
        if (!oldest) break;
        PEL_ASSERT(thumbnailBytes_ >= oldest->texture->byteSize(), "thumbnail bytes counted wrong");
        // The size must be taken off before release, which empties the texture. The map entry
        // stays, so a later request refills the same object.
        thumbnailBytes_ -= oldest->texture->byteSize();
        oldest->texture->release();
    }
}

std::size_t Resources::thumbnailCount() const {
    std::size_t n = 0;
    for (const auto& [key, thumb] : thumbnails_) n += thumb.texture && !thumb.texture->empty() ? 1 : 0;
    return n;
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

// Merges cached names with those on disk, sorted and without duplicates. Cached paths count at any
// depth, so for "ui" the path "ui/icons/star" gives "icons/star", while folders are read one level
// deep.
std::vector<std::string> Resources::list(std::string_view folder) const {
    std::set<std::string> names;
    for (const auto& [path, entry] : cache_) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
            names.insert(path.substr(folder.size() + 1));
    }
    // An unsafe folder never reaches the disk, but names cached under it are still listed.
    if (!safeResourcePath(folder)) return {names.begin(), names.end()};
    for (const std::vector<Root>* kind : {&playerRoots_, &roots_}) addFolderNames(*kind, folder, names);
    return {names.begin(), names.end()};
}

std::vector<std::string> Resources::listPlayers(std::string_view folder) const {
    std::set<std::string> names;
    if (safeResourcePath(folder)) addFolderNames(playerRoots_, folder, names);
    return {names.begin(), names.end()};
}

void Resources::addFolderNames(const std::vector<Root>& roots, std::string_view folder,
                               std::set<std::string>& names) const {
    for (const Root& root : roots) {
        std::error_code ec;
        for (const auto& file : std::filesystem::directory_iterator(root.dir / std::string(folder), ec)) {
            if (!pictureExtension(file.path()) || !file.is_regular_file(ec)) continue;
            // The extension is dropped, so "a.png" and "a.jpg" give one name, as loadTexture
            // expects it.
            std::string name = file.path().stem().string();
            // It could not be chosen: loadTexture refuses the name.
            if (!validUtf8(name)) {
                if (log_) log_("picture skipped, its file name is not valid UTF-8: " + sanitizedUtf8(file.path().string()));
                continue;
            }
            names.insert(std::move(name));
        }
    }
}

}  // namespace pel
