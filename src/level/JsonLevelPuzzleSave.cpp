/*
 * Fills a level's record from a semicolon-separated catalogue entry, copies the running level's
 * upgrade steps, gold and placed pieces into it, checks a record against the game's limits, and
 * keeps it as JSON text under a single store key. Filling from an entry resets the whole record,
 * so it has to come before anything that adds progress. Saving then overwrites just the progress
 * fields it gathers and leaves the puzzle's description standing. Reading a save back does not run
 * the range check; that is a separate call, needed before the fields are relied on as indexes or
 * sizes.
 */
#include "level/JsonLevelPuzzleSave.h"

#include <string>

#include "core/ZbFunc.h"
#include "level/LevelProperties.h"
#include "platform/base/Log.h"
#include "platform/store/PrefsStore.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel {

// The first six fields are assigned even when empty, while the later ones are taken only if they
// hold text, so a blank there keeps the record's default. The level and puzzle index come from the
// caller, not from the entry, and are set after the reset, which would otherwise wipe them.
void JsonLevelPuzzleSave::setFirstSetting(Log& log, Random& random, std::string_view puzzleStrIn, int puzzleIndex_,
                                          int level_) {
    // Own copy first: the entry may be this record's own puzzleStrJsonComplete, which the reset
    // below clears. Starting from zero keeps a reused record's saved progress out of the fields an
    // entry leaves empty.
    const std::string puzzleStr(puzzleStrIn);
    *this = JsonLevelPuzzleSave{};

    log.info("puzzle str : " + puzzleStr);
    puzzleStrJsonComplete = puzzleStr;
    level = level_;
    puzzleIndex = puzzleIndex_;

    std::vector<std::string> f = ZbFunc::stringToArray(puzzleStr, ";");
    // The fixed indexes below need the padding: a short entry would otherwise be read past its
    // end. Fields beyond the last index used are ignored.
    if (f.size() < kEntryFieldCount) {
        log.warn("level entry has " + std::to_string(f.size()) + " fields, the rest read as empty: " + puzzleStr);
        f.resize(kEntryFieldCount);
    }
    puzzleName = f[0];
    log.info("puzzle x" + f[1]);
    puzzleX = ZbFunc::stringToInt(f[1]);
    puzzleY = ZbFunc::stringToInt(f[2]);
    puzzleTotal = ZbFunc::stringToInt(f[3]);
    piciesShortType = ZbFunc::zbLevelValue(random, f[4], -1, -1);
    backgroundTexture = ZbFunc::zbLevelValue(random, f[5], -1, -1);

    if (!f[6].empty()) roomOrBackground = f[6];
    log.info("arrrrr: " + puzzleStr);
    if (!f[7].empty()) room_index = ZbFunc::stringToInt(f[7]);
    // The cast accepts any number, here and for the shape below; findFault is what refuses a value
    // other than 1 or 2.
    if (!f[8].empty()) gameplayingFormat = static_cast<EnumGameplayingFormat>(ZbFunc::stringToInt(f[8]));
    if (!f[9].empty()) piciesShapeType = static_cast<EnumPiciesShapeType>(ZbFunc::stringToInt(f[9]));
    if (!f[10].empty()) otherImages = ZbFunc::stringToArray(f[10], ",");
    if (!f[11].empty()) imagesIndex = ZbFunc::stringToInt(f[11]);
}

// Extra workers, their capacities and the offers are not gathered here: the record is stored with
// whatever it already holds for them.
void JsonLevelPuzzleSave::saveLevel(PrefsStore& store, Log& log, const LevelProperties& levelProperties,
                                    const PuzzlePC& puzzle, int gold_) {
    sv_workerCount = levelProperties.cr_WorkerCountIndex;
    sv_workerCapasity = levelProperties.cr_WorkerCapasityIndex;
    sv_income = levelProperties.cr_IncomeIndex;
    sv_speed = levelProperties.cr_SpeedIndex;
    sv_machineCount = levelProperties.cr_MachineCountIndex;
    sv_machineCapasity = levelProperties.cr_MachineCapasityIndex;

    // The list is rebuilt from the board at each save. Without the clear, a second save would list
    // the same pieces again, which findFault rejects as duplicates.
    sv_completed_picies.clear();
    sv_gold = gold_;
    // A piece in any status but PiciesEnd is left out, so one still on its way counts as not
    // placed when the save is read.
    for (const PiciePC* picie : puzzle.piciesGameList)
        if (picie != nullptr && picie->piciesStatusType == EnumPiciesStatusType::PiciesEnd)
            sv_completed_picies.push_back(picie->index);

    log.info("Level Kaydedildi ");
    saveJSON(store);
}

