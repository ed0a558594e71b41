/*
 * Checks textures in memory, the PNG round trip with optional downscaling, and the resource cache
 * that finds pictures by extensionless path. The tests write small pictures of known colours into
 * a temporary folder, register it as a root, load through the cache and compare texels, sizes,
 * pointers and log lines. Pointer identity matters throughout: a full-size texture keeps its
 * address while its texels are dropped and read back. Order matters too, since each load or
 * thumbnail request changes what is resident for the checks after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/resource/ImageCodec.h"
#include "platform/resource/Resources.h"

using namespace pel;

namespace {

// Gives a test its own folder on disk with a puzzle_img subfolder, and deletes it again at the end
// of the scope. The name joins process id, running test and tag, so parallel processes do not
// collide. It must be created inside a running test, because current_test_info() is null outside
// one. A test that needs two roots must pass different tags, or both would share one folder.
struct TempRoot {
    std::filesystem::path dir;
    explicit TempRoot(const std::string& tag = "") {
        dir = std::filesystem::temp_directory_path() /
              ("pelmora-res-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + tag);
        std::filesystem::create_directories(dir / "puzzle_img");
    }
    // Runs on a failed ASSERT as well, since that merely returns from the test body.
    ~TempRoot() { std::filesystem::remove_all(dir); }
};

// 2 x 2: bottom row red, green; top row blue, white.
Texture quad() { return Texture("q", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}); }

}  // namespace

TEST(Texture, ReadsFromTheBottomLeftAndClampsOutside) {
    // Coordinates outside the picture move to the nearest edge texel: (-5, -1) reads (0, 0), which
    // is red, and (9, 9) reads (1, 1), which is white.
    const Texture t = quad();
    EXPECT_EQ(t.getPixel(0, 0), Color::rgba(1, 0, 0));
    EXPECT_EQ(t.getPixel(1, 0), Color::rgba(0, 1, 0));
    EXPECT_EQ(t.getPixel(0, 1), Color::rgba(0, 0, 1));
    EXPECT_EQ(t.getPixel(-5, -1), Color::rgba(1, 0, 0));
    EXPECT_EQ(t.getPixel(9, 9), Color::rgba(1, 1, 1));
    // A 3 x 3 picture needs 36 bytes. Three do not fit the size, so the result is an empty
    // texture.
    EXPECT_TRUE(Texture("bad", 3, 3, {1, 2, 3}).empty());
    // With no edge texel to clamp to, an empty texture answers with alpha 0.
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
    // Blue belongs to the top row, so a vertical flip in either writing or reading would show red
    // here.
    EXPECT_EQ(t->getPixel(0, 1), Color::rgba(0, 0, 1));
    EXPECT_EQ(res.loadTexture("puzzle_img/quad"), t);  // cached, stable
    EXPECT_EQ(res.list("puzzle_img"), std::vector<std::string>{"quad"});
}

TEST(Resources, MissingBrokenAndEscapingPathsGiveNothingWithALogLine) {
    TempRoot root;
    std::ofstream(root.dir / "puzzle_img" / "broken.png") << "not a png at all";
    // This file lies one level above the registered root, so "../secret" names something that
    // exists but is outside it.
    std::ofstream(root.dir / "secret.png") << "x";
    Resources res;
    res.addRoot(root.dir / "puzzle_img");
    std::vector<std::string> lines;
    // The callback holds lines by reference and copies each message, because a string_view does
    // not own its characters.
    res.setLog([&](std::string_view l) { lines.emplace_back(l); });
    for (const char* path : {"nope", "broken", "../secret", "/etc/passwd", "a//b", ""}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so every refusal has to log a line of its own.
        lines.clear();
        EXPECT_EQ(res.loadTexture(path), nullptr);
        EXPECT_FALSE(lines.empty());
    }
}

namespace {

// Builds a w x h picture of one colour, four bytes per texel in RGBA order.
Texture solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < w * h; ++i) texels.insert(texels.end(), rgba.begin(), rgba.end());
    return Texture("solid", w, h, std::move(texels));
}

constexpr std::array<std::uint8_t, 4> kRed{255, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kGreen{0, 255, 0, 255};
constexpr std::array<std::uint8_t, 4> kBlue{0, 0, 255, 255};

}  // namespace

TEST(ImageCodec, ScalesTheLongSideDownAndKeepsTheProportions) {
    TempRoot root;
    struct Case {
        int w, h, maxSide, expectedW, expectedH;
    };
    // The long side becomes maxSide and the short side is rounded to the nearest texel, but never
    // below 1. For 16 x 4100 the width is 16 * 2048 / 4100 = 7.99, giving 8 where truncation would
    // give 7; for 1 x 5000 it is 0.41, held at 1. A picture already within the limit keeps its
    // size, and a limit of 0 means no scaling.
    for (const Case& c : {Case{4096, 16, 2048, 2048, 8}, Case{16, 4100, 2048, 8, 2048}, Case{1, 5000, 2048, 1, 2048},
                          Case{3, 9, 4, 1, 4}, Case{6, 6, 6, 6, 6}, Case{640, 480, 0, 640, 480}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at most " << c.maxSide);
        const auto file = root.dir / "p.png";
        ASSERT_TRUE(writePngFile(file, solid(c.w, c.h, kRed)));
        const auto t = readImageFile(file, "p", nullptr, c.maxSide);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), c.expectedW);
        EXPECT_EQ(t->height(), c.expectedH);
        // The far corner is the texel that would show it if averaging ran past the picture's edge
        // at an uneven ratio such as 4100 to 2048.
        EXPECT_EQ(t->getPixel(c.expectedW - 1, c.expectedH - 1), Color::rgba(1, 0, 0));
    }
}

TEST(ImageCodec, ScalingAveragesBlocksKeepsTheBottomRowFirstAndIgnoresTransparentColour) {
    TempRoot root;
    // 8 x 4, bottom two rows red then blue halves, top two rows green.
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::array<std::uint8_t, 4> c = y >= 2 ? kGreen : x < 4 ? kRed : kBlue;
            texels.insert(texels.end(), c.begin(), c.end());
        }
    ASSERT_TRUE(writePngFile(root.dir / "halves.png", Texture("h", 8, 4, texels)));
    // Halving 8 x 4 to 4 x 2 makes each result texel the average of a 2 x 2 block. Every block
    // here has a single colour, so the results must be exact, and a mixed colour would mean
    // misplaced blocks.
    const auto t = readImageFile(root.dir / "halves.png", "h", nullptr, 4);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->width(), 4);
    ASSERT_EQ(t->height(), 2);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(t->getPixel(x, 0), x < 2 ? Color::rgba(1, 0, 0) : Color::rgba(0, 0, 1));
        EXPECT_EQ(t->getPixel(x, 1), Color::rgba(0, 1, 0));
    }

    // A see-through green texel beside an opaque red one: red at half cover, no green tint.
    ASSERT_TRUE(writePngFile(root.dir / "edge.png", Texture("e", 2, 1, {0, 255, 0, 0, 255, 0, 0, 255})));
    const auto e = readImageFile(root.dir / "edge.png", "e", nullptr, 1);
    ASSERT_TRUE(e);
    // Colour is weighted by alpha: red is (0 * 0 + 255 * 255) / 255 = 255 and green is 255 * 0 /
    // 255 = 0. Alpha is the plain average, 127.5, rounded to 128. Averaging the channels without
    // weights would give half green.
    ASSERT_EQ(e->rgba(), (std::vector<std::uint8_t>{255, 0, 0, 128}));
}

TEST(Resources, PlayersPicturesComeFirstAndOnlyTheyAreScaledDown) {
    // The tags keep the two folders apart, as process id and test name are the same for both.
    TempRoot builtIn("-built-in"), player("-player");
    std::ofstream(player.dir / "puzzle_img" / "other.png") << "not a png";
    ASSERT_TRUE(writePngFile(builtIn.dir / "puzzle_img" / "other.png", solid(2, 2, kRed)));
    ASSERT_TRUE(writePngFile(builtIn.dir / "puzzle_img" / "cadi.png", solid(2, 2, kRed)));
    ASSERT_TRUE(writePngFile(player.dir / "puzzle_img" / "cadi.png", solid(Resources::kMaxPlayerSide * 2, 4, kBlue)));
    ASSERT_TRUE(writePngFile(builtIn.dir / "puzzle_img" / "wide.png", solid(Resources::kMaxPlayerSide + 100, 1, kRed)));
    Resources res;
    res.addRoot(builtIn.dir);
    // Added after the built-in root, yet searched before it.
    res.addPlayerRoot(player.dir);
    std::vector<std::string> lines;
    res.setLog([&](std::string_view l) { lines.emplace_back(l); });

    const Texture* cadi = res.loadTexture("puzzle_img/cadi");
    ASSERT_NE(cadi, nullptr);
    EXPECT_EQ(cadi->width(), Resources::kMaxPlayerSide);
    // The width is halved to the limit, so the height goes from 4 to 2.
    EXPECT_EQ(cadi->height(), 2);
    EXPECT_EQ(cadi->getPixel(0, 0), Color::rgba(0, 0, 1));
    EXPECT_TRUE(res.isPlayers("puzzle_img/cadi"));

    const Texture* wide = res.loadTexture("puzzle_img/wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width(), Resources::kMaxPlayerSide + 100);  // the build's own assets are as made
    EXPECT_FALSE(res.isPlayers("puzzle_img/wide"));

    // The player's broken file is reported and the built-in picture of that name is used.
    const Texture* other = res.loadTexture("puzzle_img/other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->width(), 2);
    // The answer follows the file that was really used, not the mere presence of a player's file
    // with that name.
    EXPECT_FALSE(res.isPlayers("puzzle_img/other"));
    // One line for the three loads: falling back to the built-in root for "wide", which the player
    // does not have, is not reported.
    EXPECT_EQ(lines.size(), 1u);
    // Names found in both roots are listed once, in sorted order.
    EXPECT_EQ(res.list("puzzle_img"), (std::vector<std::string>{"cadi", "other", "wide"}));
}

TEST(Resources, KeepOnlyLetsTheRestGoAndReadsKeptOnesAgainInPlace) {
    TempRoot root;
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(writePngFile(root.dir / "puzzle_img" / (std::string(name) + ".png"), quad()));
    Resources res;
    res.addRoot(root.dir);
    const Texture* a = res.loadTexture("puzzle_img/a");
    const Texture* b = res.loadTexture("puzzle_img/b");
    const Texture* c = res.loadTexture("puzzle_img/c");
    const Texture* made = res.addTexture("made/d", quad());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(res.residentCount(), 4u);
    // Each 2 x 2 picture takes 2 * 2 * 4 = 16 bytes.
    EXPECT_EQ(res.residentBytes(), 4u * 16u);

    // A null entry in the keep list is accepted, so callers need not filter out failed loads.
    res.keepOnly({a, nullptr});
    EXPECT_TRUE(b->empty());
    EXPECT_TRUE(c->empty());
    EXPECT_EQ(b->getPixel(0, 0).a, 0.f);  // a stale pointer reads nothing, safely
    EXPECT_FALSE(made->empty());          // made in code: nothing to read it again from
    EXPECT_EQ(res.residentCount(), 2u);
    EXPECT_EQ(res.residentBytes(), 2u * 16u);
    // A dropped picture stays known to the cache, so cached() can return a non-null texture that
    // is empty. Callers have to check empty() as well.
    EXPECT_EQ(res.cached("puzzle_img/b"), b);
    EXPECT_EQ(res.cached("puzzle_img/none"), nullptr);

    EXPECT_EQ(res.loadTexture("puzzle_img/b"), b);  // read again at the same address
    EXPECT_EQ(b->getPixel(0, 1), Color::rgba(0, 0, 1));
    res.keepOnly({c});  // whoever kept c's pointer sees it whole again
    EXPECT_EQ(c->getPixel(1, 0), Color::rgba(0, 1, 0));
    EXPECT_TRUE(a->empty());
    EXPECT_TRUE(b->empty());

    // Adding under an existing name changes the texture behind pointers already handed out,
    // including its size.
    EXPECT_EQ(res.addTexture("made/d", Texture("d2", 1, 1, {1, 2, 3, 4})), made);  // replaced in place
    EXPECT_EQ(made->width(), 1);
}

// Phones and cameras name their files "IMG_0001.JPG" or "photo.PNG".
TEST(Resources, FindsPicturesWhateverTheCaseOfTheirExtension) {
    TempRoot root;
    ASSERT_TRUE(writePngFile(root.dir / "puzzle_img" / "photo.PNG", solid(3, 2, kBlue)));
    ASSERT_TRUE(writePngFile(root.dir / "puzzle_img" / "mixed.Png", solid(2, 2, kRed)));
    std::ofstream(root.dir / "puzzle_img" / "notes.TXT") << "not a picture";
    Resources res;
    res.addPlayerRoot(root.dir);
    EXPECT_EQ(res.list("puzzle_img"), (std::vector<std::string>{"mixed", "photo"}));
    EXPECT_EQ(res.listPlayers("puzzle_img"), (std::vector<std::string>{"mixed", "photo"}));
    for (const char* name : {"photo", "mixed"}) {
        SCOPED_TRACE(name);
        std::string why;
        const Texture* t = res.loadTexture(std::string("puzzle_img/") + name, &why);
        ASSERT_NE(t, nullptr) << why;
        EXPECT_FALSE(t->empty());
        EXPECT_NE(res.loadThumbnail(std::string("puzzle_img/") + name, 16), nullptr);
    }
    // Only the extension is matched regardless of case.
    EXPECT_EQ(res.loadTexture("puzzle_img/PHOTO"), nullptr);  // the name itself is matched exactly
    EXPECT_EQ(res.loadTexture("puzzle_img/notes"), nullptr);
}

// A name that is not UTF-8 could be neither shown nor stored as it is: it is refused by name and
// left out of the lists, each with its reason.
TEST(Resources, APictureNameThatIsNotUtf8IsRefused) {
    TempRoot root;
    // In UTF-8 the byte E9 opens a three-byte sequence, and nothing follows it here, so the name
    // is malformed. The accented letter is properly C3 A9, as in the second file.
    const std::string bad = "caf\xe9";  // Latin-1
    ASSERT_TRUE(writePngFile(root.dir / "puzzle_img" / (bad + ".png"), solid(2, 2, kRed)));
    ASSERT_TRUE(writePngFile(root.dir / "puzzle_img" / "caf\xc3\xa9.png", solid(2, 2, kGreen)));
    Resources res;
    res.addPlayerRoot(root.dir);
    std::vector<std::string> lines;
    res.setLog([&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(res.list("puzzle_img"), std::vector<std::string>{"caf\xc3\xa9"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not valid UTF-8"), std::string::npos) << lines[0];
    std::string why;
    EXPECT_EQ(res.loadTexture("puzzle_img/" + bad, &why), nullptr);
    EXPECT_NE(why.find("not valid UTF-8"), std::string::npos) << why;
    // Sanitizing leaves valid text alone, so an unchanged result shows that the bad byte did not
    // reach the message.
    EXPECT_EQ(sanitizedUtf8(why), why);  // the reason itself can be shown and stored
    EXPECT_EQ(res.loadThumbnail("puzzle_img/" + bad, 16), nullptr);
    EXPECT_NE(res.loadTexture("puzzle_img/caf\xc3\xa9"), nullptr);
}

// Thumbnails are made once for a file as it is on disk and stay within their budget, the most
// recently asked first; the full-size pictures are not read for them.
TEST(Resources, ThumbnailsAreMadeOncePerFileAndKeptWithinTheirBudget) {
    TempRoot root;
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(writePngFile(root.dir / "puzzle_img" / (std::string(name) + ".png"), solid(64, 32, kRed)));
    Resources res;
    res.addPlayerRoot(root.dir);
    // A 64 x 32 picture limited to 16 becomes 16 x 8, or 512 bytes. The budget of 1024 therefore
    // holds exactly two, and a third pushes one out.
    constexpr std::size_t kThumbBytes = 16 * 8 * 4;
    res.setThumbnailBudget(2 * kThumbBytes);
    const Texture* a = res.loadThumbnail("puzzle_img/a", 16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 16);
    EXPECT_EQ(a->height(), 8);
    EXPECT_EQ(res.loadThumbnail("puzzle_img/a", 16), a);
    const Texture* b = res.loadThumbnail("puzzle_img/b", 16);
    const Texture* c = res.loadThumbnail("puzzle_img/c", 16);
    ASSERT_TRUE(b && c);
    EXPECT_TRUE(a->empty());  // the least recently asked went
    EXPECT_FALSE(b->empty());
    EXPECT_EQ(res.thumbnailCount(), 2u);
    EXPECT_EQ(res.thumbnailBytes(), 2 * kThumbBytes);
    // By now c was asked for more recently than b, so b is the one that makes room.
    EXPECT_EQ(res.loadThumbnail("puzzle_img/a", 16), a);  // made again in place
    EXPECT_FALSE(a->empty());
    EXPECT_TRUE(b->empty());
    // Thumbnails are counted apart from full-size pictures and do not show up in cached().
    EXPECT_EQ(res.residentCount(), 0u);
    EXPECT_EQ(res.cached("puzzle_img/a"), nullptr);
    const Texture* made = res.addTexture("puzzle_img/made", quad());
    EXPECT_EQ(res.loadThumbnail("puzzle_img/made", 16), made);  // no file to make one from

    // The file replaced on disk: a new thumbnail of the new picture.
    const auto file = root.dir / "puzzle_img" / "c.png";
    ASSERT_TRUE(writePngFile(file, solid(64, 32, kBlue)));
    // Moves the modification time clearly forward, since a rewrite this soon after the first could
    // otherwise carry the same timestamp on a coarse clock.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    const Texture* c2 = res.loadThumbnail("puzzle_img/c", 16);
    ASSERT_NE(c2, nullptr);
    // A changed file gets a texture at a new address, unlike a thumbnail that was dropped and made
    // again from an unchanged file.
    EXPECT_NE(c2, c);
    EXPECT_EQ(c2->getPixel(0, 0), Color::rgba(0, 0, 1));
    EXPECT_LE(res.thumbnailBytes(), 2 * kThumbBytes);

    // An unreadable file is not decoded again for every ask.
    std::ofstream(root.dir / "puzzle_img" / "broken.png") << "not a picture";
    std::vector<std::string> lines;
    res.setLog([&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(res.loadThumbnail("puzzle_img/broken", 16), nullptr);
    const std::size_t linesAfterFirst = lines.size();
    std::string why;
    EXPECT_EQ(res.loadThumbnail("puzzle_img/broken", 16, &why), nullptr);
    EXPECT_NE(why.find("resource unreadable"), std::string::npos) << why;
    // The remembered failure still fills in why and logs exactly one line per request.
    EXPECT_EQ(lines.size(), linesAfterFirst + 1);  // the refusal, not a second decode
}
