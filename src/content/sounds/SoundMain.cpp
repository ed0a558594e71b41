// pelmora_sounds <asset dir>: synthesises the game's clips into <dir>/sounds as WAV files. Run by
// the build; the same recipes give the same bytes.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "content/sounds/SoundSynth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pelmora_sounds <asset dir>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "pelmora_sounds: cannot create " << folder.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (const pel::synth::Clip& clip : pel::synth::allClips()) {
        const std::vector<std::uint8_t> bytes = pel::synth::encodeWav(clip.samples, clip.sampleRate);
        const std::filesystem::path file = folder / (clip.name + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "pelmora_sounds: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return 0;
}
