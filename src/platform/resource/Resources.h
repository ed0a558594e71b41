#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resource/Texture.h"

namespace pel {

// Textures by resource path ("puzzle_img/cadi"), looked up as <root>/<path>.png in each root in
// order; the first root is the build's assets, later ones may be the player's own folders. Loaded
// textures stay in memory (their texels are read at run time) and are handed out as stable pointers.
class Resources {
public:
    using LogFn = std::function<void(std::string_view)>;

    void addRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    void setLog(LogFn log) { log_ = std::move(log); }

    // Null, with a log line, when no root has a readable image at that path.
    const Texture* loadTexture(std::string_view resourcePath);
    // Registers a texture made in code under a resource path (tests, generated content).
    const Texture* addTexture(std::string_view resourcePath, Texture texture);
    // Names (without extension) of the images in a resource folder across all roots, sorted, each once.
    std::vector<std::string> list(std::string_view folder) const;

private:
    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> cache_;
    LogFn log_;
};

}  // namespace pel
