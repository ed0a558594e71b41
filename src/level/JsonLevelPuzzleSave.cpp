#include "level/JsonLevelPuzzleSave.h"

#include <string>

#include "core/ZbFunc.h"
#include "level/LevelProperties.h"
#include "platform/base/Log.h"
#include "platform/store/PrefsStore.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel {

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
    if (!f[8].empty()) gameplayingFormat = static_cast<EnumGameplayingFormat>(ZbFunc::stringToInt(f[8]));
    if (!f[9].empty()) piciesShapeType = static_cast<EnumPiciesShapeType>(ZbFunc::stringToInt(f[9]));
    if (!f[10].empty()) otherImages = ZbFunc::stringToArray(f[10], ",");
    if (!f[11].empty()) imagesIndex = ZbFunc::stringToInt(f[11]);
}

void JsonLevelPuzzleSave::saveLevel(PrefsStore& store, Log& log, const LevelProperties& levelProperties,
                                    const PuzzlePC& puzzle, int gold_) {
    sv_workerCount = levelProperties.cr_WorkerCountIndex;
    sv_workerCapasity = levelProperties.cr_WorkerCapasityIndex;
    sv_income = levelProperties.cr_IncomeIndex;
    sv_speed = levelProperties.cr_SpeedIndex;
    sv_machineCount = levelProperties.cr_MachineCountIndex;
    sv_machineCapasity = levelProperties.cr_MachineCapasityIndex;

    sv_completed_picies.clear();
    sv_gold = gold_;
    for (const PiciePC* picie : puzzle.piciesGameList)
        if (picie != nullptr && picie->piciesStatusType == EnumPiciesStatusType::PiciesEnd)
            sv_completed_picies.push_back(picie->index);

    log.info("Level Kaydedildi ");
    saveJSON(store);
}

void JsonLevelPuzzleSave::addPercent_LevelCompletion(float percent, float timeLevel_) {
    if (levelListPercent.empty()) {
        levelListPercent.push_back(percent);
        return;
    }
    if (levelListPercent.back() == percent) return;
    levelListPercent.push_back(percent);
    timeLevel = timeLevel_;
    timePuzzleTotal += timeLevel_;
}

void JsonLevelPuzzleSave::saveJson(PrefsStore& store, const JsonLevelPuzzleSave& record) {
    store.setText(kKeyLastPuzzle, toJson(record));
}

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
