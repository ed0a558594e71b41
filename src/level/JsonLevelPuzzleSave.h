#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelTypes.h"
#include "platform/store/RecordJson.h"

namespace pel {

class LevelProperties;
class Log;
class PrefsStore;
class PuzzlePC;
class Random;

// The level being played: the catalogue entry it was made from, the level-wide switches drawn
// from it, and from the first saveLevel() on the progress needed to rebuild the level after a
// restart. One record at a time, stored as one JSON line under "lastPuzzle"; the key order is the
// declaration order below.
class JsonLevelPuzzleSave {
public:
    static constexpr std::string_view kKeyLastPuzzle = "lastPuzzle";
    // Fields of a catalogue entry, "name;x;y;total;shortType;background;room;roomIndex;format;
    // shape;images;imagesIndex".
    static constexpr std::size_t kEntryFieldCount = 12;
    // What this game writes into a record. A stored record outside these bounds was made by
    // something else, and building it could exhaust memory or read past a table.
    // A single row or column is a board too (its pieces have flat tops and bottoms); one cell is not.
    static constexpr int kMinGridSide = 1;
    static constexpr int kMaxGridSide = 64;
    static constexpr int kMinCells = 2;
    static constexpr int kLastOrder = 9;         // EnumPiciesShortType::Random_All2
    static constexpr int kLastTableTexture = 8;  // the table has textures 0 to 8
    static constexpr int kLastWallPanel = 2;     // the room has three wall panels
    // A picture is named by its file name without ".png", so no name this game plays is longer.
    static constexpr std::size_t kMaxPictureNameBytes = 255;
    static constexpr int kExtraWorkerKinds = 12;  // entries of the extra-worker catalogue
    static constexpr int kOfferCount = 3;         // offers of extra workers a level makes
    // Extra workers a level keeps; a developer may add more, which live only until the relaunch.
    static constexpr int kMaxExtraWorkers = 64;
    // An extra worker carries its entry's 2 to 5 pieces plus one for every capacity step bought
    // after it joined (at most 4).
    static constexpr int kMaxExtraWorkerCapasity = 9;

    std::vector<float> levelListPercent;
    std::vector<int> puzzleCompletionPiciesIndexList;
    std::string puzzleStrJsonComplete;  // the catalogue entry text
    std::string puzzleName;
    int level = 0;        // the settings record's level when this was made
    int puzzleIndex = 0;  // catalogue entry index
    int puzzleX = 0;      // pieces per row
    int puzzleY = 0;      // pieces per column
    int puzzleTotal = 0;
    int piciesShortType = 0;  // dispatch order, an EnumPiciesShortType value
    int backgroundTexture = 0;
    float timeLevel = 0.f;
    float timePuzzleTotal = 0.f;
    // "Level kayittan mi acildi": opened from the save, so construction restores the progress.
    bool isLevelKayittanmiAcildi = false;
    // Upgrade steps, gold and the pieces already in the frame at the last save.
    int sv_workerCount = 0;
    int sv_workerCapasity = 0;
    int sv_income = 0;
    int sv_speed = 0;
    int sv_machineCount = 0;
    int sv_machineCapasity = 0;
    int sv_gold = 0;
    std::vector<int> sv_completed_picies;
    std::string roomOrBackground;  // "Room" or "Background"
    int room_index = 0;
    EnumGameplayingFormat gameplayingFormat = EnumGameplayingFormat::Blank;
    EnumPiciesShapeType piciesShapeType = EnumPiciesShapeType::Blank;
    std::vector<std::string> otherImages;  // the room's wall pictures
    int imagesIndex = 0;                   // the wall panel showing this level's puzzle
    // Added after the first release, so older builds ignore them and older records read them
    // empty: the extra workers bought for this level (their catalogue entries and what each
    // carries by now), the level's three offers and whether the player closed their panel.
    std::vector<int> sv_extraWorkers;
    std::vector<int> sv_extraWorkerCapasity;
    std::vector<int> sv_offers;
    bool sv_offersClosed = false;

    // Makes this a fresh record of catalogue entry `puzzleStr`; the range fields draw from
    // `random`. An entry short of fields reads the missing ones as empty, with a warning.
    void setFirstSetting(Log& log, Random& random, std::string_view puzzleStr, int puzzleIndex_, int level_);
    // Records the upgrade steps, the gold and the pieces that reached the frame, then writes.
    void saveLevel(PrefsStore& store, Log& log, const LevelProperties& levelProperties, const PuzzlePC& puzzle,
                   int gold_);
    void saveJSON(PrefsStore& store) const { saveJson(store, *this); }
    // True once the level holds anything to restore: pieces in the frame, or a save (every save
    // records at least one machine), or bought workers.
    bool hasProgress() const;
    // A repeated percentage is ignored; the first one has no stage time.
    void addPercent_LevelCompletion(float percent, float timeLevel_);

    // Empty when every number of this record lies where the game itself would have written it
    // (`catalogueSize` bounds the entry index); otherwise what is wrong, for the log line.
    std::string findFault(int catalogueSize) const;

    bool operator==(const JsonLevelPuzzleSave&) const = default;

    static void saveJson(PrefsStore& store, const JsonLevelPuzzleSave& record);
    // nullopt when no record is stored, and (with a warning) when the stored text is unreadable:
    // the caller then discards it and starts a fresh level.
    [[nodiscard]] static std::optional<JsonLevelPuzzleSave> getJson(const PrefsStore& store, Log& log);
    // True when NO level is stored.
    static bool isSaveLevel(const PrefsStore& store);
    static void clearJSON(PrefsStore& store);

    static constexpr auto jsonFields() {
        using R = JsonLevelPuzzleSave;
        return pel::jsonFields(PEL_FIELD(R, levelListPercent), PEL_FIELD(R, puzzleCompletionPiciesIndexList),
                               PEL_FIELD(R, puzzleStrJsonComplete), PEL_FIELD(R, puzzleName), PEL_FIELD(R, level),
                               PEL_FIELD(R, puzzleIndex), PEL_FIELD(R, puzzleX), PEL_FIELD(R, puzzleY),
                               PEL_FIELD(R, puzzleTotal), PEL_FIELD(R, piciesShortType),
                               PEL_FIELD(R, backgroundTexture), PEL_FIELD(R, timeLevel), PEL_FIELD(R, timePuzzleTotal),
                               PEL_FIELD(R, isLevelKayittanmiAcildi), PEL_FIELD(R, sv_workerCount),
                               PEL_FIELD(R, sv_workerCapasity), PEL_FIELD(R, sv_income), PEL_FIELD(R, sv_speed),
                               PEL_FIELD(R, sv_machineCount), PEL_FIELD(R, sv_machineCapasity), PEL_FIELD(R, sv_gold),
                               PEL_FIELD(R, sv_completed_picies), PEL_FIELD(R, roomOrBackground),
                               PEL_FIELD(R, room_index), PEL_FIELD(R, gameplayingFormat), PEL_FIELD(R, piciesShapeType),
                               PEL_FIELD(R, otherImages), PEL_FIELD(R, imagesIndex),
                               PEL_FIELD_ADDED(R, sv_extraWorkers), PEL_FIELD_ADDED(R, sv_extraWorkerCapasity),
                               PEL_FIELD_ADDED(R, sv_offers), PEL_FIELD_ADDED(R, sv_offersClosed));
    }
};

}  // namespace pel
