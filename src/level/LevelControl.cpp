/*
 * Runs a level from its record to its end panel. newGame() settles which record to play, writes it
 * to the store, reads it back into currentJsonLevelPuzzle and has the level built from that copy.
 * While isPlay is set, update() advances the clocks, the ad interval and the speed boost.
 * endGame(0) reports the result, raises the level number in the settings record and schedules
 * endGame(1), which opens the end panel. firstSetting() has to run first, since it finds mc, which
 * newGame() and update() use without a check.
 */
#include "level/LevelControl.h"

#include <algorithm>
#include <string>

#include "camera/ZBCamera.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "data/LevelCatalogue.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "level/LevelCreate.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/resource/Resources.h"
#include "platform/resource/Texture.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/store/KeepAside.h"
#include "platform/store/NumberText.h"
#include "platform/store/RecordJson.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "puzzle/PuzzlePicture.h"
#include "services/ZBAds.h"
#include "services/ZBInternetSend.h"
#include "services/ZbSound.h"
#include "services/ZbVibration.h"
#include "services/ZbStatics.h"
#include "ui/ExtraWorkerProperty.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"

namespace pel {

namespace {
constexpr int kRandomLevelCount = 33;  // rastgeleLevel picks among the first 33 levels
// Also the test for a usable palette: a picture with four colours counts as having no row.
constexpr std::size_t kPaletteSize = 5;

// The interface reads five palette colours. A player's picture lends its own from its pixels, also
// when it carries the name of a built-in picture with a row; so does a picture without a row.
// Without the picture too (a resumed level whose picture is gone), a quiet neutral palette keeps the
// level playable.
void ensurePalette(PuzzlePicture& picture, Engine& e) {
    const std::string& fullName = picture.pictureName;
    const std::string path = "puzzle_img/" + fullName;
    // Only the logged name is cut. The path above uses the full name, so a long file name still
    // loads.
    const std::string name = cutText(fullName, kMaxQuotedTextBytes);  // for the log lines
    const Texture* texture = e.resources().loadTexture(path);
    const bool players = texture && e.resources().isPlayers(path);
    const bool hasRow = picture.colors.size() >= kPaletteSize;
    // A built-in picture with a row stops here, and so does a name with a row whose texture is
    // missing. Past this line a picture with a row is therefore a player's, and its texture is not
    // null.
    if (!players && hasRow) return;
    if (hasRow)
        e.log().info("the player's picture " + name +
                     " replaces the built-in one, taking the colours from its picture");
    else
        e.log().info("no palette row for " + name + ", taking the colours from its picture");
    if (texture) picture.extractColorsFrom(*texture);
    if (picture.colors.size() >= kPaletteSize) {
        e.log().info("palette of " + name + " taken from its picture");
        return;
    }
    e.log().warn("no picture for " + name + " either, using the neutral palette");
    // Extraction may have left one to four colours; clearing them first makes the fallback palette
    // exactly five.
    picture.colors.clear();
    for (const char* hex : {"#8C8C8C", "#D9D9D9", "#595959", "#BFBFBF", "#404040"})
        picture.colors.push_back(ZbFunc::stringToColor(hex));
}
}  // namespace

namespace {

// What hangs on the panels of a room: the picture each of its levels was finished with, by panel,
// empty where none was. Stored under "roomWall" + the room's index, a key older builds ignore.
struct RoomWall {
    std::vector<std::string> panels;
    static constexpr auto jsonFields() { return pel::jsonFields(PEL_FIELD(RoomWall, panels)); }
};

// Each room has its own key: room 2 is stored under "roomWall2".
std::string roomWallKey(int room) { return "roomWall" + std::to_string(room); }

// Names read from the store are appended to "puzzle_img/", so one that could lead to another
// folder is refused. The empty name of a panel with no finished level fails here too.
bool isPlainPictureName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

// The record's bounds repeat numbers owned by the interface. If one side changes alone, the build
// stops here instead of stored records being judged by the wrong limit.
static_assert(JsonLevelPuzzleSave::kExtraWorkerKinds == PanelCustimization::kCatalogueSize);
static_assert(JsonLevelPuzzleSave::kOfferCount == PanelGame::kOfferSlots);

LevelControl::LevelControl() = default;
LevelControl::~LevelControl() = default;

Engine& LevelControl::engine() const { return engineOf(*this); }

void LevelControl::firstSetting() {
    mc = node().getComponent<MainControl>();
    globalSpeed = 1.f;
    globalIncome = 1.f;
    FrameLoop& loop = engine().loop();
    // The callbacks hold a bare `this`, so they must not be called after this object is gone.
    loop.addFrameCallback(orderOf(FrameOrder::LevelControl), this, [this](float dt) { update(dt); });
    loop.addPauseListener(this, [this](bool paused) { onPause(paused); });
    loop.addQuitListener(this, [this] { onQuit(); });
}

// The index says how far back to start: 0 settles the record anew, 1 rebuilds the level from the
// record already in memory, 5 only sets play going. Other values do nothing.
void LevelControl::newGame(int index) {
    if (index == 0) {
        newGamePhase0();
        newGamePhase1();
        newGamePhase5();
    } else if (index == 1) {
        newGamePhase1();
        newGamePhase5();
    } else if (index == 5) {
        newGamePhase5();
    }
}

void LevelControl::newGamePhase0() {
    Engine& e = engine();
    appFirstOpenSetting();
    // Fresh and resumed levels both arrive through the store, so whatever appFirstOpenSetting()
    // decides must be saved before it returns. If nothing can be read back, the record in memory
    // stays as it was.
    if (auto record = JsonLevelPuzzleSave::getJson(e.prefs(), e.log())) currentJsonLevelPuzzle = std::move(*record);
    currentPuzzlePicture = std::make_unique<PuzzlePicture>();
    currentPuzzlePicture->setPictureColors(currentJsonLevelPuzzle.puzzleName);
    ensurePalette(*currentPuzzlePicture, e);
    camereParentRotationX = 60.f;
    // Kept so that endGame(0) can bring the camera back to this angle when the level is finished.
    if (mc->zBCamera) cameraFieldOfView = mc->zBCamera->fieldOfView();
    setMaterialCustomize();
}

void LevelControl::newGamePhase1() {
    // Timers of the previous level's end must not act on this one.
    cancelEndTimers();
    currentLevelTime_ADS = 0.f;
    csay = 0;
    currentLevelTime = 0.f;
    // Reports the start, and through it asks for an ad to be loaded. It reads the puzzle's name
    // and size from the record, so phase 0 must have filled that in.
    sendToServer(0);
    globalIncome = 1.f;
    globalSpeed = 1.f;
    globalSpeedOrijinal = 1.f;
    mc->zbPrefs->gameJson.goldChain = 0;
    mc->pm->addGold(0, false);
    if (gameGround) gameGround->setActive(true);
    if (gamePooling) gamePooling->setActive(false);
    if (mc->pm->panelGame) mc->pm->panelGame->newGameSetting();
    mc->levelCreate->createLevel();
    keepShownTextures();
    if (mc->pm->panelGame) mc->pm->panelGame->setButtonView(currentLevelProperties.get());
}

void LevelControl::newGamePhase5() {
    // Without a level isPlay is left as it was and no music or gold piece starts.
    if (!currentLevel) return;
    currentLevel->isPlay = true;
    isPlay = true;
    if (mc->zbSound) mc->zbSound->backgroundGameGround(true);
    if (currentLevel->currentPicieGold) currentLevel->currentPicieGold->firstSetting(mc, 0);
}

// Settles what the next level is built from. A stored record of the current level is kept if it
// has progress, or if it is unplayed and no picture was chosen; both cases return early. The other
// cases deal a fresh record at the end.
void LevelControl::appFirstOpenSetting() {
    Engine& e = engine();
    puzzleNamesList.clear();
    // Entries are separated by "*" and their fields by ";". An entry without a name is dropped,
    // for instance the empty text after a closing "*", so indexes count only the entries that
    // remain.
    for (const std::string& entry : ZbFunc::stringToArray(LevelCatalogue::text(), "*")) {
        const auto fields = ZbFunc::stringToArray(entry, ";");
        if (!fields.empty() && !fields[0].empty()) puzzleNamesList.push_back(entry);
    }
    mc->zbPrefs->mendLevel();
    // A reference into the settings record: raising it below changes the record itself, and
    // setGameJson() then stores it.
    int& levelNumber = mc->zbPrefs->gameJson.level;
    const int count = static_cast<int>(puzzleNamesList.size());

    // isSaveLevel() is true when no level is stored, so this block runs when there is one.
    if (!JsonLevelPuzzleSave::isSaveLevel(e.prefs())) {
        auto stored = JsonLevelPuzzleSave::getJson(e.prefs(), e.log());
        // An unreadable record also gives an empty fault, so the test for a missing record has to
        // come before the test of the fault text.
        const std::string fault = stored ? stored->findFault(count) : std::string();
        // A discarded level stays in the store under a key of its own, so nothing is lost.
        const auto keptNote = [&e] {
            const std::string kept = keepAside(e.prefs(), JsonLevelPuzzleSave::kKeyLastPuzzle, "unreadable");
            return kept.empty() ? std::string() : "; its text is kept in the store as \"" + kept + "\"";
        };
        if (!stored) {
            // keptNote() copies the stored text aside while this line is put together, so
            // clearJSON() must stay after it.
            e.log().warn("lastPuzzle okunamadı, yeni bölüm başlıyor" + keptNote());
            JsonLevelPuzzleSave::clearJSON(e.prefs());
        } else if (!fault.empty()) {
            // Not a record of this game: building it could exhaust memory or read past a table.
            e.log().warn("lastPuzzle discarded, " + fault + "; a fresh level starts" + keptNote());
            JsonLevelPuzzleSave::clearJSON(e.prefs());
        } else if (stored->level == levelNumber) {
            // With sides of at most 64 the product is at most 4096. A 5 by 4 board has 20 cells:
            // 20 recorded pieces mean it was finished, 19 mean it is resumed.
            const int cells = stored->puzzleX * stored->puzzleY;
            if (static_cast<int>(stored->sv_completed_picies.size()) == cells) {
                // Every piece was in when the game closed, before the level end could count it:
                // the player goes on with the next level instead of playing this one again.
                e.log().info("level " + std::to_string(levelNumber) +
                             " was finished before the game closed; the next level starts");
                levelNumber = ZbFunc::addClamped(levelNumber, 1);
                mc->zbPrefs->setGameJson();
            } else if (stored->hasProgress()) {
                // Set on the stored copy and saved, because newGamePhase0() reads the record back
                // from the store. A chosen picture is not used up here; it waits for the next
                // level that is dealt fresh.
                stored->isLevelKayittanmiAcildi = true;
                JsonLevelPuzzleSave::saveJson(e.prefs(), *stored);
                return;
            } else if (chosenPicture_.empty()) {
                // Dealt but not played yet: kept as it was dealt, the picture the player chose with it.
                stored->isLevelKayittanmiAcildi = false;
                JsonLevelPuzzleSave::saveJson(e.prefs(), *stored);
                return;
            }
        }
    }
    // Reached when there is no usable record, when the stored level was finished, when a chosen
    // picture displaces an unplayed level, or when the record belongs to another level. The last
    // is the usual way on: endGame(0) raised the counter from 7 to 8 while the record still says
    // 7.
    const int level = levelNumber;
    // With 40 entries, level 39 plays entry 39 and level 40 draws one at random. The record keeps
    // both numbers, so a resumed level is matched by its level and not by the entry drawn.
    const int entryIndex = level < count ? level : e.random().range(0, count);
    JsonLevelPuzzleSave fresh;
    fresh.setFirstSetting(e.log(), e.random(), puzzleNamesList[static_cast<std::size_t>(entryIndex)], entryIndex,
                          level);
    // The player's chosen picture takes the entry's place; the grid, the scene and the format stay.
    if (!chosenPicture_.empty()) {
        e.log().info("level " + std::to_string(level) + " plays " + chosenPicture_ + " in place of " +
                     fresh.puzzleName);
        fresh.puzzleName = std::move(chosenPicture_);
        // A moved-from string may still hold text, so it is emptied explicitly; otherwise the
        // choice could be applied again to a later level.
        chosenPicture_.clear();
    }
    // Has to come before the save, since the level is built from the saved text.
    hangFinishedPictures(fresh);
    JsonLevelPuzzleSave::saveJson(e.prefs(), fresh);
}

// The panels before this level's show what their levels were finished with: the player's photo
// where one was played, not the catalogue's picture it stood in for.
void LevelControl::hangFinishedPictures(JsonLevelPuzzleSave& fresh) {
    Engine& e = engine();
    const std::string key = roomWallKey(fresh.room_index);
    if (fresh.roomOrBackground != "Room" || !e.prefs().hasKey(key)) return;
    RoomWall wall;
    if (!fromJson(e.prefs().getText(key), wall).ok) {
        e.log().warn(key + " unreadable, the room shows its own pictures");
        return;
    }
    // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // count. With imagesIndex 2 and three images, panels 0 and 1 are looked at and panel 2 is left
    // to this level.
    const std::size_t hung = std::min(fresh.otherImages.size(), static_cast<std::size_t>(std::max(fresh.imagesIndex, 0)));
    for (std::size_t i = 0; i < hung && i < wall.panels.size(); ++i) {
        const std::string& name = wall.panels[i];
        if (name == fresh.otherImages[i] || !isPlainPictureName(name)) continue;
        const Texture* texture = e.resources().loadTexture("puzzle_img/" + name);
        if (!texture || texture->empty()) continue;  // gone since: the room's own picture hangs
        fresh.otherImages[i] = name;
    }
}

// Notes the finished picture under its room and panel, for hangFinishedPictures() to read when a
// later level of that room is dealt.
void LevelControl::rememberHungPicture() {
    Engine& e = engine();
    const JsonLevelPuzzleSave& r = currentJsonLevelPuzzle;
    if (r.imagesIndex < 0 || r.imagesIndex > JsonLevelPuzzleSave::kLastWallPanel) return;
    const std::string key = roomWallKey(r.room_index);
    RoomWall wall;
    // A failed read may leave the wall half filled, so it starts again empty, and the write below
    // replaces the unreadable text.
    if (e.prefs().hasKey(key) && !fromJson(e.prefs().getText(key), wall).ok) wall = RoomWall{};
    if (wall.panels.size() > static_cast<std::size_t>(JsonLevelPuzzleSave::kLastWallPanel + 1))
        wall.panels.resize(JsonLevelPuzzleSave::kLastWallPanel + 1);
    // Grows the list just far enough: index 2 on an empty wall gives three entries, the first two
    // empty.
    if (wall.panels.size() <= static_cast<std::size_t>(r.imagesIndex))
        wall.panels.resize(static_cast<std::size_t>(r.imagesIndex) + 1);
    wall.panels[static_cast<std::size_t>(r.imagesIndex)] = r.puzzleName;
    e.prefs().setText(key, toJson(wall));
}

// Only remembers the name; the level being played does not change. A refused name leaves an
// earlier choice in place, and `error` may be null.
bool LevelControl::choosePicture(const std::string& name, std::string* error) {
    Engine& e = engine();
    // The reason given when the name itself is refused, as loadTexture() is then not called and
    // cannot supply its own.
    std::string why = "a picture is named by its file name without folder or extension";
    const bool plainName = !name.empty() && name.find_first_of("/\\") == std::string::npos;
    const Texture* texture = plainName ? e.resources().loadTexture("puzzle_img/" + name, &why) : nullptr;
    if (!texture || texture->empty()) {
        const std::string line = "picture \"" + name + "\" cannot be played: " + why;
        e.log().info(line);  // the one who chose shows it
        if (error) *error = line;
        return false;
    }
    chosenPicture_ = name;
    e.log().info("the next new level plays the picture " + name);
    return true;
}

// Only what this level shows keeps its texels: its picture, the pictures on the room's walls and the
// table. A picture is about a megabyte, and a long game passes through the whole catalogue.
void LevelControl::keepShownTextures() {
    Resources& resources = engine().resources();
    std::vector<const Texture*> shown;
    // setMaterialCustomize() has already given the material this level's picture, so the list
    // holds the new picture and not the previous level's.
    if (puzzleMaterial) shown.push_back(puzzleMaterial->mainTexture);
    if (mc->pm && mc->pm->tableMaterial) shown.push_back(mc->pm->tableMaterial->mainTexture);
    for (const std::string& name : currentJsonLevelPuzzle.otherImages)
        shown.push_back(resources.cached("puzzle_img/" + name));
    resources.keepOnly(shown);
}

// Index 0 starts the celebration and sets a timer that calls index 1, which opens the end panel.
void LevelControl::endGame(int index) {
    Engine& e = engine();
    if (index == 0) {
        // Stops the clocks in update(), so the time reported below is the time of play.
        isPlay = false;
        if (mc->zbSound) {
            mc->zbSound->play(SoundType::Fireworks);
            mc->zbSound->backgroundMainWait(true);
        }
        if (mc->zbVibration) mc->zbVibration->vibrate(VibrationType::LevelComplete);
        if (mc->pm && mc->pm->panelGame) mc->pm->panelGame->celebrate();
        // Must come before the counter is raised: a player finishing level 7 is reported with 7,
        // and 8 is stored afterwards.
        sendToServer(1);
        // The counter stops at its largest value; levels past the catalogue are random anyway.
        int& levelNumber = mc->zbPrefs->gameJson.level;
        levelNumber = ZbFunc::addClamped(levelNumber, 1);
        // Saved at once, so a game closed on the level-end panel does not replay the level.
        mc->zbPrefs->setGameJson();
        // The waits below hang on this node, which is how cancelEndTimers() finds them when a new
        // level starts early.
        SceneNode* timer = mc->emptyObject;
        if (currentJsonLevelPuzzle.roomOrBackground == "Room") {
            rememberHungPicture();
            if (currentLevel) currentLevel->puzzleDuvaraTasi();
            e.animator().wait(timer, 2.f + 3.82f).onComplete([this] { endGame(1); });
        } else {
            if (mc->zBCamera && mc->zBCamera->cam)
                e.animator().fieldOfViewTo(*mc->zBCamera->cam, cameraFieldOfView, 1.f);
            LevelPC* level = currentLevel;
            // The lap starts after 1.82 seconds and lasts 6, while the panel opens after 2.82, so
            // the camera is still turning behind it.
            e.animator().wait(timer, 1.f + 0.82f).onComplete([this, level] {
                // A new level may have replaced this one during the wait. The captured pointer is
                // compared first and followed only if it is still the current level.
                if (level != currentLevel || !level || !level->zbCameraParent) return;
                // The lap around the finished picture is a camera swing: reduced motion keeps still.
                if (mc->zbPrefs->gameJson.isReducedMotion) return;
                engine().animator().rotateLocalTo(*level->zbCameraParent, Vec3(70.f, 360.f, 0.f), 6.f,
                                                  RotateMode::FullTurn);
            });
            e.animator().wait(timer, 2.f + 0.82f).onComplete([this] { endGame(1); });
        }
    } else if (index == 1) {
        if (mc->pm->panelGame) {
            mc->pm->panelGame->levelEnd(1);
            mc->pm->panelGame->levelEnd(2);
        }
    }
}

void LevelControl::setColorMarks(bool on) {
    // Written to the store only on a real change. The record has to change along with the gems,
    // because update() sets them from it every frame and would undo a change made to the gems
    // alone.
    if (mc && mc->zbPrefs && mc->zbPrefs->gameJson.isColorMarks != on) {
        mc->zbPrefs->gameJson.isColorMarks = on;
        mc->zbPrefs->setGameJson();
    }
    if (currentPuzzle) currentPuzzle->setColorMarks(on);
}

void LevelControl::cancelEndTimers() {
    // Stops whatever is running on this node, so an unrelated wait placed on emptyObject would be
    // cancelled too.
    if (mc && mc->emptyObject) engine().animator().killAll(mc->emptyObject);
}

// Does not raise the level, which endGame(0) has already done. Called in the middle of a level, it
// takes up that level's stored record again.
void LevelControl::nextGame(int index) {
    if (index != 0) return;
    mc->zBRateUs->setRateUs();
    mc->zBCamera->setFirstPosition(node().parent());
    newGame(0);
}

void LevelControl::restartGame() {
    // With no stored record, appFirstOpenSetting() deals the same level number afresh. Past the
    // end of the catalogue that can be a different puzzle.
    JsonLevelPuzzleSave::clearJSON(engine().prefs());
    mc->zBCamera->setFirstPosition(node().parent());
    newGame(0);
}

void LevelControl::rastgeleLevel() {
    // The stored record no longer matches the new number, so a fresh level is dealt, unless the
    // draw gives the number already being played.
    mc->zbPrefs->gameJson.level = engine().random().range(0, kRandomLevelCount);
    mc->zBCamera->setFirstPosition(node().parent());
    newGame(0);
}

void LevelControl::oyunuHizlandir() {
    globalSpeed = globalSpeedOrijinal * 2.f;
    const int w = currentLevelProperties ? currentLevelProperties->cr_WorkerCountIndex : 0;
    engine().log().info(std::to_string(w));
    // The limits overlap and the last match wins, so they must stay in falling order: 8 gives
    // double speed, 5 gives 2.5 times, and 2 passes all three tests and ends at 4 times.
    if (w <= 7) globalSpeed = globalSpeedOrijinal * 2.5f;
    if (w <= 4) globalSpeed = globalSpeedOrijinal * 3.f;
    if (w <= 2) globalSpeed = globalSpeedOrijinal * 4.f;
    speedTouchTime = 10.f;
}

void LevelControl::setMaterialCustomize() {
    if (puzzleMaterial && currentPuzzlePicture)
        puzzleMaterial->mainTexture =
            engine().resources().loadTexture("puzzle_img/" + currentPuzzlePicture->pictureName);
    mc->pm->puzzleRengineGoreUIElemanlarininRenkleriniAyarla();
}

// Status 0 reports a level's start and 1 its finish. The upgrade summary is sent only with a
// finish; a start sends it empty.
void LevelControl::sendToServer(int levelStatus_) {
    ZBInternetSend& send = *mc->zBInternetSend;
    const int level = mc->zbPrefs->gameJson.level;
    std::string levelOther;
    if (levelStatus_ == 1 && currentLevelProperties) {
        const LevelProperties& p = *currentLevelProperties;
        const std::size_t workers = currentLevel ? currentLevel->currentWorkers.size() : 0;
        levelOther = "Worker Count/Total: " + std::to_string(p.cr_WorkerCountIndex) + "/" + std::to_string(workers) +
                     " , Worker Capasity : " + std::to_string(p.cr_WorkerCapasityIndex) +
                     ", Income, Speed: " + std::to_string(p.cr_SpeedIndex) +
                     " , Mahine Count : " + std::to_string(p.cr_MachineCountIndex);
    }
    send.newSendSetting(Enum_TableName::pelmora_game_playing);
    send.addValue("puzzle_name", currentJsonLevelPuzzle.puzzleName);
    send.addValue("puzzle_count", currentJsonLevelPuzzle.puzzleTotal);
    send.addValue("level_no", level);
    send.addValue("level_other", levelOther);
    send.addValue("level_status", levelStatus_);
    // Whole seconds, cut and not rounded: 92.8 is sent as 92.
    send.addValue("level_time", levelStatus_ == 0 ? 0 : static_cast<int>(currentLevelTime));
    send.sendToServer();
    if (levelStatus_ == 0) {
        reklamiHazirlaYayinla(0);
        mc->zbStatics->levelStart(level);
    } else if (levelStatus_ == 1) {
        // The analytics hook first, then the ad attempt.
        mc->zbStatics->levelFinished(level, true, static_cast<int>(currentLevelTime));
        reklamiHazirlaYayinla(1);
    }
}

// Index 0 loads an ad ahead of time, index 1 tries to show one.
void LevelControl::reklamiHazirlaYayinla(int index) {
    if (index == 1 && mc->isAwayPlaying) {  // nobody would see it: the timer starts over as after an attempt
        currentLevelTime_ADS = 0.f;
        return;
    }
    Log& log = engine().log();
    log.info("Reklamı hazırla yayınla : " + std::to_string(index));
    if (index == 1) {
        std::string line = "Reklamı hazırla yayınla : " + std::to_string(index) + " Time: ";
        appendShortestFloat(line, currentLevelTime_ADS);
        log.info(line);
        // Set to zero with each attempt, whether or not an ad appears, so the next timed one waits
        // a full interval. The log line above needs the old value.
        currentLevelTime_ADS = 0.f;
        const std::string info = currentJsonLevelPuzzle.puzzleName + ",";
        mc->zBAds->reklamiGoster(mc->zbPrefs->gameJson.level, info);
    } else if (index == 0) {
        mc->zBAds->LoadAd();
    }
}

void LevelControl::update(float dt) {
    stopFrame_ = false;
    // Whoever changed the record's switch (a settings panel, a reset), the gems follow it.
    if (currentPuzzle) currentPuzzle->setColorMarks(mc->zbPrefs->gameJson.isColorMarks);
    // Runs before the isPlay test, so the keys also work between levels. It may replace the level,
    // so what follows reads the current pointers anew.
    developerInput();
    if (stopFrame_ || !isPlay) return;
    currentLevelTime += dt;
    currentLevelTime_ADS += dt;
    // A negative interval counts as 0: timed interstitials off.
    const int interval = mc->zbPrefs->gameJson.reklamKacSaniyedeBirCiksin;
    if (interval > 0 && currentLevelTime_ADS >= static_cast<float>(interval)) reklamiHazirlaYayinla(1);
    // Refreshes the upgrade buttons about once a second instead of every frame.
    incomeControl -= dt;
    if (incomeControl < 0.f) {
        if (mc->pm->panelGame) mc->pm->panelGame->setButtonView(currentLevelProperties.get());
        incomeControl = 1.f;
    }
    if (speedTouchTime > 0.f) {
        speedTouchTime -= dt;
        // Lets a boost fade at 5 per second. From 4 times a base of 1 it is back after about 0.6
        // seconds; the next frame then sets the exact base speed, removing any overshoot, and ends
        // the timer.
        if (speedTouchTime >= 3.f) {
            if (globalSpeed > globalSpeedOrijinal) {
                globalSpeed -= 5.f * dt;
            } else {
                speedTouchTime = 0.f;
                globalSpeed = globalSpeedOrijinal;
            }
        }
    }
}

void LevelControl::developerInput() {
    Input& input = engine().input();
    if (input.getKeyDown(Key::B) && mc->pm) {
        for (SceneNode* n : {mc->pm->gameUI, mc->pm->goldUI})
            if (n) n->setActive(!n->activeSelf());
    }
    // Everything below changes the game: developers only.
    if (!mc->developerMode) return;
    if (input.getKeyDown(Key::S)) oyunuHizlandir();
    if (input.getKeyDown(Key::R)) restartGame();
    if (input.getKeyDown(Key::T)) nextGame(0);
    if (input.getKeyDown(Key::U) && currentLevel && currentLevel->currentPicieGold)
        currentLevel->currentPicieGold->play();
    if (input.getKeyDown(Key::Y)) addAnyExtraWorker();
    const int touches = input.touchCount();
    // getKey() holds for as long as the key is down, so pieces are placed on every frame and not
    // once per press.
    if (input.getKey(Key::Digit8) || touches == 3) {
        if (!placeByShortcut(1, true)) return;
    }
    if (input.getKey(Key::Digit7) || touches == 4) {
        if (!placeByShortcut(10, false)) return;
    }
    if (input.getKey(Key::Digit6) || touches == 4) {
        if (!placeByShortcut(100, false)) return;
    }
}

// Puts up to `count` waiting pieces straight into the frame. False means the queue ran out: with 4
// pieces left and a count of 10, four are placed and the fifth pass sets stopFrame_, so update()
// skips the rest of that frame. A missing level returns true, as there is nothing to stop for.
bool LevelControl::placeByShortcut(int count, bool logEach) {
    if (!currentPuzzle || !currentLevel || !currentLevel->animationWorker) return true;
    WorkerPC& worker = *currentLevel->animationWorker;
    for (int i = 0; i < count; ++i) {
        auto& queue = currentPuzzle->piciesGameRandomList;
        if (queue.empty()) {
            stopFrame_ = true;
            return false;
        }
        PiciePC* piece = queue.front();
        queue.erase(queue.begin());
        // A piece's index is also the position of its slot in the ground list, whatever its place
        // in the shuffled queue.
        PiciePC* slot = currentPuzzle->piciesGroundList[static_cast<std::size_t>(piece->index)];
        piece->setPiciesView(EnumPiciesStatusType::PiciesReady);
        if (logEach) {
            engine().log().info("count : " + std::to_string(worker.piciesWorkerList.size()) + "  ---- " +
                                std::to_string(csay) + " - " + std::to_string(piece->index));
        }
        // The call after this one is given only the slot, so the piece must already be in the
        // worker's list.
        worker.piciesWorkerList.push_back(piece);
        worker.gotoPicieGroundToplace(slot);
        if (logEach) ++csay;
    }
    return true;
}

// Rebuilds both lists from the workers present. They run in parallel: entry i of each describes
// the same worker, so they must be cleared and filled together. With `store` false the caller does
// the writing.
void LevelControl::recordExtraWorkers(bool store) {
    JsonLevelPuzzleSave& r = currentJsonLevelPuzzle;
    r.sv_extraWorkers.clear();
    r.sv_extraWorkerCapasity.clear();
    if (currentLevel)
        for (const WorkerPC* w : currentLevel->currentWorkers) {
            if (!w || w->workerType != EnumWorkerType::Wroker_Extra1) continue;
            if (r.sv_extraWorkers.size() >= static_cast<std::size_t>(JsonLevelPuzzleSave::kMaxExtraWorkers)) break;
            r.sv_extraWorkers.push_back(w->workerTypeOtherIndex);
            // Kept within 1 to 9, the range a stored record may hold: a worker carrying 12 is
            // recorded with 9.
            r.sv_extraWorkerCapasity.push_back(
                std::clamp(w->workerCapasity, 1, JsonLevelPuzzleSave::kMaxExtraWorkerCapasity));
        }
    Engine& e = engine();
    // Updates a record that exists but does not create one, so a cleared level does not come back.
    if (store && !JsonLevelPuzzleSave::isSaveLevel(e.prefs())) r.saveJSON(e.prefs());
}

void LevelControl::saveCurrentLevel() {
    Engine& e = engine();
    if (JsonLevelPuzzleSave::isSaveLevel(e.prefs()) || !currentLevelProperties || !currentPuzzle) return;
    // Only fills the lists in memory; saveLevel() then writes them together with the upgrades,
    // gold and pieces in one go.
    recordExtraWorkers(false);
    currentJsonLevelPuzzle.saveLevel(e.prefs(), e.log(), *currentLevelProperties, *currentPuzzle,
                                     mc->zbPrefs->gameJson.goldChain);
}

// The flag is ignored, so the level is saved on pausing and on resuming alike.
void LevelControl::onPause(bool) { saveCurrentLevel(); }

void LevelControl::onQuit() { engine().log().info("uygulama kapanıyor"); }

// A free extra worker of any kind in the catalogue: no gems are paid and no offer is marked.
void LevelControl::addAnyExtraWorker() {
    const PanelCustimization* catalogue = mc->pm ? mc->pm->panelCustimization : nullptr;
    // An empty catalogue has to stop here, since the draw below needs at least one entry to pick
    // from.
    if (!catalogue || catalogue->extraWrokerProperties.empty() || !currentLevel) return;
    const int count = static_cast<int>(catalogue->extraWrokerProperties.size());
    const ExtraWorkerProperty& entry =
        catalogue->extraWrokerProperties[static_cast<std::size_t>(engine().random().range(0, count))];
    currentLevel->addExtraWorker(ExtraWorker{entry.index, entry.capasity, entry.speed});
}

}  // namespace pel
