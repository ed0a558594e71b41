/*
 * Decides when the game shows an ad, passes the requests to the engine's ad service and reports
 * showings to the server. firstSetting has to come first: it finds MainControl and copies the
 * account's ids, which the later calls read. At the end of a level reklamiGoster makes the draw,
 * then calls ShowAd and servereGonder. The service answers through the on... callbacks, which only
 * write to the log, and isAds turns the requests off.
 */
#include "services/ZBAds.h"

#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "platform/base/Checks.h"
#include "platform/engine/Engine.h"
#include "services/ZBInternetSend.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace pel {

namespace {

constexpr bool kOnIPhone =
#if defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    true;
#else
    false;
#endif

// The number of equally likely draws, so that a percentage can be compared with a draw directly.
constexpr int kPercentDraws = 100;

}  // namespace

ZBAds::~ZBAds() = default;

AdService& ZBAds::service() const { return engineOf(*this).ads(); }

// initialize, load and show each hand the service this object as their listener, so it must be
// forgotten before the object is gone.
void ZBAds::onDestroy() { service().forget(this); }

void ZBAds::firstSetting() {
    // Wired also with ads off, since the switch may come on later in the run.
    mc = node().getComponent<MainControl>();
    PEL_ASSERT(mc && mc->zbPrefs && mc->zBInternetSend, "the ads sit beside a started MainControl");
    if (!isAds) return;
    _testMode = false;
    _androidGameId = account.androidGameId;
    _iOSGameId = account.iOSGameId;
    _androidAdUnitId = account.androidAdUnitId;
    _iOsAdUnitId = account.iOsAdUnitId;
    // Settled once for the run; LoadAd and ShowAd both use this id, so they refer to the same ad
    // unit.
    _adUnitId = kOnIPhone ? _iOsAdUnitId : _androidAdUnitId;
    service().initialize(kOnIPhone ? _iOSGameId : _androidGameId, _testMode, this);
}

void ZBAds::InitializeAds() {
    if (!isAds) return;
    _gameId = kOnIPhone ? _iOSGameId : _androidGameId;
    service().initialize(_gameId, _testMode, this);
}

void ZBAds::LoadAd() {
    if (!isAds) return;
    engineOf(*this).log().info("Loading Ad: " + _adUnitId);
    engineOf(*this).loop().start(this, loadTask());
}

// The load is requested in the task's first step, and the task ends a frame later. The outcome is
// not awaited here; a failure arrives in onAdFailedToLoad.
Task ZBAds::loadTask() {
    service().load(_adUnitId, this);
    co_await engineOf(*this).loop().nextFrame();
}

void ZBAds::reklamiGoster(int levelNumber, const std::string& infoStr) {
    if (!isAds) return;
    // Read afresh on each call, so a new value in gameJson counts from the next level end.
    const int percent = mc->zbPrefs->gameJson.reklamOyunSonuCikmaYuzdesi;
    // No draw at all when the chance is none, so a game that never shows ads draws as it always did.
    if (percent <= 0) return;
    // With a percentage of 30, a draw of 29 goes on to the ad and a draw of 30 returns.
    if (engineOf(*this).random().range(0, kPercentDraws) >= percent) return;
    ShowAd();
    servereGonder(levelNumber, infoStr);
}

void ZBAds::ShowAd() {
    if (!isAds) return;
    Log& log = engineOf(*this).log();
    log.info("Showing Ad: " + _adUnitId);
    // Until the service is ready no ad is requested, and the log then has "Showing Ad" without the
    // "Showing Ad 2" that follows a real request.
    if (!service().isInitialized()) return;
    service().show(_adUnitId, this);
    log.info("Showing Ad 2: " + _adUnitId);
}

void ZBAds::servereGonder(int levelNumber, const std::string& infoStr) {
    ZBInternetSend& sender = *mc->zBInternetSend;
    // Names the table first, then adds the values, then sends. The server's dashboard groups this
    // table by level_no, so that key has to keep its spelling.
    sender.newSendSetting(Enum_TableName::pelmora_ads_showing);
    sender.addValue("level_no", levelNumber);
    sender.addValue("ads_info", infoStr);
    sender.sendToServer();
}

void ZBAds::onInitializationComplete() { engineOf(*this).log().info("Ad service initialization complete."); }

// Nothing is retried from here; a new attempt needs another call of InitializeAds.
void ZBAds::onInitializationFailed(AdError error, std::string_view message) {
    engineOf(*this).log().info("Ad service initialization failed: " + std::string(adErrorName(error)) + " - " +
                               std::string(message));
}

void ZBAds::onAdFailedToLoad(std::string_view adUnit, AdError error, std::string_view message) {
    engineOf(*this).log().info("Error loading Ad Unit: " + std::string(adUnit) + " - " + adErrorName(error) + " - " +
                               std::string(message));
}

void ZBAds::onShowFailure(std::string_view adUnit, AdError error, std::string_view message) {
    engineOf(*this).log().info("Error showing Ad Unit " + std::string(adUnit) + ": " + adErrorName(error) + " - " +
                               std::string(message));
}

}  // namespace pel
