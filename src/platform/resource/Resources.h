#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resource/Texture.h"

namespace pel {

// Textures by resource path ("folder/name"), looked up as <root>/<path>.png (or .jpg, .jpeg; the
// extension in any case, so a phone's "photo.PNG" is found): first in the
// player's roots, then in the build's roots, each kind in the order added, so a player's picture
// replaces a built-in one of the same name. Texels stay in memory (the game reads them at run time)
// until keepOnly() lets them go. A texture is handed out as a pointer that stays valid for the life
// of this object, also when its texels were let go: it then reads as empty until loaded again.
class Resources {
public:
    using LogFn = std::function<void(std::string_view)>;
    // A player's photo may be huge; the game shows it at most this large on its long side.
    static constexpr int kMaxPlayerSide = 2048;
    // What the thumbnails of the picture chooser may hold in all (512 of 128 x 128).
    static constexpr std::size_t kThumbnailBudgetBytes = std::size_t{32} << 20;

    void addRoot(std::filesystem::path root) { roots_.push_back({std::move(root), false}); }
    // The player's own images: searched before the build's, scaled down to kMaxPlayerSide.
    void addPlayerRoot(std::filesystem::path root) { playerRoots_.push_back({std::move(root), true}); }
    void setLog(LogFn log) { log_ = std::move(log); }

    // Null, with a log line (and the reason in `error`), when no root has a readable image at that
    // path. A texture whose texels were let go is read again into the same object.
    const Texture* loadTexture(std::string_view resourcePath, std::string* error = nullptr);
    // Registers a texture made in code under a resource path (tests, generated content); it is never
    // let go. Replacing one keeps its address.
    const Texture* addTexture(std::string_view resourcePath, Texture texture);
    // The texture already known under that path, loaded or let go; null when never loaded.
    const Texture* cached(std::string_view resourcePath) const;
    // True when the texture at that path was read from one of the player's roots.
    bool isPlayers(std::string_view resourcePath) const;
    // Names (without extension) of the images in a resource folder across all roots, sorted, each once.
    std::vector<std::string> list(std::string_view folder) const;
    // The same for the player's roots alone: the images that are the player's own, whether read yet
    // or not.
    std::vector<std::string> listPlayers(std::string_view folder) const;

    // A small copy of the picture at that path, at most `side` texels on its long side, for a list
    // of pictures. It comes from the file loadTexture would read, without keeping the picture itself
    // (that is read row by row and scaled as it comes), and is made once for each file as it is on
    // disk: its path, size and time of change, so a picture replaced there is made anew. The most
    // recently asked thumbnails stay within the budget; an older one lets its texels go and is made
    // again, at the same address, when next asked. A texture made in code under that path, with no
    // file, is handed out itself. Null, with a log line, when nothing readable is there.
    const Texture* loadThumbnail(std::string_view resourcePath, int side, std::string* error = nullptr);
    void setThumbnailBudget(std::size_t bytes) { thumbnailBudget_ = bytes; }
    // Thumbnails holding texels, and the bytes of those texels.
    std::size_t thumbnailCount() const;
    std::size_t thumbnailBytes() const { return thumbnailBytes_; }

    // Lets go of the texels of every texture read from a file that is not in `shown`; one in `shown`
    // that was let go earlier is read again, so whoever kept its pointer sees it whole. Textures made
    // in code stay.
    void keepOnly(const std::vector<const Texture*>& shown);
    // Textures holding texels, and the bytes of those texels.
    std::size_t residentCount() const;
    std::size_t residentBytes() const;

private:
    struct Root {
        std::filesystem::path dir;
        bool players = false;
    };
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::filesystem::path file;  // where it was read from; empty for a texture made in code
        bool players = false;
    };

    struct Thumbnail {
        std::unique_ptr<Texture> texture;
        std::uint64_t lastAsked = 0;
        std::string failure;  // why this very file cannot be read; it is not tried again
    };

    void addFolderNames(const std::vector<Root>& roots, std::string_view folder, std::set<std::string>& names) const;
    // The picture file of a resource path in one root, whatever the case of its extension.
    static std::optional<std::filesystem::path> findFile(const Root& root, std::string_view resourcePath);
    bool readInto(Entry& entry, std::string_view resourcePath, std::string* failure);
    bool refused(std::string_view resourcePath, std::string* error) const;
    void trimThumbnails(const Thumbnail& keep);
    void report(const std::string& line, std::string* error) const;

    std::vector<Root> playerRoots_;
    std::vector<Root> roots_;
    std::map<std::string, Entry, std::less<>> cache_;
    // Keyed by file, size, time of change and side; never erased, so a handed-out pointer stays valid.
    std::map<std::string, Thumbnail, std::less<>> thumbnails_;
    std::uint64_t thumbnailClock_ = 0;
    std::size_t thumbnailBytes_ = 0;
    std::size_t thumbnailBudget_ = kThumbnailBudgetBytes;
    LogFn log_;
};

}  // namespace pel
