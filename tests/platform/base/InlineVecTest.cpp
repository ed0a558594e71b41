#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Checks.h"
#include "platform/base/InlineVec.h"
#include "platform/base/PointerSet.h"

using namespace pel;

namespace {

// The contents as text, so a failed comparison shows them.
template <class V>
std::string text(const V& v) {
    std::string out;
    for (const auto& s : v) out += s + ",";
    return out;
}

}  // namespace

// Strings own heap memory, so a lost, doubled or unmoved element shows up here or under the
// address sanitizer.
TEST(InlineVec, KeepsOrderAcrossTheMoveFromInlineToPooledStorage) {
    InlineVec<std::string, 2> v;
    for (int i = 0; i < 9; ++i) v.push_back("item number " + std::to_string(i));
    EXPECT_EQ(v.size(), 9u);
    EXPECT_GE(v.capacity(), 9u);
    EXPECT_EQ(v.front(), "item number 0");
    EXPECT_EQ(v.back(), "item number 8");
    v.erase(v.begin() + 1, v.begin() + 3);
    EXPECT_EQ(v.eraseIf([](const std::string& s) { return s.back() == '5' || s.back() == '7'; }), 2u);
    EXPECT_EQ(text(v), "item number 0,item number 3,item number 4,item number 6,item number 8,");
    EXPECT_THROW(v.at(5), std::out_of_range);
}

TEST(InlineVec, CopiesAndMovesFromEitherStorage) {
    for (const int count : {1, 2, 3, 20}) {
        SCOPED_TRACE(count);
        InlineVec<std::string, 2> a;
        for (int i = 0; i < count; ++i) a.emplace_back(30, static_cast<char>('a' + i));
        const std::string expected = text(a);
        InlineVec<std::string, 2> copy = a;
        EXPECT_EQ(text(copy), expected);
        InlineVec<std::string, 2> moved = std::move(a);
        EXPECT_EQ(text(moved), expected);
        EXPECT_TRUE(a.empty());  // NOLINT: a moved-from list is left empty and usable
        a.push_back("again");
        EXPECT_EQ(a.size(), 1u);
        copy = std::move(moved);
        EXPECT_EQ(text(copy), expected);
        copy = {"x", "y", "z"};
        EXPECT_EQ(text(copy), "x,y,z,");
    }
}

TEST(InlineVec, AppendingAnOwnElementWhileGrowingCopiesItFirst) {
    InlineVec<std::string, 2> v{std::string(40, 'p'), std::string(40, 'q')};
    v.push_back(v[0]);
    v.push_back(v[2]);
    EXPECT_EQ(text(v), text(InlineVec<std::string, 4>{std::string(40, 'p'), std::string(40, 'q'), std::string(40, 'p'),
                                                      std::string(40, 'p')}));
}

TEST(InlineVec, OwnsMoveOnlyElements) {
    InlineVec<std::unique_ptr<int>, 2> v;
    for (int i = 0; i < 5; ++i) v.push_back(std::make_unique<int>(i));
    v.erase(v.begin());
    v.resize(6);
    EXPECT_EQ(*v[0], 1);
    EXPECT_EQ(*v[3], 4);
    EXPECT_EQ(v[5], nullptr);
    v.resize(2);
    EXPECT_EQ(v.size(), 2u);
}

// The filter may only err towards "maybe": every member must be found after any run of erasures.
TEST(PointerSet, FindsEveryMemberThroughEraseAndRebuild) {
    std::vector<int> objects(20000);
    PointerSet set;
    for (int& o : objects) set.insert(&o);
    for (std::size_t i = 0; i < objects.size(); i += 2) EXPECT_TRUE(set.erase(&objects[i]));
    EXPECT_FALSE(set.erase(&objects[0]));
    EXPECT_EQ(set.size(), objects.size() / 2);
    for (std::size_t i = 0; i < objects.size(); ++i) ASSERT_EQ(set.contains(&objects[i]), i % 2 == 1) << i;
}

#if PEL_CHECKS
// Checked builds stop at a reach past the end instead of reading the neighbouring storage, in
// place or pooled.
TEST(InlineVecDeathTest, StopsAtAnIndexOrEndOutsideTheList) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InlineVec<int, 2> inPlace{1, 2};
    InlineVec<int, 2> pooled{1, 2, 3, 4, 5};
    EXPECT_DEATH((void)inPlace[2], "index out of range");
    EXPECT_DEATH((void)pooled[5], "index out of range");
    InlineVec<int, 2> empty;
    EXPECT_DEATH((void)empty.back(), "back of an empty list");
    EXPECT_DEATH((void)empty.front(), "front of an empty list");
    EXPECT_DEATH(empty.pop_back(), "pop_back of an empty list");
    EXPECT_DEATH(pooled.erase(pooled.end()), "erase outside the list");
}
#endif
