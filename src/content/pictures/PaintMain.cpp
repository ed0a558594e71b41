// pelmora_paint <asset dir>: paints the picture of every palette row into <dir>/puzzle_img and the
// table textures into <dir>/table. Run by the build; the same table gives the same bytes.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "content/pictures/PicturePainter.h"
#include "content/pictures/TablePainter.h"
#include "platform/resource/ImageCodec.h"
#include "puzzle/PuzzlePicture.h"

namespace {

struct Job {
    std::filesystem::path file;
    std::string name;
    std::vector<pel::Color> palette;  // empty: a table texture
    int tableIndex = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pelmora_paint <asset dir>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // With an error_code, create_directories reports failure through ec, so the message below can
    // name the folder.
    std::error_code ec;
    for (const char* folder : {"puzzle_img", "table"}) {
        std::filesystem::create_directories(root / folder, ec);
        if (ec) {
            std::cerr << "pelmora_paint: cannot create " << (root / folder).string() << ": " << ec.message() << "\n";
            return 1;
        }
    }

    std::vector<Job> jobs;
    pel::PuzzlePicture table;
    table.setPictureColors("");
    // Duplicates are dropped so that no two jobs, possibly on different threads, write the same
    // picture file.
    std::vector<std::string> names;
    for (const std::string& name : table.allPictureNames)
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    for (const std::string& name : names) {
        pel::PuzzlePicture row;
        row.setPictureColors(name);
        // The min means this can only shorten the row: extra colours go, and a short row is left
        // for PicturePainter to complete.
        row.colors.resize(std::min<std::size_t>(row.colors.size(), 5));
        jobs.push_back({root / "puzzle_img" / (name + ".png"), name, row.colors, 0});
    }
    for (int i = 0; i < pel::TablePainter::kCount; ++i)
        jobs.push_back({root / "table" / ("table_" + std::to_string(i) + ".png"), "table_" + std::to_string(i), {}, i});

    // Each file is painted from its own seed, so the work splits across threads freely.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        // The atomic increment gives each index to exactly one worker. Every worker overshoots
        // once before it stops: with 3 jobs and 2 workers the counter ends at 5. The jobs vector
        // is only read from here on, so it needs no lock.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            const pel::Texture picture = job.palette.empty() ? pel::TablePainter::paint(job.tableIndex)
                                                             : pel::PicturePainter::paint(job.name, job.palette);
            std::string error;
            if (!pel::writePngFile(job.file, picture, &error)) {
                std::cerr << "pelmora_paint: " << job.file.string() << ": " << error << "\n";
                // A failed file does not stop the others; the flag only turns the exit code into 1
                // at the end.
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into
    // one worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Counting starts at 1 because the main thread is a worker too.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // Joining comes before the flag is read and before the locals that the workers hold by
    // reference go away.
    for (std::thread& t : pool) t.join();
    if (failed) return 1;
    std::cout << "pelmora_paint: " << names.size() << " pictures and " << pel::TablePainter::kCount
              << " table textures in " << root.string() << "\n";
    return 0;
}
