#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource/Texture.h"

namespace pel {

// The most a picture file may be, checked before it is read: a photo of 48 megapixels is well
// under it.
inline constexpr std::uintmax_t kMaxImageFileBytes = 64u << 20;
// The most a picture may be, checked in its header before its texels are decoded.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;
// A picture decoded whole (an interlaced PNG, or any picture read at its own size) holds every texel
// at once, so it may be smaller; the others are read a row at a time and scaled down as they come.
inline constexpr std::int64_t kMaxWholeImagePixels = std::int64_t{4096} * 4096;

// PNG and JPEG pictures to textures, and textures to PNG. Failures come back as an empty optional
// or false with the reason in `error`. With maxSide > 0 an image whose long side is larger is scaled
// down (by averaging) while it is read, so that side is maxSide; the other side keeps the proportions.
std::optional<Texture> readImageFile(const std::filesystem::path& file, std::string name, std::string* error = nullptr,
                                     int maxSide = 0);
// Writes beside `file` and renames over it. Only a regular file is replaced: a device, a folder, a
// pipe or a symbolic link of that name is refused, so a picture never takes the place of something
// else (a link is not followed either; the rename would put the picture in place of the link). The
// folder must exist.
bool writePngFile(const std::filesystem::path& file, const Texture& texture, std::string* error = nullptr);
// Writes `bytes` beside `file` and renames the copy over it, so a crash never leaves half a file
// behind; refuses what writePngFile refuses.
bool writeFileReplacing(const std::filesystem::path& file, const std::vector<unsigned char>& bytes,
                        std::string* error = nullptr);
// Why writePngFile would refuse `file` (see above), or empty.
std::string replaceableFileProblem(const std::filesystem::path& file);

}  // namespace pel
