/*
 * Brings the game scene up and then serves it through a few callbacks. Scene start registers the
 * frame step and defers firstSetting, which finds the sibling components, asserts that they exist,
 * sets them up in a fixed order, asks the server for tuning values and opens the first level. The
 * reply comes back through onTuningReply, which merges it into the record held by ZbPrefs. The
 * startedUp_ flag ties this together: it keeps start-up to a single run and holds the frame step
 * back until the references are filled in. A bounded journal of server posts is kept separately,
 * addressed by sequence number.
 */
#include "core/MainControl.h"

#include "camera/MotionControl.h"
#include "camera/ZBCamera.h"
#include "core/FrameOrder.h"
#include "core/JsonGameSetting.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "level/LevelCreate.h"
#include "platform/base/Checks.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/JsonObjectView.h"
#include "platform/store/RecordJson.h"
#include "services/ZBAds.h"
#include "services/ZBInternetSend.h"
#include "services/ZbSound.h"
#include "services/ZbStatics.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelMain.h"
#include "ui/PanelSettings.h"
#include "ui/ZBRateUs.h"

namespace pel {

namespace {
const char* trueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void MainControl::onSceneStart() {
    Engine& engine = engineOf(*this);
    // The frame step below is registered before this deferred call has run, so update() can be
    // called while levelControl and zbPrefs are still null; its startedUp_ check covers that gap.
    engine.loop().invoke(this, "firstSetting", 0.1f, [this] { firstSetting(); });
    frameStep_ = engine.loop().onFrame(orderOf(FrameOrder::MainControl), this, [this](float dt) { update(dt); });
    if (zBRateUs) zBRateUs->start();
    if (panelAdmin) panelAdmin->start();
}

void MainControl::firstSetting() {
    if (startedUp_) return;
    startedUp_ = true;
    isInternetSend = false;
    // ZbPrefs::firstSetting erases the whole store when this is false, so it has to be true before
    // that call further down.
    isPrefs_NotDelete = true;
    // Reports need three things at once: developer mode, the request for this run and an address
    // that passes the check. Otherwise isInternetSend keeps the false set just above.
    if (developerMode && internetSendForRun) {
        if (isReportBaseAddress(serviceSettings.sendSiteURL)) {
            isInternetSend = true;
            engineOf(*this).log().info("developer mode: server reports on for this run");
        } else {
            engineOf(*this).log().warn(
                "developer mode: no valid server address (the settings' \"serverURL\" or --server), server "
                "reports stay off");
        }
    }

    zbPrefs = node().getComponent<ZbPrefs>();
    levelControl = node().getComponent<LevelControl>();
    levelCreate = node().getComponent<LevelCreate>();
    motionControl = node().getComponent<MotionControl>();
    zbStatics = node().getComponent<ZbStatics>();
    zBAds = node().getComponent<ZBAds>();

    // A rig assigned beforehand is kept; the scene is searched only when there is none.
    if (!zBCamera) zBCamera = node().scene().root().getComponentInChildren<ZBCamera>();
    // Everything below, and every component after start-up, takes these as given.
    PEL_ASSERT(zbPrefs && levelControl && levelCreate && motionControl && zbStatics && zBAds,
               "the application node lacks one of ZbPrefs, LevelControl, LevelCreate, MotionControl, ZbStatics, ZBAds");
    PEL_ASSERT(pm && panelAdmin && zBRateUs, "the interface was not built: no PanelMain, PanelAdmin or ZBRateUs");
    PEL_ASSERT(zBInternetSend && zBInternetSendFirstSetting, "the scene has no ZBInternetSend for reports and tuning");
    PEL_ASSERT(zBCamera, "the scene has no camera rig (ZBCamera)");
    // The stored record is loaded first, so gameJson holds the player's values before the other
    // components are set up. The tuning request further down also needs it, since its reply is
    // compared with that record.
    zbPrefs->firstSetting();
    pm->firstSetting(this);
    if (panelSettings) panelSettings->startUp();
    zBCamera->firstSetting();
    motionControl->firstSetting();
    levelControl->firstSetting();
    levelCreate->firstSetting();
    zBInternetSend->firstSetting(this);
    zBInternetSendFirstSetting->firstSetting(this);
    zbStatics->firstSetting();
    zBRateUs->firstSetting();
    panelAdmin->mc = this;
    panelAdmin->applyDeveloperMode();
    zbStatics->gameStart();
    zBAds->firstSetting();
    if (zbSound) zbSound->firstSetting();
    internetttenIlkAyarlariCek();
    levelControl->newGame(0);
    zbStatics->gameStart();
    showLoading(false);
}

void MainControl::internetttenIlkAyarlariCek() {
    zBInternetSendFirstSetting->newSendSetting(Enum_TableName::pelmora_app_opening);
    // The handler is attached before the send, so even an immediate reply finds it.
    zBInternetSendFirstSetting->addEvent_delegate_getToServerData(
        [this](const std::string& body) { onTuningReply(body); });
    zBInternetSendFirstSetting->sendToServer();
}

// Merges a reply only when its number is strictly higher than the stored one: with 4 stored, a
// reply numbered 5 is taken and saved, and the same reply at the next launch changes nothing. An
// empty or unreadable body leaves the record as it was.
void MainControl::onTuningReply(const std::string& body) {
    Log& log = engineOf(*this).log();
    log.info("işte sonuç " + cutText(body, kMaxQuotedBodyBytes));
    JsonGameSetting remote;
    if (body.empty() || !fromJson(body, remote).ok) return;
    // A reply that leaves the analytics switch out keeps ours: read literally, a missing key would
    // be 0 and turn analytics off without anyone having asked.
    const bool sendsAnalytics = JsonObjectView::parse(body).has("isPublishertatics");
    GameJson& local = zbPrefs->gameJson;
    log.info("Ayar Numarısı 1: " + std::to_string(remote.settingNumber) + " , " +
             std::to_string(remote.reklamOyunSonuCikmaYuzdesi) + " , " + std::to_string(remote.isPublishertatics));
    // Captures the record by reference, so the same lambda prints the values before the merge and
    // again after it.
    auto localLine = [&](const char* prefix) {
        log.info(std::string(prefix) + std::to_string(local.settingNumber) + " , " +
                 std::to_string(local.reklamOyunSonuCikmaYuzdesi) + " , " + trueFalse(local.isPublishertatics));
    };
    localLine("Ayar Numarısı 2: ");
    if (remote.settingNumber > GameJson::kMaxSettingNumber) {
        // Taking it would make every later reply look older.
        log.warn("tuning reply refused: settingNumber " + std::to_string(remote.settingNumber) + " is above " +
                 std::to_string(GameJson::kMaxSettingNumber));
    } else if (remote.settingNumber > local.settingNumber) {
        log.info("Ayar Numarısı : Ayar numarası büyük, değiştirilecek");
        local.settingNumber = remote.settingNumber;
        local.reklamOyunSonuCikmaYuzdesi = remote.reklamOyunSonuCikmaYuzdesi;
        local.reklamKacSaniyedeBirCiksin = remote.reklamKacSaniyedeBirCiksin;
        if (sendsAnalytics) local.isPublishertatics = remote.isPublishertatics != 0;
        // Bounds are mended before the save, so the stored record gets the corrected values; the
        // returned text is empty when nothing had to change.
        const std::string mended = local.mendTuning();
        if (!mended.empty()) log.warn("tuning reply: " + mended);
        zbPrefs->setGameJson();
    }
    localLine("Ayar Numarısı 3: ");
}

// Appends a copy of the post and returns its sequence number, which counts all posts started and
// not the position in the deque. The number stays valid as a key after older entries have been
// dropped.
std::size_t MainControl::journalReport(const std::string& table, const std::string& address,
                                       const std::vector<FormField>& form) {
    ReportPost post;
    post.table = table;
    post.address = address;
    post.form.reserve(form.size());
    // Only the journal's copy is masked; the caller's form keeps its real values.
    for (const FormField& f : form) post.form.emplace_back(f.name, f.name == "zb[]" ? kMaskedValue : f.value);
    reports_.push_back(std::move(post));
    if (reports_.size() > kMaxReports) reports_.pop_front();
    return reportsStarted_++;
}

// Turns a sequence number back into a deque index. After 1003 posts with 1000 kept, firstKept is
// 3: sequence 3 is index 0, while an outcome for sequence 2 arrives too late and is ignored.
// Without the range check the unsigned subtraction would wrap and index far outside the deque.
void MainControl::journalOutcome(std::size_t sequence, HttpOutcome outcome, int status) {
    const std::size_t firstKept = reportsStarted_ - reports_.size();
    if (sequence < firstKept || sequence >= reportsStarted_) return;
    ReportPost& post = reports_[sequence - firstKept];
    post.outcome = std::string(httpOutcomeName(outcome));
    post.status = status;
}

// Showing takes effect at once, while hiding goes through closeLoading 0.1 s later.
void MainControl::showLoading(bool isLoading) {
    if (isLoading) {
        if (pm && pm->loadingUI) pm->loadingUI->setActive(true);
        return;
    }
    engineOf(*this).loop().invoke(this, "closeLoading", 0.1f, [this] { closeLoading(); });
}

void MainControl::closeLoading() {
    if (pm && pm->loadingUI) pm->loadingUI->setActive(false);
}

void MainControl::oyna() { levelControl->newGame(5); }

void MainControl::update(float) {
    if (!startedUp_) return;
    Input& input = engineOf(*this).input();
    // Both summon or change stored game state, so they are developer shortcuts: a player at a
    // keyboard must not call up the rate-us dialog.
    if (!developerMode) return;
    if (input.getKeyDown(Key::T)) zBRateUs->setRateUs();
    // Both pointers are dereferenced for the save, so the key does nothing until a level and its
    // puzzle exist.
    if (input.getKeyDown(Key::K) && levelControl->currentLevelProperties && levelControl->currentPuzzle) {
        Engine& engine = engineOf(*this);
        levelControl->currentJsonLevelPuzzle.saveLevel(engine.prefs(), engine.log(),
                                                       *levelControl->currentLevelProperties,
                                                       *levelControl->currentPuzzle, zbPrefs->gameJson.goldChain);
    }
}

}  // namespace pel
