#include "core/ZbPrefs.h"

#include <string>

#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/PrefsStore.h"

namespace pel {

ZbPrefs::ZbPrefs(PrefsStore& store, Log& log, Random& random) : store_(store), log_(log), random_(random) {}

void ZbPrefs::firstSetting() {
    mainControl = node().getComponent<MainControl>();
    if (mainControl == nullptr) {
        // Carry on with the compiled-in version and leave the store as it is: failing here would
        // leave a zero record that the next setGameJson() writes over the player's progress.
        log_.error("ZbPrefs: no MainControl on its node; using the built-in version");
    } else if (!mainControl->isPrefs_NotDelete) {
        store_.deleteAll();
    }

    if (!store_.hasKey(kKeyIsMyPrefs)) writeRecord(allGameJsonFirst());

    GameJson record;
    std::string error;
    if (!readStored(record, error)) {
        // Nothing of the old progress can be trusted, and a saved level would not match a level
        // counter back at 0, so this starts over as a first install does.
        log_.warn("ZbPrefs: settings record unreadable (" + error + "), starting a fresh one");
        JsonLevelPuzzleSave::clearJSON(store_);
        record = allGameJsonFirst();
        writeRecord(record);
    }

    if (record.version < buildVersion()) {
        JsonLevelPuzzleSave::clearJSON(store_);
        record = newVersionSetting();
        writeRecord(record);
    }

    // A tuning reply kept by an older build may be out of bounds; mended here, saved below.
    const std::string mended = record.mendTuning();
    if (!mended.empty()) log_.warn("ZbPrefs: settings record " + mended);

    // A count at its largest value stays there rather than wrapping.
    record.isOpeningGameCount = ZbFunc::addClamped(record.isOpeningGameCount, 1);
    gameJson = record;
    if (!mendLevel()) setGameJson();
}

bool ZbPrefs::mendLevel() {
    if (gameJson.level >= 0) return false;
    log_.warn("ZbPrefs: settings record level " + std::to_string(gameJson.level) + " is negative, reads as 0");
    gameJson.level = 0;
    setGameJson();
    return true;
}

GameJson ZbPrefs::allGameJsonFirst() {
    GameJson record;
    record.firstSettings();
    record.userLocalID =
        epochSeconds_ ? ZbFunc::newUserLocalID(random_, epochSeconds_()) : ZbFunc::newUserLocalID(random_);
    record.version = buildVersion();
    record.firstVersion = record.version;
    return record;
}

GameJson ZbPrefs::newVersionSetting() {
    GameJson stored;
    std::string error;
    const bool readable = readStored(stored, error);
    GameJson record = allGameJsonFirst();
    if (!readable) {
        log_.warn("ZbPrefs: settings record unreadable (" + error + "), nothing carried over");
        return record;
    }
    record.firstVersion = stored.firstVersion;
    record.userLocalID = stored.userLocalID;
    record.isOpeningGameCount = stored.isOpeningGameCount;
    return record;
}

void ZbPrefs::setGameJson() { store_.setText(kKeyGameStr, toJson(gameJson)); }

bool ZbPrefs::readStored(GameJson& out, std::string& error) const {
    if (!store_.hasKey(kKeyGameStr)) {
        error = "no \"gameStr\"";
        return false;
    }
    GameJson record;
    const JsonReadResult result = fromJson(store_.getText(kKeyGameStr), record);
    if (!result.ok) {
        error = result.error;
        return false;
    }
    out = record;
    return true;
}

void ZbPrefs::writeRecord(const GameJson& record) {
    store_.setText(kKeyGameStr, toJson(record));
    store_.setInt(kKeyIsMyPrefs, 1);
}

int ZbPrefs::buildVersion() const { return mainControl != nullptr ? mainControl->version : PELMORA_BUILD_VERSION; }

}  // namespace pel
