#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/resource/ImageCodec.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

pel::Texture solid(int side) {
    return pel::Texture("s", side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 200));
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A picture takes the place of a regular file or of nothing; whatever else has the name stays as it
// was, nothing is left beside it and no folder is made.
TEST(PngWriter, RefusesWhatIsNoRegularFileAndAMissingFolderLeavingNothingBehind) {
    pel::test::TempDir dir;
    const fs::path keep = dir / "keep.txt";
    std::ofstream(keep) << "kept";
    fs::create_symlink(keep, dir / "link.png");
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.png" / "inside");
    const std::set<std::string> before = namesIn(dir.path());
    struct Case {
        const char* name;
        fs::path target;
        const char* why;
    };
    const Case cases[] = {
        {"a symbolic link", dir / "link.png", "is a symbolic link"},
        {"a pipe", dir / "fifo.png", "exists and is not a regular file"},
        {"a folder", dir / "folder.png", "exists and is not a regular file"},
        {"a missing folder chain", dir / "no" / "such" / "shot.png", "no folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(pel::writePngFile(c.target, solid(4), &error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(pel::replaceableFileProblem(c.target), error);
    }
    EXPECT_EQ(namesIn(dir.path()), before);
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(contentOf(keep), "kept");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.png" / "inside"));

    // A regular file is replaced, and a new name written, with nothing left beside them.
    std::string error;
    EXPECT_TRUE(pel::writePngFile(keep, solid(4), &error)) << error;
    EXPECT_TRUE(pel::writePngFile(dir / "new.png", solid(4), &error)) << error;
    EXPECT_EQ(contentOf(keep).substr(1, 3), "PNG");
    std::set<std::string> after = before;
    after.insert("new.png");
    EXPECT_EQ(namesIn(dir.path()), after);
}

// A write that fails half way (here a file size limit, in a child of its own) removes its copy.
TEST(PngWriter, AFailedWriteRemovesItsCopy) {
    pel::test::TempDir dir;
    const auto writeUnderALimit = [&dir] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
        // Noise does not compress: far beyond the limit.
        std::vector<std::uint8_t> texels(256 * 256 * 4);
        std::uint32_t x = 12345;
        for (std::uint8_t& t : texels) t = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
        std::string error;
        if (pel::writePngFile(dir / "shot.png", pel::Texture("n", 256, 256, std::move(texels)), &error)) return 3;
        return namesIn(dir.path()).empty() ? 0 : 4;
    };
    EXPECT_EXIT(std::_Exit(writeUnderALimit()), testing::ExitedWithCode(0), "");
}

// The file takes the smallest colour type that holds the picture exactly, and reads back texel for
// texel: a palette up to 256 colours (translucent ones too), RGB when opaque, RGBA otherwise.
TEST(PngWriter, WritesTheSmallestExactColourTypeAndReadsBackTheSameTexels) {
    struct Case {
        const char* name;
        int colours;  // distinct colours in the picture
        bool opaque;
        int colourType;  // byte 25 of the file: 3 palette, 2 RGB, 6 RGBA
    };
    const Case cases[] = {
        {"palette", 256, true, 3},
        {"translucentPalette", 200, false, 3},
        {"rgb", 257, true, 2},
        {"rgba", 300, false, 6},
    };
    pel::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = 40;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
        for (int i = 0; i < side * side; ++i) {
            const int k = i % c.colours;
            rgba[static_cast<std::size_t>(i) * 4 + 0] = static_cast<std::uint8_t>(k * 7);
            rgba[static_cast<std::size_t>(i) * 4 + 1] = static_cast<std::uint8_t>(k / 3);
            rgba[static_cast<std::size_t>(i) * 4 + 2] = static_cast<std::uint8_t>(255 - k);
            rgba[static_cast<std::size_t>(i) * 4 + 3] = c.opaque ? 255 : static_cast<std::uint8_t>(k % 2 ? 255 : 40 + k % 7);
        }
        const pel::Texture picture("p", side, side, rgba);
        const fs::path file = dir / (std::string(c.name) + ".png");
        std::string error;
        ASSERT_TRUE(pel::writePngFile(file, picture, &error)) << error;
        const std::string bytes = contentOf(file);
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(bytes[25])), c.colourType);
        const std::optional<pel::Texture> back = pel::readImageFile(file, "p", &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->rgba(), picture.rgba());
    }
}
