// pelmora_paint <asset dir>: paints the picture of every palette row into <dir>/puzzle_img and the
// table textures into <dir>/table. Run by the build; the same table gives the same bytes.
// pelmora_paint --sheet <file.png> [tile] [columns]: a contact sheet of every picture with its name,
// and per picture the share of detailed pieces on a 40x40 cut.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "content/pictures/ContactSheet.h"
#include "content/pictures/PicturePainter.h"
#include "content/pictures/TablePainter.h"
#include "platform/resource/ImageCodec.h"
#include "puzzle/PuzzlePicture.h"

namespace {

// One output file. The palette doubles as the switch between the two painters, so a picture job
// must carry at least one colour; tableIndex is read just when the palette is empty.
struct Job {
    std::filesystem::path file;
    std::string name;
    std::vector<pel::Color> palette;  // empty: a table texture
    int tableIndex = 0;
};

// Keeps the first occurrence of each non-empty name, in table order. Duplicates must go, because
// two jobs with one name could write the same file from two threads.
std::vector<std::string> pictureNames() {
    pel::PuzzlePicture table;
    table.setPictureColors("");
    std::vector<std::string> names;
    for (const std::string& name : table.allPictureNames)
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

// The min matters: a plain resize to 5 would pad a short row with default colours, and the painter
// would take them as given instead of mixing the missing ones itself.
std::vector<pel::Color> paletteOf(const std::string& name) {
    pel::PuzzlePicture row;
    row.setPictureColors(name);
    row.colors.resize(std::min<std::size_t>(row.colors.size(), 5));
    return row.colors;
}

int parseCount(const char* text, int fallback, int lo, int hi) {
    try {
        const int v = std::stoi(text);
        return v >= lo && v <= hi ? v : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

int contactSheet(int argc, char** argv) {
    const std::filesystem::path file = argv[2];
    const int tile = argc > 3 ? parseCount(argv[3], 160, 16, 1024) : 160;
    const int columns = argc > 4 ? parseCount(argv[4], 10, 1, 64) : 10;
    const std::vector<std::string> names = pictureNames();
    std::vector<pel::Texture> pictures;
    pictures.reserve(names.size());
    for (const std::string& name : names) pictures.push_back(pel::PicturePainter::paint(name, paletteOf(name)));
    std::vector<pel::ContactSheet::Entry> entries;
    int lowest = 1000;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The entry points into pictures, so that vector must be complete by now and must not grow
        // until the sheet is made.
        entries.push_back({names[i], &pictures[i]});
        // The share is in tenths of a percent: 873 prints as 87.3%. This is why lowest starts at
        // 1000, the highest possible value.
        const int share = pel::PicturePainter::detailedPieceShare(pictures[i], 40, 4);
        lowest = std::min(lowest, share);
        std::cout << names[i] << " " << share / 10 << "." << share % 10 << "%\n";
    }
    std::cout << "lowest share of detailed pieces on 40x40: " << lowest / 10 << "." << lowest % 10 << "%\n";
    std::string error;
    if (!pel::writePngFile(file, pel::ContactSheet::make(entries, tile, columns), &error)) {
        std::cerr << "pelmora_paint: " << file.string() << ": " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--sheet") return contactSheet(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: pelmora_paint <asset dir> | --sheet <file.png> [tile] [columns]\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code ec;
    for (const char* folder : {"puzzle_img", "table"}) {
        std::filesystem::create_directories(root / folder, ec);
        if (ec) {
            std::cerr << "pelmora_paint: cannot create " << (root / folder).string() << ": " << ec.message() << "\n";
            return 1;
        }
    }

    // Finished before the threads start and only read afterwards, so the workers share it without
    // a lock.
    std::vector<Job> jobs;
    const std::vector<std::string> names = pictureNames();
    for (const std::string& name : names) jobs.push_back({root / "puzzle_img" / (name + ".png"), name, paletteOf(name), 0});
    for (int i = 0; i < pel::TablePainter::kCount; ++i)
        jobs.push_back({root / "table" / ("table_" + std::to_string(i) + ".png"), "table_" + std::to_string(i), {}, i});

    // Each file is painted from its own seed, so the work splits across threads freely.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one worker. A failed write sets the
        // flag and the loop goes on to the next job.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            const pel::Texture picture = job.palette.empty() ? pel::TablePainter::paint(job.tableIndex)
                                                             : pel::PicturePainter::paint(job.name, job.palette);
            std::string error;
            if (!pel::writePngFile(job.file, picture, &error)) {
                std::cerr << "pelmora_paint: " << job.file.string() << ": " << error << "\n";
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Starts at 1 because the main thread runs work() too: with threads == 4, three are spawned.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use locals of main by reference, so they must be joined before it returns and
    // before failed decides the exit code.
    for (std::thread& t : pool) t.join();
    if (failed) return 1;
    std::cout << "pelmora_paint: " << names.size() << " pictures and " << pel::TablePainter::kCount
              << " table textures in " << root.string() << "\n";
    return 0;
}
