#pragma once
// The decoders behind readImageFile; not for use elsewhere.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource/Texture.h"

namespace pel::imagedecode {

// Why a picture of w x h cannot be read (empty when it can): `whole` for one whose texels are all
// held at once while it is decoded.
std::string sizeRefusal(std::int64_t w, std::int64_t h, bool whole);
// The size a picture of w x h is read at: its long side brought down to maxSide (0: as it is).
void outputSize(int w, int h, int maxSide, int& outW, int& outH);

// `file` is open at its start; `shown` names it in the reasons.
std::optional<Texture> decodePng(std::FILE* file, const std::string& shown, std::string name, int maxSide,
                                 std::string* error);
std::optional<Texture> decodeJpeg(std::FILE* file, const std::string& shown, std::string name, int maxSide,
                                  std::string* error);

#ifndef __EMSCRIPTEN__
// The PNG file of a w x h picture given as RGBA rows from the top, appended to `out`.
bool encodePng(const std::uint8_t* rgbaTopDown, int w, int h, std::vector<unsigned char>& out, std::string* error);
#endif

}  // namespace pel::imagedecode
