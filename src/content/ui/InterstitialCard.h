#pragma once
#include <string>
#include <string_view>

#include "platform/ads/AdService.h"

namespace pel {

class Engine;
class SceneNode;
class UiElement;

// The desktop's ad service: an interstitial is a card over the whole interface, "Interstitial"
// under the canvas, built from the interface toolkit alone so it runs headless as well. Loading
// always succeeds once initialisation was asked for; showing needs a loaded card and uses it up.
// While the card shows the game is paused behind it, as a phone pauses a game that an
// interstitial covers, and its close button "Card/ButtonClose" appears after kCloseAfterSeconds.
class InterstitialCard : public AdService {
public:
    static constexpr float kCloseAfterSeconds = 5.f;

    InterstitialCard(Engine& engine, SceneNode& canvasNode);

    bool isShowing() const { return showing_; }
    float shownSeconds() const { return shownSeconds_; }
    // The close button's tap.
    void close();

protected:
    void doInitialize(std::string_view gameId, bool testMode, AdListener* listener) override;
    void doLoad(std::string_view adUnit, AdListener* listener) override;
    void doShow(std::string_view adUnit, AdListener* listener) override;
    void tick(float dtSeconds) override;
    void forgotten(const AdListener* listener) override;

private:
    void fail(AdListener* listener, const std::string& adUnit, AdError error, const std::string& message);

    Engine& engine_;
    UiElement* root_ = nullptr;
    UiElement* closeButton_ = nullptr;
    UiElement* countdown_ = nullptr;
    int loaded_ = 0;
    bool opening_ = false;
    bool showing_ = false;
    bool pausedByCard_ = false;
    float shownSeconds_ = 0.f;
    std::string unit_;
    AdListener* listener_ = nullptr;
};

}  // namespace pel