// Returns the first fault found as text for a message; an empty string means the record passed.
// The order matters, since later checks build on earlier ones: the grid sides are bounded before
// they are multiplied, and the cell count is settled before it sizes the list of placed pieces.
// With a catalogue size of 0 no puzzleIndex passes.
std::string JsonLevelPuzzleSave::findFault(int catalogueSize) const {
    const auto outside = [](int value, int lo, int hi) { return value < lo || value > hi; };
    const auto range = [](int lo, int hi) { return std::to_string(lo) + ".." + std::to_string(hi); };
    const auto field = [](const char* name, int value) { return std::string(name) + " " + std::to_string(value); };

    if (level < 0) return field("level", level) + " is negative";
    // An accepted name has no directory part. An empty name passes this test, which is why
    // puzzleName is checked for emptiness separately while a wall picture may be blank.
    const auto badName = [](const std::string& name) {
        return name.size() > kMaxPictureNameBytes || name.find_first_of("/\\") != std::string::npos;
    };
    // Gives the length instead of the name itself, so an overlong name does not swell the message.
    const auto nameFault = [](const char* what, const std::string& name) {
        return std::string(what) + " of " + std::to_string(name.size()) + " bytes is not a picture's file name";
    };
    if (puzzleName.empty() || badName(puzzleName)) return nameFault("puzzleName", puzzleName);
    // Panels are numbered from 0 to kLastWallPanel, hence one more picture than the last index.
    if (otherImages.size() > static_cast<std::size_t>(kLastWallPanel) + 1)
        return "otherImages lists " + std::to_string(otherImages.size()) + " pictures for " +
               std::to_string(kLastWallPanel + 1) + " wall panels";
    for (const std::string& name : otherImages)
        if (badName(name)) return nameFault("a wall picture", name);
    if (outside(puzzleIndex, 0, catalogueSize - 1))
        return field("puzzleIndex", puzzleIndex) + " is not a catalogue entry (" + range(0, catalogueSize - 1) + ")";
    if (outside(puzzleX, kMinGridSide, kMaxGridSide) || outside(puzzleY, kMinGridSide, kMaxGridSide))
        return "grid " + std::to_string(puzzleX) + "x" + std::to_string(puzzleY) + " has a side outside " +
               range(kMinGridSide, kMaxGridSide);
    const int cells = puzzleX * puzzleY;  // at most 64 x 64 here
    if (cells < kMinCells)
        return "grid " + std::to_string(puzzleX) + "x" + std::to_string(puzzleY) + " has fewer than " +
               std::to_string(kMinCells) + " cells";
    // The total is stored as well as the sides and must agree with them: a 10 x 12 grid has to say
    // 120.
    if (puzzleTotal != cells) return field("puzzleTotal", puzzleTotal) + " is not " + std::to_string(cells);
    if (outside(piciesShortType, 0, kLastOrder))
        return field("piciesShortType", piciesShortType) + " is outside " + range(0, kLastOrder);
    if (outside(backgroundTexture, 0, kLastTableTexture))
        return field("backgroundTexture", backgroundTexture) + " is outside " + range(0, kLastTableTexture);
    const int format = static_cast<int>(gameplayingFormat);
    if (outside(format, 1, 2)) return field("gameplayingFormat", format) + " is neither Normal nor Double";
    const int shape = static_cast<int>(piciesShapeType);
    if (outside(shape, 1, 2)) return field("piciesShapeType", shape) + " is neither Jigsaw nor Diamond";
    if (outside(imagesIndex, 0, kLastWallPanel))
        return field("imagesIndex", imagesIndex) + " is outside " + range(0, kLastWallPanel);

    // The upgrade steps are checked against freshly filled tables instead of fixed bounds, so a
    // change to a table's length carries over to this check.
    LevelProperties tables;
    tables.firstValuesSetting();
    const struct {
        const char* name;
        EnumPropertiesType kind;
        int step;
    } steps[] = {
        {"sv_workerCount", EnumPropertiesType::WorkerCount, sv_workerCount},
        {"sv_workerCapasity", EnumPropertiesType::WorkerCapasity, sv_workerCapasity},
        {"sv_income", EnumPropertiesType::Income, sv_income},
        {"sv_speed", EnumPropertiesType::Speed, sv_speed},
        {"sv_machineCount", EnumPropertiesType::MachineCount, sv_machineCount},
        {"sv_machineCapasity", EnumPropertiesType::MahineCapasity, sv_machineCapasity},
    };
    for (const auto& s : steps)
        if (!tables.isStepInTable(s.kind, s.step)) return field(s.name, s.step) + " is not a step of its table";

    // The two lists are parallel, with entry k of one belonging to entry k of the other. Equal
    // sizes are what allow the loop below to index both with the same k.
    if (sv_extraWorkers.size() != sv_extraWorkerCapasity.size() ||
        sv_extraWorkers.size() > static_cast<std::size_t>(kMaxExtraWorkers))
        return std::to_string(sv_extraWorkers.size()) + " extra workers with " +
               std::to_string(sv_extraWorkerCapasity.size()) + " capacities (at most " +
               std::to_string(kMaxExtraWorkers) + ", one each)";
    for (std::size_t k = 0; k < sv_extraWorkers.size(); ++k) {
        if (outside(sv_extraWorkers[k], 0, kExtraWorkerKinds - 1))
            return field("extra worker", sv_extraWorkers[k]) + " is outside " + range(0, kExtraWorkerKinds - 1);
        if (outside(sv_extraWorkerCapasity[k], 1, kMaxExtraWorkerCapasity))
            return field("extra worker capacity", sv_extraWorkerCapasity[k]) + " is outside " +
                   range(1, kMaxExtraWorkerCapasity);
    }
    // Offers are either absent or complete; a partly filled list is refused.
    if (!sv_offers.empty() && sv_offers.size() != static_cast<std::size_t>(kOfferCount))
        return std::to_string(sv_offers.size()) + " offers instead of " + std::to_string(kOfferCount);
    for (const int offer : sv_offers)
        if (outside(offer, 0, kExtraWorkerKinds - 1))
            return field("offer", offer) + " is outside " + range(0, kExtraWorkerKinds - 1);

    // A save lists each placed piece once.
    std::vector<char> listed(static_cast<std::size_t>(cells), 0);
    for (const int i : sv_completed_picies) {
        // Has to come before the lookup below, which uses the number as an index. On a board of
        // 120 cells the last valid piece is 119.
        if (outside(i, 0, cells - 1))
            return "placed piece " + std::to_string(i) + " is outside the board of " + std::to_string(cells);
        char& seen = listed[static_cast<std::size_t>(i)];
        if (seen) return "placed piece " + std::to_string(i) + " is listed twice";
        seen = 1;
    }
    return {};
}

