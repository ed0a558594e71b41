/*
 * Gathers picture names from the palette table and the level catalogue, looks up a title for each,
 * then walks the title table itself for order and repeats. Both texts split into entries at '*'
 * and fields at ';'.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "data/PaletteTable.h"
#include "data/PictureTitles.h"
#include "ui/TextFit.h"

namespace pel::test {
namespace {

// Every picture the palette table and the level catalogue name has a title that fits a chooser
// cell; titles are distinct, so two cells never read alike.
TEST(PictureTitles, EveryBuiltInPictureHasADistinctTitleThatFitsACell) {
    std::set<std::string> names;
    for (const std::string& row : ZbFunc::stringToArray(PaletteTable::text(), "*"))
        names.insert(ZbFunc::stringToArray(row, ";").at(0));
    for (const std::string& entry : ZbFunc::stringToArray(LevelCatalogue::text(), "*")) {
        const std::vector<std::string> fields = ZbFunc::stringToArray(entry, ";");
        names.insert(fields.at(0));
        // at() throws on an entry with fewer than eleven fields, so a short one fails the test.
        for (const std::string& wall : ZbFunc::stringToArray(fields.at(10), ",")) names.insert(wall);
    }
    // An empty name has no title, as checked at the end, and would fail the loop.
    names.erase("");
    // Without a lower bound, a text that split into almost nothing would pass.
    ASSERT_GE(names.size(), 80u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string_view title = PictureTitles::titleOf(name);
        EXPECT_FALSE(title.empty());
        EXPECT_LE(textfit::charCount(title), PictureTitles::kMaxLabelChars);
        EXPECT_EQ(title.find('_'), std::string_view::npos);
    }
    std::set<std::string_view> titles;
    for (std::size_t i = 0; i < PictureTitles::count(); ++i) {
        const std::string_view name = PictureTitles::nameAt(i);
        // Strictly less also rules out a name listed twice.
        if (i > 0) {
            EXPECT_LT(PictureTitles::nameAt(i - 1), name) << "sorted, for the search";
        }
        EXPECT_TRUE(titles.insert(PictureTitles::titleOf(name)).second) << name;
    }
    EXPECT_TRUE(PictureTitles::titleOf("my_photo").empty());
    EXPECT_TRUE(PictureTitles::titleOf("").empty());
    EXPECT_EQ(PictureTitles::titleOf("cadi"), "Witch");
}

}  // namespace
}  // namespace pel::test
