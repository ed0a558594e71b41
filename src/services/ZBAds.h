#pragma once
#include <string>
#include <string_view>

#include "platform/ads/AdService.h"
#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// The ad service account: read from the settings by the shell, empty in a build without them.
struct AdAccount {
    std::string androidGameId;
    std::string iOSGameId;
    std::string androidAdUnitId = "Interstitial_Android";
    std::string iOsAdUnitId = "Interstitial_iOS";
};

// Interstitial advertising over the platform's ad service: initialised once at start-up, one
// interstitial loaded at each level start, shown with the settings record's chance when the level
// controller makes an attempt. Every failure ends in a log line; nothing is retried.
class ZBAds : public Component, public AdListener {
public:
    static constexpr int kTableAds = 3;

    ~ZBAds() override;

    MainControl* mc = nullptr;
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = false;
    bool isAds = true;  // master switch; false makes every operation here do nothing
    std::string _gameId;
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;

    // Taken by firstSetting; the shell sets it from the settings file before start-up.
    AdAccount account;

    void firstSetting();
    void InitializeAds();
    void LoadAd();
    void reklamiHazirla() { LoadAd(); }  // "prepare the ad"
    // One attempt ("show the ad"): shows with the settings record's chance and reports it.
    void reklamiGoster(int levelNumber, const std::string& infoStr);
    void ShowAd();
    void servereGonder(int levelNumber, const std::string& infoStr);  // "send to the server"

    void onInitializationComplete() override;
    void onInitializationFailed(AdError error, std::string_view message) override;
    void onAdFailedToLoad(std::string_view adUnit, AdError error, std::string_view message) override;
    void onShowFailure(std::string_view adUnit, AdError error, std::string_view message) override;

    void onDestroy() override;

private:
    Task loadTask();
    AdService& service() const;
};

}  // namespace pel
