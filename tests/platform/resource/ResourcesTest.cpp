#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/resource/ImageCodec.h"
#include "platform/resource/Resources.h"

using namespace pel;

namespace {

struct TempRoot {
    std::filesystem::path dir;
    TempRoot() {
        dir = std::filesystem::temp_directory_path() /
              ("pelmora-res-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "puzzle_img");
    }
    ~TempRoot() { std::filesystem::remove_all(dir); }
};

// 2 x 2: bottom row red, green; top row blue, white.
Texture quad() {
    return Texture("q", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

}  // namespace

TEST(Texture, ReadsFromTheBottomLeftAndClampsOutside) {
    const Texture t = quad();
    EXPECT_EQ(t.getPixel(0, 0), Color::rgba(1, 0, 0));
    EXPECT_EQ(t.getPixel(1, 0), Color::rgba(0, 1, 0));
    EXPECT_EQ(t.getPixel(0, 1), Color::rgba(0, 0, 1));
    EXPECT_EQ(t.getPixel(-5, -1), Color::rgba(1, 0, 0));
    EXPECT_EQ(t.getPixel(9, 9), Color::rgba(1, 1, 1));
    EXPECT_TRUE(Texture("bad", 3, 3, {1, 2, 3}).empty());
    EXPECT_EQ(Texture().getPixel(0, 0).a, 0.f);
}

TEST(Resources, LoadsPngsByResourcePathAndKeepsTheirOrientation) {
    TempRoot root;
    ASSERT_TRUE(writePngFile(root.dir / "puzzle_img" / "quad.png", quad()));
    Resources res;
    res.addRoot(root.dir);
    const Texture* t = res.loadTexture("puzzle_img/quad");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->getPixel(0, 1), Color::rgba(0, 0, 1));
    EXPECT_EQ(res.loadTexture("puzzle_img/quad"), t);  // cached, stable
    EXPECT_EQ(res.list("puzzle_img"), std::vector<std::string>{"quad"});
}

TEST(Resources, MissingBrokenAndEscapingPathsGiveNothingWithALogLine) {
    TempRoot root;
    std::ofstream(root.dir / "puzzle_img" / "broken.png") << "not a png at all";
    std::ofstream(root.dir / "secret.png") << "x";
    Resources res;
    res.addRoot(root.dir / "puzzle_img");
    std::vector<std::string> lines;
    res.setLog([&](std::string_view l) { lines.emplace_back(l); });
    for (const char* path : {"nope", "broken", "../secret", "/etc/passwd", "a//b", ""}) {
        SCOPED_TRACE(path);
        lines.clear();
        EXPECT_EQ(res.loadTexture(path), nullptr);
        EXPECT_FALSE(lines.empty());
    }
}
