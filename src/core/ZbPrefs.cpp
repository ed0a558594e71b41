#include "core/ZbPrefs.h"

#include <string>

#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/JsonObjectView.h"
#include "platform/store/KeepAside.h"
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

    // The flag alone does not make a first launch: a record without it is the player's progress.
    const bool flagMissing = !store_.hasKey(kKeyIsMyPrefs) && store_.hasKey(kKeyGameStr);
    if (!store_.hasKey(kKeyIsMyPrefs) && !store_.hasKey(kKeyGameStr)) writeRecord(allGameJsonFirst());

    GameJson record;
    std::string error;
    if (!readStored(record, error)) {
        // Nothing of the old progress can be trusted, and a saved level would not match a level
        // counter back at 0, so this starts over as a first install does. Both texts stay in the
        // store under keys of their own.
        log_.warn("ZbPrefs: settings record unreadable (" + error + "), starting a fresh one" +
                  keptAsideNote(kKeyGameStr, "unreadable") +
                  keptAsideNote(JsonLevelPuzzleSave::kKeyLastPuzzle, "unreadable"));
        JsonLevelPuzzleSave::clearJSON(store_);
        record = allGameJsonFirst();
        writeRecord(record);
    } else if (flagMissing) {
        log_.warn("ZbPrefs: \"isMyPrefs\" was missing beside a readable settings record; the record is kept");
        store_.setInt(kKeyIsMyPrefs, 1);
    }

    if (record.version < buildVersion()) {
        // A newer build starts progress again, as it always has; the old texts are kept.
        log_.warn("ZbPrefs: settings record of build " + std::to_string(record.version) + " replaced for build " +
                  std::to_string(buildVersion()) + ", progress starts again" +
                  keptAsideNote(kKeyGameStr, "before-upgrade") +
                  keptAsideNote(JsonLevelPuzzleSave::kKeyLastPuzzle, "before-upgrade"));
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

std::string ZbPrefs::keptAsideNote(std::string_view key, std::string_view kind) {
    const std::string kept = keepAside(store_, key, kind);
    if (kept.empty()) return {};
    return "; the old \"" + std::string(key) + "\" is kept in the store as \"" + kept + "\"";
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
    const std::string text = store_.getText(kKeyGameStr);
    GameJson record;
    const JsonReadResult result = fromJson(text, record);
    if (!result.ok) {
        error = result.error;
        return false;
    }
    // Every build writes its version, 1 or more. Read literally, a missing or mangled one would be
    // 0 and pass for an older build, whose upgrade would start the progress again without a word.
    int64_t version = 0;
    if (!JsonObjectView::parse(text).readInt("version", version) || version < 1 || version != record.version) {
        error = "\"version\" is not a build number";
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
