/*
 * Checks the saved state of a level: how a catalogue entry fills the record, how the record
 * becomes JSON and is read back, and which records are refused. An entry is a line of
 * semicolon-separated fields that setFirstSetting parses, drawing random values for range fields.
 * saveLevel then copies the upgrade steps, the gold and the placed pieces into the record and
 * stores it under one key, where getJson finds it. findFault judges a record and answers with an
 * empty text when it accepts it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelProperties.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/store/MemoryPrefsStore.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

using Record = pel::JsonLevelPuzzleSave;
using pel::EnumGameplayingFormat;
using pel::EnumPiciesShapeType;
using pel::EnumPiciesStatusType;

namespace {

// The fields are name, x, y, total, piece order, table texture, room or background, room index,
// format, shape, other images split by commas, and image index. A range such as 1_9 is drawn from
// 1 to 8, its upper end excluded. Empty numeric fields, as in the second entry, read as 0.
constexpr const char* kEntryCadi = "cadi;25;25;625;1_9;1_9;Room;0;1;1;cadi,kirmizi_cicek,wed3;0;";
constexpr const char* kEntrySpace = "pa_space;23;23;529;1_9;1_9;Background;;2;1;;;";

}  // namespace

// The fixture carries the class's name, so the class itself goes by Record here.
class JsonLevelPuzzleSave : public ::testing::Test {
protected:
    // Draws from the shared random_, so two calls with the same entry can differ in their range
    // fields.
    Record fromEntry(const std::string& entry, int index, int level) {
        Record r;
        r.setFirstSetting(log_, random_, entry, index, level);
        return r;
    }
    // A puzzle whose game pieces have the given indexes and states, in list order.
    pel::PuzzlePC& puzzleOf(const std::vector<std::pair<int, EnumPiciesStatusType>>& pieces) {
        // Pieces are added to the fixture's single puzzle, so a second call in one test would
        // extend the list. The puzzle gets raw pointers, which stay valid because growing a deque
        // at its end doesn't move its elements.
        for (const auto& [index, status] : pieces) {
            auto& p = pieces_.emplace_back();
            p.index = index;
            p.piciesStatusType = status;
            puzzle_.piciesGameList.push_back(&p);
        }
        return puzzle_;
    }
    // With nothing stored it marks the test as failed and returns a default record, so that the
    // remaining checks can still run.
    Record storedRecord() {
        const std::optional<Record> r = Record::getJson(store_, log_);
        EXPECT_TRUE(r.has_value());
        return r.value_or(Record{});
    }
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const auto& line : log_.lines())
            if (line.level == pel::LogLevel::Info) out.push_back(line.text);
        return out;
    }
    bool warned(const std::string& part) const {
        for (const auto& line : log_.lines())
            if (line.level == pel::LogLevel::Warn && line.text.find(part) != std::string::npos) return true;
        return false;
    }

    pel::MemoryPrefsStore store_;
    pel::Log log_;
    // A fixed seed makes the drawn fields the same on every run.
    pel::Random random_{7};
    std::deque<pel::PiciePC> pieces_;  // stable addresses for the puzzle's pointers
    pel::PuzzlePC puzzle_;
};

// Pins the exact bytes, key order included. The extra-worker and offer keys are absent because a
// fresh record has nothing to put in them.
TEST_F(JsonLevelPuzzleSave, AFreshRecordWritesEveryKeyInOrderWithEmptyListsAndTexts) {
    EXPECT_EQ(pel::toJson(Record{}),
              "{\"levelListPercent\":[],\"puzzleCompletionPiciesIndexList\":[],\"puzzleStrJsonComplete\":\"\","
              "\"puzzleName\":\"\",\"level\":0,\"puzzleIndex\":0,\"puzzleX\":0,\"puzzleY\":0,\"puzzleTotal\":0,"
              "\"piciesShortType\":0,\"backgroundTexture\":0,\"timeLevel\":0,\"timePuzzleTotal\":0,"
              "\"isLevelKayittanmiAcildi\":false,\"sv_workerCount\":0,\"sv_workerCapasity\":0,\"sv_income\":0,"
              "\"sv_speed\":0,\"sv_machineCount\":0,\"sv_machineCapasity\":0,\"sv_gold\":0,"
              "\"sv_completed_picies\":[],\"roomOrBackground\":\"\",\"room_index\":0,\"gameplayingFormat\":0,"
              "\"piciesShapeType\":0,\"otherImages\":[],\"imagesIndex\":0}");
}

// The keys added for what a relaunch keeps come last and only once they hold something, so a
// record that uses none keeps the bytes older builds write, and older builds skip them as unknown.
TEST_F(JsonLevelPuzzleSave, KeysAddedLaterAreWrittenLastOnlyWhenUsedAndReadBack) {
    Record r;
    const std::string old = pel::toJson(r);
    r.sv_extraWorkers = {4, 11};
    r.sv_extraWorkerCapasity = {3, 6};
    r.sv_offers = {4, 0, 11};
    r.sv_offersClosed = true;
    const std::string now = pel::toJson(r);
    // Both texts are compared without the old one's closing brace, since the new keys are inserted
    // just before it.
    ASSERT_EQ(now.substr(0, old.size() - 1), old.substr(0, old.size() - 1));
    EXPECT_EQ(now.substr(old.size() - 1), ",\"sv_extraWorkers\":[4,11],\"sv_extraWorkerCapasity\":[3,6],"
                                          "\"sv_offers\":[4,0,11],\"sv_offersClosed\":true}");
    Record back;
    ASSERT_TRUE(pel::fromJson(now, back).ok);
    EXPECT_EQ(back, r);
    // One search covers both keys, as "sv_offers" is also the start of "sv_offersClosed". The
    // extra-worker lists are still filled and don't matter here.
    r.sv_offers.clear();
    r.sv_offersClosed = false;
    EXPECT_EQ(pel::toJson(r).find("sv_offers"), std::string::npos);
}

TEST_F(JsonLevelPuzzleSave, ACatalogueEntryFillsTheRecord) {
    struct Case {
        const char* entry;
        int index, level;
        const char* name;
        int x, y, total;
        const char* roomOrBackground;
        EnumGameplayingFormat format;
        EnumPiciesShapeType shape;
        std::vector<std::string> otherImages;
    };
    const Case cases[] = {
        {kEntryCadi,
         0,
         0,
         "cadi",
         25,
         25,
         625,
         "Room",
         EnumGameplayingFormat::Normal,
         EnumPiciesShapeType::Jigsaw,
         {"cadi", "kirmizi_cicek", "wed3"}},
        {kEntrySpace,
         3,
         52,
         "pa_space",
         23,
         23,
         529,
         "Background",
         EnumGameplayingFormat::Double,
         EnumPiciesShapeType::Jigsaw,
         {}},
    };
    // The second entry is given index 3 and level 52, which shows that the two are stored
    // independently. Piece order and table texture aren't compared, because both entries draw them
    // at random.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const Record r = fromEntry(c.entry, c.index, c.level);
        EXPECT_EQ(r.puzzleStrJsonComplete, c.entry);
        EXPECT_EQ(r.puzzleIndex, c.index);
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.puzzleName, c.name);
        EXPECT_EQ(r.puzzleX, c.x);
        EXPECT_EQ(r.puzzleY, c.y);
        EXPECT_EQ(r.puzzleTotal, c.total);
        EXPECT_EQ(r.roomOrBackground, c.roomOrBackground);
        EXPECT_EQ(r.room_index, 0);
        EXPECT_EQ(r.gameplayingFormat, c.format);
        EXPECT_EQ(r.piciesShapeType, c.shape);
        EXPECT_EQ(r.otherImages, c.otherImages);
        EXPECT_EQ(r.imagesIndex, 0);
        EXPECT_TRUE(r.levelListPercent.empty());
        EXPECT_TRUE(r.sv_completed_picies.empty());
        EXPECT_FALSE(r.isLevelKayittanmiAcildi);
        EXPECT_EQ(r.timeLevel, 0.f);
        EXPECT_EQ(r.timePuzzleTotal, 0.f);
    }
}

TEST_F(JsonLevelPuzzleSave, LaterEntryFieldsLandInTheirOwnFields) {
    // Distinct numbers catch a field read from its neighbour's position.
    const Record r = fromEntry("n;4;5;20;3;6;Room;7;2;2;a,b;9;", 1, 1);
    EXPECT_EQ(r.piciesShortType, 3);
    EXPECT_EQ(r.backgroundTexture, 6);
    EXPECT_EQ(r.room_index, 7);
    EXPECT_EQ(r.gameplayingFormat, EnumGameplayingFormat::Double);
    EXPECT_EQ(r.piciesShapeType, EnumPiciesShapeType::Diamond);
    EXPECT_EQ(r.otherImages, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.imagesIndex, 9);
}

TEST_F(JsonLevelPuzzleSave, SetFirstSettingLogsTheEntryAsItReadsIt) {
    // The returned record is of no interest; the call is made for its log lines, which are
    // compared as a whole, so an added or reordered line fails too.
    fromEntry(kEntryCadi, 0, 0);
    EXPECT_EQ(infoLines(), (std::vector<std::string>{std::string("puzzle str : ") + kEntryCadi, "puzzle x25",
                                                     std::string("arrrrr: ") + kEntryCadi}));
}

// Reseeding for each of the 400 rounds gives varied draws that still repeat from run to run.
// Comparing whole sets proves both that no value from 1 to 8 is missing and that 0 and 9 never
// turn up.
TEST_F(JsonLevelPuzzleSave, RangeFieldsDrawEveryValueFromOneToEight) {
    std::set<int> shortTypes, backgrounds;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        random_.seed(seed);
        const Record r = fromEntry(kEntrySpace, 3, 3);
        shortTypes.insert(r.piciesShortType);
        backgrounds.insert(r.backgroundTexture);
    }
    const std::set<int> oneToEight = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(shortTypes, oneToEight);
    EXPECT_EQ(backgrounds, oneToEight);
}

TEST_F(JsonLevelPuzzleSave, AReusedRecordKeepsNothingOfItsPreviousLevel) {
    Record r = fromEntry(kEntryCadi, 0, 0);
    r.isLevelKayittanmiAcildi = true;
    r.sv_gold = 90;
    r.sv_speed = 4;
    r.sv_completed_picies = {1, 2};
    r.levelListPercent = {50.f};
    r.timePuzzleTotal = 12.f;

    // Its own entry text as the argument: the record must not read it after clearing it.
    r.setFirstSetting(log_, random_, r.puzzleStrJsonComplete, 0, 1);
    r.setFirstSetting(log_, random_, kEntrySpace, 3, 3);

    // The expected record makes its own draws from a generator that has moved on, so the two drawn
    // fields are copied over before the whole records are compared.
    Record expected = fromEntry(kEntrySpace, 3, 3);
    expected.piciesShortType = r.piciesShortType;
    expected.backgroundTexture = r.backgroundTexture;
    EXPECT_EQ(r, expected);
}

// Only three of the twelve fields are there. The total isn't worked out as 3 * 4 but stays 0, and
// the warning quotes the entry so that it can be found.
TEST_F(JsonLevelPuzzleSave, AShortEntryReadsItsMissingFieldsAsEmptyAndWarns) {
    const Record r = fromEntry("kisa;3;4", 5, 5);
    EXPECT_EQ(r.puzzleName, "kisa");
    EXPECT_EQ(r.puzzleX, 3);
    EXPECT_EQ(r.puzzleY, 4);
    EXPECT_EQ(r.puzzleTotal, 0);
    EXPECT_EQ(r.piciesShortType, 0);
    EXPECT_EQ(r.roomOrBackground, "");
    EXPECT_EQ(r.gameplayingFormat, EnumGameplayingFormat::Blank);
    EXPECT_TRUE(r.otherImages.empty());
    EXPECT_TRUE(warned("kisa;3;4"));
}

// Distinct step values from 1 to 6 expose any two fields that are swapped. Of the five pieces only
// those in PiciesEnd are stored, so 3 and 0 are left out, and 12, 7, 5 keep their list order
// without being sorted.
TEST_F(JsonLevelPuzzleSave, SaveLevelStoresStepsGoldAndThePiecesInTheFrameInListOrder) {
    pel::LevelProperties props;
    props.cr_WorkerCountIndex = 1;
    props.cr_WorkerCapasityIndex = 2;
    props.cr_IncomeIndex = 3;
    props.cr_SpeedIndex = 4;
    props.cr_MachineCountIndex = 5;
    props.cr_MachineCapasityIndex = 6;
    const pel::PuzzlePC& puzzle = puzzleOf({{12, EnumPiciesStatusType::PiciesEnd},
                                            {3, EnumPiciesStatusType::PiciesMove},
                                            {7, EnumPiciesStatusType::PiciesEnd},
                                            {0, EnumPiciesStatusType::PiciesSonNoktada},
                                            {5, EnumPiciesStatusType::PiciesEnd}});
    Record r = fromEntry(kEntryCadi, 0, 0);
    // A leftover from an earlier save; it must be replaced, not added to.
    r.sv_completed_picies = {99};

    r.saveLevel(store_, log_, props, puzzle, 321);

    const Record s = storedRecord();
    // The record in memory and the stored one have to agree, so saveLevel updates its own object
    // as well as the store.
    EXPECT_EQ(s, r);
    EXPECT_EQ(s.sv_workerCount, 1);
    EXPECT_EQ(s.sv_workerCapasity, 2);
    EXPECT_EQ(s.sv_income, 3);
    EXPECT_EQ(s.sv_speed, 4);
    EXPECT_EQ(s.sv_machineCount, 5);
    EXPECT_EQ(s.sv_machineCapasity, 6);
    EXPECT_EQ(s.sv_gold, 321);
    EXPECT_EQ(s.sv_completed_picies, (std::vector<int>{12, 7, 5}));
    EXPECT_EQ(infoLines().back(), "Level Kaydedildi ");
}

TEST_F(JsonLevelPuzzleSave, SaveLevelWithNoPieceInTheFrameStoresAnEmptyList) {
    const pel::PuzzlePC& puzzle =
        puzzleOf({{0, EnumPiciesStatusType::PiciesWait}, {1, EnumPiciesStatusType::PiciesWorkereYuklendi}});
    Record r = fromEntry(kEntryCadi, 0, 0);
    // Starts with old entries, so that an empty result proves the list is cleared even when no
    // piece qualifies.
    r.sv_completed_picies = {4, 5};

    r.saveLevel(store_, log_, pel::LevelProperties{}, puzzle, 0);

    EXPECT_TRUE(storedRecord().sv_completed_picies.empty());
}

// saveLevel copies the steps at the moment it is called and keeps no tie to the properties.
// Whatever is changed afterwards is absent from a reload until another save: speed reads 2 after
// the first save and 3 only after the second.
TEST_F(JsonLevelPuzzleSave, AStepBoughtAfterASaveIsStoredOnlyByTheNextSave) {
    pel::LevelProperties props;
    props.cr_SpeedIndex = 2;
    Record r = fromEntry(kEntryCadi, 0, 0);
    r.saveLevel(store_, log_, props, puzzle_, 100);
    props.cr_SpeedIndex = 3;  // the purchase, applied after its save

    EXPECT_EQ(storedRecord().sv_speed, 2);
    r.saveLevel(store_, log_, props, puzzle_, 40);
    EXPECT_EQ(storedRecord().sv_speed, 3);
    EXPECT_EQ(storedRecord().sv_gold, 40);
}

// The meaning is the reverse of what the name suggests: true says there is no stored level.
// Callers that use it to decide on loading must negate it.
TEST_F(JsonLevelPuzzleSave, IsSaveLevelIsTrueExactlyWhileNoLevelIsStored) {
    EXPECT_TRUE(Record::isSaveLevel(store_));
    fromEntry(kEntryCadi, 0, 0).saveJSON(store_);
    EXPECT_FALSE(Record::isSaveLevel(store_));
    Record::clearJSON(store_);
    EXPECT_TRUE(Record::isSaveLevel(store_));
    EXPECT_FALSE(store_.hasKey("lastPuzzle"));
}

TEST_F(JsonLevelPuzzleSave, GetJsonReadsBackTheWholeRecord) {
    Record r = fromEntry(kEntryCadi, 0, 4);
    r.levelListPercent = {12.5f, 40.25f};
    r.puzzleCompletionPiciesIndexList = {3, 1};
    // Values such as 1.8 and 7.3 have no exact binary form, so the JSON text needs enough digits
    // for the same float to come back; the comparison below is exact.
    r.timeLevel = 1.8f;
    r.timePuzzleTotal = 7.3f;
    r.isLevelKayittanmiAcildi = true;
    r.sv_gold = 77;
    r.sv_completed_picies = {8, 2};
    Record::saveJson(store_, r);

    EXPECT_EQ(storedRecord(), r);
}

// Nothing stored and unreadable text both give no record, but only the second logs a warning. The
// cut-off JSON is also left in the store.
TEST_F(JsonLevelPuzzleSave, GetJsonReportsWhatItCannotRead) {
    EXPECT_FALSE(Record::getJson(store_, log_).has_value());  // nothing stored
    EXPECT_FALSE(warned("unreadable"));

    store_.setText("lastPuzzle", "{\"puzzleName\":\"cadi\",\"level\":");
    EXPECT_FALSE(Record::getJson(store_, log_).has_value());
    EXPECT_TRUE(warned("unreadable"));
    EXPECT_TRUE(store_.hasKey("lastPuzzle"));  // discarding is the caller's decision
}

// A new percentage is appended, and from the second one on its time becomes timeLevel and is added
// to timePuzzleTotal. Here 7 and then 3 give a timeLevel of 3 and a total of 10; the 5 of the
// first entry and the 6 of the repeat are never counted.
TEST_F(JsonLevelPuzzleSave, AddPercentRecordsNewPercentagesAndTheirStageTimes) {
    Record r;
    r.addPercent_LevelCompletion(10.f, 5.f);  // the first: no stage time
    EXPECT_EQ(r.levelListPercent, (std::vector<float>{10.f}));
    EXPECT_EQ(r.timeLevel, 0.f);
    EXPECT_EQ(r.timePuzzleTotal, 0.f);

    r.addPercent_LevelCompletion(10.f, 6.f);  // a repeat: ignored
    EXPECT_EQ(r.levelListPercent, (std::vector<float>{10.f}));
    EXPECT_EQ(r.timeLevel, 0.f);

    r.addPercent_LevelCompletion(20.f, 7.f);
    r.addPercent_LevelCompletion(30.f, 3.f);
    EXPECT_EQ(r.levelListPercent, (std::vector<float>{10.f, 20.f, 30.f}));
    EXPECT_EQ(r.timeLevel, 3.f);
    EXPECT_EQ(r.timePuzzleTotal, 10.f);
}

// Works from two sides: records built from real entries must pass both fresh and near their
// limits, and then single changes to a good record test the bounds themselves.
TEST_F(JsonLevelPuzzleSave, TheCheckPassesEveryRecordTheGameWritesAndRefusesOnePastEachBound) {
    const auto entries = pel::ZbFunc::stringToArray(pel::LevelCatalogue::text(), "*");
    // Stops the test on a mismatch, because the loop below indexes entries up to kEntryCount.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(pel::LevelCatalogue::kEntryCount));
    // Every entry fresh, then with every step at the last of its table and all but one piece placed.
    for (int i = 0; i < pel::LevelCatalogue::kEntryCount; ++i) {
        SCOPED_TRACE(entries[static_cast<std::size_t>(i)]);
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            random_.seed(seed);
            Record r = fromEntry(entries[static_cast<std::size_t>(i)], i, 1000 + i);
            EXPECT_EQ(r.findFault(pel::LevelCatalogue::kEntryCount), "");
            r.sv_workerCount = 10;
            r.sv_workerCapasity = 5;
            r.sv_speed = r.sv_income = 30;
            r.sv_machineCount = 4;
            r.sv_machineCapasity = 10;
            // Starts at puzzleTotal - 2 because indexes end at puzzleTotal - 1. For 625 pieces it
            // stores 623 down to 0, which is 624 pieces with one still open.
            for (int k = r.puzzleTotal - 2; k >= 0; --k) r.sv_completed_picies.push_back(k);
            EXPECT_EQ(r.findFault(pel::LevelCatalogue::kEntryCount), "");
        }
    }

    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(Record&);
        bool accepted;
    };
    const Case cases[] = {
        {"2 x 2",
         [](Record& r) {
             r.puzzleX = r.puzzleY = 2;
             r.puzzleTotal = 4;
         },
         true},
        {"64 x 64",
         [](Record& r) {
             r.puzzleX = r.puzzleY = 64;
             r.puzzleTotal = 4096;
         },
         true},
        {"65 x 64",
         [](Record& r) {
             // 65 * 64 = 4160 exceeds both a side of 64 and a total of 4096, so this row doesn't
             // tell which limit refuses it.
             r.puzzleX = 65;
             r.puzzleY = 64;
             r.puzzleTotal = 4160;
         },
         false},
        {"1 x 64",
         [](Record& r) {
             r.puzzleX = 1;
             r.puzzleY = 64;
             r.puzzleTotal = 64;
         },
         true},
        {"2 x 1",
         [](Record& r) {
             // The smallest puzzle accepted here: two pieces with one placed. With 1 x 1 the
             // record is refused.
             r.puzzleX = 2;
             r.puzzleY = 1;
             r.puzzleTotal = 2;
             r.sv_completed_picies = {1};
         },
         true},
        {"1 x 1",
         [](Record& r) {
             r.puzzleX = r.puzzleY = 1;
             r.puzzleTotal = 1;
             r.sv_completed_picies = {};
         },
         false},
        {"0 x 64",
         [](Record& r) {
             r.puzzleX = 0;
             r.puzzleY = 64;
             r.puzzleTotal = 0;
             r.sv_completed_picies = {};
         },
         false},
        {"order 0 (drawn at play)", [](Record& r) { r.piciesShortType = 0; }, true},
        {"order 9", [](Record& r) { r.piciesShortType = 9; }, true},
        {"order 10", [](Record& r) { r.piciesShortType = 10; }, false},
        {"order -1", [](Record& r) { r.piciesShortType = -1; }, false},
        {"table texture 0", [](Record& r) { r.backgroundTexture = 0; }, true},
        {"table texture -1", [](Record& r) { r.backgroundTexture = -1; }, false},
        {"format Blank", [](Record& r) { r.gameplayingFormat = EnumGameplayingFormat::Blank; }, false},
        {"shape 3", [](Record& r) { r.piciesShapeType = static_cast<EnumPiciesShapeType>(3); }, false},
        {"wall panel -1", [](Record& r) { r.imagesIndex = -1; }, false},
        {"worker capacity 6", [](Record& r) { r.sv_workerCapasity = 6; }, false},
        {"income 31", [](Record& r) { r.sv_income = 31; }, false},
        {"machine capacity 11", [](Record& r) { r.sv_machineCapasity = 11; }, false},
        {"worker count 11", [](Record& r) { r.sv_workerCount = 11; }, false},
        {"piece -1",
         [](Record& r) {
             // The valid 0 in front shows that one bad index is enough to refuse the list.
             r.sv_completed_picies = {0, -1};
         },
         false},
        {"last piece", [](Record& r) { r.sv_completed_picies = {r.puzzleTotal - 1}; }, true},
        {"level -1", [](Record& r) { r.level = -1; }, false},
        {"entry -1", [](Record& r) { r.puzzleIndex = -1; }, false},
        {"extra workers 0 and 11 carrying 2 and 9",
         [](Record& r) {
             r.sv_extraWorkers = {0, 11};
             r.sv_extraWorkerCapasity = {2, 9};
         },
         true},
        {"extra worker 12",
         [](Record& r) {
             r.sv_extraWorkers = {12};
             // A capacity of 2 is acceptable by itself, so the refusal comes from worker 12. The
             // two lists run in parallel and must have the same length.
             r.sv_extraWorkerCapasity = {2};
         },
         false},
        {"extra worker carrying 10",
         [](Record& r) {
             r.sv_extraWorkers = {3};
             r.sv_extraWorkerCapasity = {10};
         },
         false},
        {"extra worker without its capacity", [](Record& r) { r.sv_extraWorkers = {3}; }, false},
        {"65 extra workers",
         [](Record& r) {
             r.sv_extraWorkers.assign(65, 1);
             r.sv_extraWorkerCapasity.assign(65, 2);
         },
         false},
        {"offers 0, 0, 11", [](Record& r) { r.sv_offers = {0, 0, 11}; }, true},
        {"two offers", [](Record& r) { r.sv_offers = {0, 1}; }, false},
        {"offer -1", [](Record& r) { r.sv_offers = {0, -1, 2}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each row keeps one change from leaking into the next, so a refusal
        // can be traced to that row alone.
        Record r = fromEntry(kEntryCadi, 0, 0);
        c.change(r);
        // An empty fault text means accepted; on a mismatch the text is printed to show which rule
        // spoke.
        EXPECT_EQ(r.findFault(pel::LevelCatalogue::kEntryCount).empty(), c.accepted)
            << r.findFault(pel::LevelCatalogue::kEntryCount);
    }
}
