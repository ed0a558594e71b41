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
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

const Texture* Resources::loadTexture(std::string_view resourcePath) {
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second.get();
    if (!safeResourcePath(resourcePath)) {
        if (log_) log_("resource path refused: " + std::string(resourcePath));
        return nullptr;
    }
    for (const auto& root : roots_) {
        for (const char* ext : {".png", ".jpg"}) {
            const std::filesystem::path file = root / (std::string(resourcePath) + ext);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            std::string error;
            if (auto tex = readImageFile(file, std::string(resourcePath), &error))
                return addTexture(resourcePath, std::move(*tex));
            if (log_) log_(error);
        }
    }
    if (log_) log_("resource not found: " + std::string(resourcePath));
    return nullptr;
}

const Texture* Resources::addTexture(std::string_view resourcePath, Texture texture) {
    auto owned = std::make_unique<Texture>(std::move(texture));
    const Texture* raw = owned.get();
    cache_.insert_or_assign(std::string(resourcePath), std::move(owned));
    return raw;
}

std::vector<std::string> Resources::list(std::string_view folder) const {
    std::set<std::string> names;
    for (const auto& [path, tex] : cache_) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
            names.insert(path.substr(folder.size() + 1));
    }
    if (safeResourcePath(folder)) {
        for (const auto& root : roots_) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(root / std::string(folder), ec)) {
                const auto ext = entry.path().extension();
                if (entry.is_regular_file(ec) && (ext == ".png" || ext == ".jpg")) names.insert(entry.path().stem().string());
            }
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace pel
