/*
 * Checks the upgrade tables of LevelProperties on their own, without a game session. The expected
 * values and prices are written out here and compared with what the class returns for each kind
 * and step. firstSetting sets the starting steps and makes the tables, while firstValuesSetting
 * makes only the tables. The tests move through the steps by writing the public step fields,
 * mostly through stepOf, and then ask for the value, the price and whether the maximum is reached.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/LevelProperties.h"

using namespace pel;

namespace {

using Kind = EnumPropertiesType;

// Gives write access to the step field behind a kind, so that one loop can serve all kinds. A kind
// without a field gets a shared dummy, and writing to that leaves `p` unchanged.
int& stepOf(LevelProperties& p, Kind kind) {
    switch (kind) {
    case Kind::WorkerCount: return p.cr_WorkerCountIndex;
    case Kind::WorkerCapasity: return p.cr_WorkerCapasityIndex;
    case Kind::Speed: return p.cr_SpeedIndex;
    case Kind::Income: return p.cr_IncomeIndex;
    case Kind::MachineCount: return p.cr_MachineCountIndex;
    case Kind::MahineCapasity: return p.cr_MachineCapasityIndex;
    case Kind::Blank: break;
    }
    static int none = 0;
    return none;
}

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::WorkerCount: return "WorkerCount";
    case Kind::WorkerCapasity: return "WorkerCapasity";
    case Kind::Speed: return "Speed";
    case Kind::Income: return "Income";
    case Kind::MachineCount: return "MachineCount";
    case Kind::MahineCapasity: return "MahineCapasity";
    case Kind::Blank: break;
    }
    return "Blank";
}

// Speed and income share one table of values (tenths of the factor) and prices.
const std::vector<int> kSpeedValues = {10, 15, 18, 20, 22, 24, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37,
                                       38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
// Has 31 entries like the values above, one for each step from 0 to 30.
const std::vector<int> kSpeedPrices = {10,   20,   50,   100,  150,  200,  250,  300,  350, 400, 450,
                                       500,  550,  600,  650,  700,  750,  800,  850,  900, 950, 1000,
                                       1050, 1100, 1150, 1200, 1250, 1300, 1350, 1400, 1450};

// The two lists run in parallel and are indexed by step: at WorkerCount step 3 the value is 3 and
// the price 250.
struct Table {
    Kind kind;
    std::vector<int> values;
    std::vector<int> prices;
};

// Built on the first call and shared afterwards. The last step of each list is the maximum of that
// kind, so the price stored there is not one a player pays to go further.
const std::vector<Table>& tables() {
    static const std::vector<Table> t = {
        {Kind::WorkerCount,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {0, 25, 100, 250, 500, 1000, 2000, 3000, 4000, 5000, 0}},
        {Kind::WorkerCapasity, {0, 1, 2, 3, 4, 5}, {0, 25, 100, 500, 2000, 5000}},
        {Kind::Speed, kSpeedValues, kSpeedPrices},
        {Kind::Income, kSpeedValues, kSpeedPrices},
        {Kind::MachineCount, {1, 2, 3, 4, 5}, {0, 200, 1000, 3000, 0}},
        {Kind::MahineCapasity, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, std::vector<int>(11, 0)},
    };
    return t;
}

// Properties as a level starts with them. There is no owning level, which is enough for reading
// steps, values and prices.
LevelProperties started() {
    LevelProperties p;
    p.firstSetting(nullptr);
    return p;
}

}  // namespace

TEST(LevelProperties, FirstSettingSetsTheStartingStepsAndTheirPrices) {
    int owner = 0;
    // Just a recognisable address, used to check that firstSetting stores the pointer it is given.
    auto* level = reinterpret_cast<LevelPC*>(&owner);  // never dereferenced
    LevelProperties p;
    // A step other than the starting one, to show that firstSetting resets it to 0.
    p.cr_WorkerCountIndex = 7;
    p.firstSetting(level);
    EXPECT_EQ(p.level, level);

    struct Case {
        Kind kind;
        int step, value, price;
    };
    for (const Case& c : {Case{Kind::WorkerCount, 0, 0, 0}, Case{Kind::WorkerCapasity, 1, 1, 25},
                          // The value at speed step 1 is 15 although a level starts at factor 1.
                          Case{Kind::Speed, 1, 15, 20}, Case{Kind::Income, 1, 15, 20},
                          Case{Kind::MachineCount, 1, 2, 200}, Case{Kind::MahineCapasity, 1, 1, 0}}) {
        SCOPED_TRACE(nameOf(c.kind));
        EXPECT_EQ(p.propertiesIndex(c.kind), c.step);
        EXPECT_EQ(p.get_propertiesValues(c.kind), c.value);
        EXPECT_EQ(p.get_protpertiesMoneys(c.kind), c.price);
        EXPECT_FALSE(p.isPropertiesMax(c.kind));
    }
}

TEST(LevelProperties, EveryValueAndPriceAtEveryStepMatchesTheTablesAndStaysSoWhenRebuilt) {
    LevelProperties props = started();
    for (int build = 1; build <= 2; ++build) {
        // If the second build added to the tables, they would be twice as long and the old last
        // step would no longer be the maximum.
        if (build == 2) props.firstValuesSetting();  // rebuilt, not appended
        for (const Table& t : tables()) {
            ASSERT_EQ(t.values.size(), t.prices.size());
            const int last = static_cast<int>(t.values.size()) - 1;
            for (int step = 0; step <= last; ++step) {
                SCOPED_TRACE(testing::Message() << "build " << build << " " << nameOf(t.kind) << " step " << step);
                stepOf(props, t.kind) = step;
                EXPECT_EQ(props.propertiesIndex(t.kind), step);
                EXPECT_EQ(props.get_propertiesValues(t.kind), t.values[static_cast<std::size_t>(step)]);
                EXPECT_EQ(props.get_protpertiesMoneys(t.kind), t.prices[static_cast<std::size_t>(step)]);
                EXPECT_EQ(props.isPropertiesMax(t.kind), step == last);
            }
            // The inner loop sets each step itself, so the value left here does not influence the
            // next build.
            stepOf(props, t.kind) = 1;
        }
    }
}

TEST(LevelProperties, MaximumIsReachedAtTheLastStepOfEachKind) {
    LevelProperties props = started();
    struct Case {
        Kind kind;
        int lastStep;
    };
    // The last steps are written as numbers, independent of the tables above. For Speed that is
    // 30, the last of 31 entries counted from 0.
    for (const Case& c : {Case{Kind::WorkerCount, 10}, Case{Kind::WorkerCapasity, 5}, Case{Kind::Speed, 30},
                          Case{Kind::Income, 30}, Case{Kind::MachineCount, 4}, Case{Kind::MahineCapasity, 10}}) {
        SCOPED_TRACE(nameOf(c.kind));
        stepOf(props, c.kind) = c.lastStep - 1;
        EXPECT_FALSE(props.isPropertiesMax(c.kind));
        stepOf(props, c.kind) = c.lastStep;
        EXPECT_TRUE(props.isPropertiesMax(c.kind));
    }
}

TEST(LevelProperties, StepsOutsideTheTablesReadAsTheNearestEnd) {
    LevelProperties props = started();
    // Value, price and maximum are read as at step 10, the last one, but propertiesIndex still
    // returns the raw 25. Code that needs a step inside the table cannot rely on propertiesIndex
    // for it.
    props.cr_WorkerCountIndex = 25;  // e.g. restored from a damaged save
    EXPECT_TRUE(props.isPropertiesMax(Kind::WorkerCount));
    EXPECT_EQ(props.get_propertiesValues(Kind::WorkerCount), 10);
    EXPECT_EQ(props.get_protpertiesMoneys(Kind::WorkerCount), 0);
    EXPECT_EQ(props.propertiesIndex(Kind::WorkerCount), 25);

    // Below the table the first step counts, with value 10 and price 10, and that is not the
    // maximum.
    props.cr_SpeedIndex = -3;
    EXPECT_FALSE(props.isPropertiesMax(Kind::Speed));
    EXPECT_EQ(props.get_propertiesValues(Kind::Speed), 10);
    EXPECT_EQ(props.get_protpertiesMoneys(Kind::Speed), 10);
}

TEST(LevelProperties, EffectivePriceSequencesFromTheStartingSteps) {
    LevelProperties props = started();
    // From the starting step 1 up to the step before the last, which is the maximum.
    const std::vector<int> speedAndIncome(kSpeedPrices.begin() + 1, kSpeedPrices.end() - 1);
    struct Case {
        Kind kind;
        std::vector<int> prices;
    };
    // The price at a step is what it costs to leave that step. WorkerCount starts at step 0, so
    // its first worker is free, and the 5000 at the last step of WorkerCapasity is not reached.
    const Case cases[] = {
        {Kind::WorkerCount, {0, 25, 100, 250, 500, 1000, 2000, 3000, 4000, 5000}},
        {Kind::WorkerCapasity, {25, 100, 500, 2000}},
        {Kind::Speed, speedAndIncome},
        {Kind::Income, speedAndIncome},
        {Kind::MachineCount, {200, 1000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        std::vector<int> paid;
        // The limit of 100 ends the loop even if a kind never reports its maximum; the comparison
        // below then fails instead of the test hanging.
        while (!props.isPropertiesMax(c.kind) && paid.size() < 100) {
            paid.push_back(props.get_protpertiesMoneys(c.kind));
            ++stepOf(props, c.kind);
        }
        EXPECT_EQ(paid, c.prices);
    }
    EXPECT_EQ(speedAndIncome.size(), 29u);
}

TEST(LevelProperties, BlankAndUnknownKindsReadAsNothing) {
    LevelProperties props = started();
    // The values 7 and -1 stand for kinds without a table. They read as 0 and never as the
    // maximum, so a loop that buys until the maximum would not end for them.
    for (const Kind kind : {Kind::Blank, static_cast<Kind>(7), static_cast<Kind>(-1)}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(props.propertiesIndex(kind), 0);
        EXPECT_EQ(props.get_propertiesValues(kind), 0);
        EXPECT_EQ(props.get_protpertiesMoneys(kind), 0);
        EXPECT_FALSE(props.isPropertiesMax(kind));
    }
}

TEST(LevelProperties, FirstValuesSettingLeavesTheStepsAlone) {
    LevelProperties p;
    p.cr_WorkerCountIndex = 4;
    p.cr_SpeedIndex = 9;
    p.cr_MachineCapasityIndex = 3;
    p.firstValuesSetting();
    EXPECT_EQ(p.cr_WorkerCountIndex, 4);
    EXPECT_EQ(p.cr_SpeedIndex, 9);
    EXPECT_EQ(p.cr_MachineCapasityIndex, 3);
    // Step 9 of the speed table is 31, which shows that the tables were made around the step
    // already set.
    EXPECT_EQ(p.get_propertiesValues(EnumPropertiesType::Speed), 31);
}

TEST(LevelProperties, ReadsZeroBeforeTheTablesAreMade) {
    // Neither setting function has run, so there are no entries to read and the getters must
    // answer 0 even though the nearest-end rule has no end to use.
    const LevelProperties p;
    EXPECT_EQ(p.get_propertiesValues(EnumPropertiesType::Speed), 0);
    EXPECT_EQ(p.get_protpertiesMoneys(EnumPropertiesType::MachineCount), 0);
}
