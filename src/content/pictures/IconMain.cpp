// pelmora_icon <file.png> [size]: paints the application icon, 256 x 256 unless a size (16 to 1024)
// is given (the web page's icons). Run by the build.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "content/pictures/IconPainter.h"
#include "platform/resource/ImageCodec.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: pelmora_icon <file.png> [size 16..1024]\n";
        return 2;
    }
    int size = pel::IconPainter::kSize;
    if (argc == 3) {
        const std::string_view text = argv[2];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::cerr << "pelmora_icon: the size must be a whole number from 16 to 1024, not " << text << "\n";
            return 2;
        }
    }
    std::string error;
    if (!pel::writePngFile(argv[1], pel::IconPainter::paint(size), &error)) {
        std::cerr << "pelmora_icon: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
