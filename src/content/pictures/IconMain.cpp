// pelmora_icon <file.png>: paints the application icon, 256 x 256. Run by the build.
#include <iostream>
#include <string>

#include "content/pictures/IconPainter.h"
#include "platform/resource/ImageCodec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pelmora_icon <file.png>\n";
        return 2;
    }
    std::string error;
    if (!pel::writePngFile(argv[1], pel::IconPainter::paint(), &error)) {
        std::cerr << "pelmora_icon: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