// Gold and the capacity, income and speed steps do not count: a record in which only those have
// changed reports no progress.
bool JsonLevelPuzzleSave::hasProgress() const {
    return !sv_completed_picies.empty() || sv_machineCount > 0 || sv_workerCount > 0 || !sv_extraWorkers.empty();
}

// The first percentage is stored without touching either time; from the second on, each new value
// also sets timeLevel and adds to the total.
void JsonLevelPuzzleSave::addPercent_LevelCompletion(float percent, float timeLevel_) {
    if (levelListPercent.empty()) {
        levelListPercent.push_back(percent);
        return;
    }
    // Compares with the latest entry alone, so reporting the same percentage twice in a row adds
    // neither an entry nor its time. With 10 already listed, 10 after 40 s changes nothing, then
    // 20 after 50 s is appended and raises the total by 50.
    if (levelListPercent.back() == percent) return;
    levelListPercent.push_back(percent);
    timeLevel = timeLevel_;
    timePuzzleTotal += timeLevel_;
}

void JsonLevelPuzzleSave::saveJson(PrefsStore& store, const JsonLevelPuzzleSave& record) {
    store.setText(kKeyLastPuzzle, toJson(record));
}

// A missing save and an unreadable one both come back as nothing, but only the second is logged.
// Parsing fills a local record, so a half-read one never reaches the caller. The unreadable text
// stays in the store until clearJSON or the next save replaces it.
std::optional<JsonLevelPuzzleSave> JsonLevelPuzzleSave::getJson(const PrefsStore& store, Log& log) {
    if (!store.hasKey(kKeyLastPuzzle)) return std::nullopt;
    JsonLevelPuzzleSave record;
    const JsonReadResult result = fromJson(store.getText(kKeyLastPuzzle), record);
    if (!result.ok) {
        log.warn("saved level unreadable (" + result.error + "), to be discarded");
        return std::nullopt;
    }
    return record;
}

bool JsonLevelPuzzleSave::isSaveLevel(const PrefsStore& store) { return !store.hasKey(kKeyLastPuzzle); }

void JsonLevelPuzzleSave::clearJSON(PrefsStore& store) { store.deleteKey(kKeyLastPuzzle); }

}  // namespace pel
