#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/resource/Texture.h"

namespace pel {

// PNG (and the other formats stb reads) to and from textures. Failures come back as an empty
// optional or false with the reason in `error`. With maxSide > 0 an image whose long side is larger
// is scaled down (by averaging) so that side is maxSide; the other side keeps the proportions.
std::optional<Texture> readImageFile(const std::filesystem::path& file, std::string name, std::string* error = nullptr,
                                     int maxSide = 0);
// Writes beside `file` and renames over it. Only a regular file is replaced: a device, a folder, a
// pipe or a symbolic link of that name is refused, so a picture never takes the place of something
// else (a link is not followed either; the rename would put the picture in place of the link). The
// folder must exist.
bool writePngFile(const std::filesystem::path& file, const Texture& texture, std::string* error = nullptr);
// Why writePngFile would refuse `file` (see above), or empty.
std::string replaceableFileProblem(const std::filesystem::path& file);

}  // namespace pel
