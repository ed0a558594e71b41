/*
 * Checks the contrast figure and the choice of a legible text colour, first on fixed colours and a
 * sweep of papers, then on the level-end panel with the palettes of the catalogue. An ink that
 * reaches kMinContrast on its paper is kept, and another gives way to black or white. The game
 * part sets a picture's colours, recolours the panel and reads the colours back from its elements,
 * so it covers the panel as well as the function.
 */
#include <set>
#include <string>

#include "GameFixture.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePicture.h"
#include "ui/PanelMain.h"
#include "ui/ReadableInk.h"

namespace pel::test {
namespace {

TEST(ReadableInk, ContrastFollowsTheLuminanceOfBothColours) {
    const Color black = Color::rgba(0.f, 0.f, 0.f), white = Color::rgba(1.f, 1.f, 1.f);
    // White has luminance 1 and black 0; with 0.05 added to both, the ratio is 1.05 / 0.05 = 21,
    // the highest there is. Swapping the two must not change it.
    EXPECT_NEAR(readable::contrast(black, white), 21.f, 1e-3f);
    EXPECT_NEAR(readable::contrast(white, black), 21.f, 1e-3f);
    EXPECT_NEAR(readable::contrast(white, white), 1.f, 1e-6f);
    // #777777 on white is the usual 4.48:1 example.
    EXPECT_NEAR(readable::contrast(Color::rgba(0x77 / 255.f, 0x77 / 255.f, 0x77 / 255.f), white), 4.48f, 0.01f);
}

TEST(ReadableInk, InkThatReadsIsKeptAndInkThatDoesNotTurnsBlackOrWhite) {
    struct Case {
        const char* what;
        Color ink, paper, expected;
    };
    const Color navy = Color::rgba(0.1f, 0.12f, 0.3f), cream = Color::rgba(0.98f, 0.95f, 0.85f);
    const Color rose = Color::rgba(0.85f, 0.45f, 0.5f), plum = Color::rgba(0.55f, 0.25f, 0.4f);
    const Color mustard = Color::rgba(0.85f, 0.7f, 0.2f), olive = Color::rgba(0.5f, 0.5f, 0.2f);
    for (const Case& c : {Case{"navy on cream reads", navy, cream, navy},
                          Case{"rose on plum (about 2:1) turns white", rose, plum, Color::rgba(1.f, 1.f, 1.f)},
                          Case{"olive on mustard (about 1.9:1) turns black", olive, mustard, Color::rgba(0.f, 0.f, 0.f)}}) {
        SCOPED_TRACE(c.what);
        const Color got = readable::ink(c.ink, c.paper);
        EXPECT_EQ(got, c.expected);
        EXPECT_GE(readable::contrast(got, c.paper), readable::kMinContrast);
    }
    // Whatever the paper, the ink chosen reads.
    for (int v = 0; v <= 255; v += 5)
        for (const Color paper : {Color::rgba(v / 255.f, v / 255.f, v / 255.f), Color::rgba(v / 255.f, 0.5f, 0.f),
                                  Color::rgba(0.f, v / 255.f, 1.f)}) {
            // Ink equal to its paper has a contrast of 1 and must be replaced. The contrasts of
            // black and of white with one paper multiply to 21, so the better of them is at least
            // about 4.58.
            EXPECT_GE(readable::contrast(readable::ink(paper, paper), paper), readable::kMinContrast) << v;
        }
}

class ReadableInkGame : public GameFixture {};

// Every picture of the catalogue colours the level-end panel from its palette; its title and the
// Next button's label read on it.
TEST_F(ReadableInkGame, TheLevelEndTextsReadOnEveryCataloguePalette) {
    startGame();
    PanelMain& pm = *mc().pm;
    const auto colourOf = [&](const char* path) { return pm.gameEndUI->findPath(path)->getComponent<UiElement>()->color; };
    std::set<std::string> seen;
    // Entries are separated by "*" and their fields by ";", the picture's name being the first
    // field.
    for (const std::string& entry : ZbFunc::stringToArray(LevelCatalogue::text(), "*")) {
        const std::string name = ZbFunc::stringToArray(entry, ";").front();
        // A picture used on several levels is checked once; an empty name, as after a closing
        // separator, is passed over.
        if (name.empty() || !seen.insert(name).second) continue;
        SCOPED_TRACE(name);
        lc().currentPuzzlePicture->setPictureColors(name);
        // With fewer than five colours the panel would keep its old ones, and the checks would
        // measure the picture before.
        ASSERT_GE(lc().currentPuzzlePicture->colors.size(), 5u);
        pm.puzzleRengineGoreUIElemanlarininRenkleriniAyarla();
        for (const auto& [text, paper] : {std::pair{"Top/Text1", "Top"}, std::pair{"Top/Text2", "Top"},
                                          std::pair{"NextButton/Text", "NextButton"}})
            EXPECT_GE(readable::contrast(colourOf(text), colourOf(paper)), readable::kMinContrast) << text;
    }
    // Shows that the catalogue was really split into names and that the loop did its work.
    EXPECT_GT(seen.size(), 20u);
}

}  // namespace
}  // namespace pel::test
