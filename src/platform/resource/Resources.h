#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resource/Texture.h"

namespace pel {

// Textures by resource path ("folder/name"), looked up as <root>/<path>.png: first in the
// player's roots, then in the build's roots, each kind in the order added, so a player's picture
// replaces a built-in one of the same name. Texels stay in memory (the game reads them at run time)
// until keepOnly() lets them go. A texture is handed out as a pointer that stays valid for the life
// of this object, also when its texels were let go: it then reads as empty until loaded again.
class Resources {
public:
    using LogFn = std::function<void(std::string_view)>;
    // A player's photo may be huge; the game shows it at most this large on its long side.
    static constexpr int kMaxPlayerSide = 2048;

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

    static void addFolderNames(const std::vector<Root>& roots, std::string_view folder, std::set<std::string>& names);
    bool readInto(Entry& entry, std::string_view resourcePath, std::string* failure);
    void report(const std::string& line, std::string* error) const;

    std::vector<Root> playerRoots_;
    std::vector<Root> roots_;
    std::map<std::string, Entry, std::less<>> cache_;
    LogFn log_;
};

}  // namespace pel
