/*
 * Plays the part of a full-screen ad with a card made of interface elements. The constructor
 * builds the card hidden; after that doInitialize, doLoad and doShow move it through its states
 * and report to the listener through post. doShow only records the request, the next tick opens
 * the card and pauses the engine loop, later ticks run the countdown, and close hides it and lifts
 * the pause. Ticks must therefore keep coming while the loop is paused, or the card could never be
 * closed.
 */
#include "content/ui/InterstitialCard.h"

#include <cmath>
#include <utility>

#include "content/ui/Theme.h"
#include "core/FrameOrder.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"

namespace pel {

namespace {

using theme::kWhite;

// Only kWhite comes from theme, because the other layouts use a kShade and kCard from there;
// importing the whole namespace would make those names ambiguous in the members below.
const Color kShade = Color::rgba(0.f, 0.f, 0.f, 0.85f);
const Color kCard = Color::rgba(0.14f, 0.2f, 0.32f);
const Color kBanner = Color::rgba(0.98f, 0.72f, 0.18f);
const Color kClose = Color::rgba(0.85f, 0.25f, 0.22f);

}  // namespace

InterstitialCard::InterstitialCard(Engine& engine, SceneNode& canvasNode) : engine_(engine) {
    UiElement& root = ui::addGroup(canvasNode, "Interstitial");
    root.fillParent();
    root.drawOrder = orderOf(InterfaceLayer::Interstitial);
    root_ = &root;

    // Takes every tap, so nothing of the game below can be touched while the card shows.
    ui::addImage(root.node(), "Background", kShade, true).fillParent();

    UiElement& card = ui::addImage(root.node(), "Card", kCard, true);
    card.place(Vec2(0.5f), Vec2(0.f), Vec2(960.f, 1500.f));
    card.shape = UiShape::RoundedRect;
    card.cornerRadius = 40.f;

    UiElement& banner = ui::addImage(card.node(), "Banner", kBanner, false);
    banner.place(Vec2(0.5f), Vec2(0.f, 120.f), Vec2(800.f, 600.f));
    banner.shape = UiShape::RoundedRect;
    banner.cornerRadius = 30.f;
    ui::addText(banner.node(), "Text", "Your ad here", 90.f, kCard)
        .place(Vec2(0.5f), Vec2(0.f), Vec2(760.f, 120.f));

    ui::addText(card.node(), "Title", "Advertisement", 64.f, kWhite)
        .place(Vec2(0.5f, 1.f), Vec2(0.f, -90.f), Vec2(900.f, 80.f));
    countdown_ = &ui::addText(card.node(), "Countdown", "", 48.f, kWhite);
    countdown_->place(Vec2(0.5f, 0.f), Vec2(0.f, 140.f), Vec2(900.f, 60.f));

    // The lambda captures this, so the object must stay at its address for as long as the button
    // can be tapped.
    UiElement& closeButton = ui::addButton(card.node(), "ButtonClose", kClose, "InterstitialCard.close", 0,
                                           [this] { this->close(); });
    closeButton.place(Vec2(1.f, 1.f), Vec2(-80.f, -80.f), Vec2(110.f));
    closeButton.shape = UiShape::Ellipse;
    ui::addText(closeButton.node(), "Text", "X", 64.f, kWhite).place(Vec2(0.5f), Vec2(0.f), Vec2(90.f));
    closeButton_ = &closeButton;

    closeButton.node().setActive(false);
    root.node().setActive(false);
}

void InterstitialCard::fail(AdListener* listener, const std::string& adUnit, AdError error,
                            const std::string& message) {
    // The callback holds its own copies of the strings, so it does not depend on the caller's
    // still being there when it runs.
    post(listener, {"showFailed", adUnit, std::string(adErrorName(error)) + " - " + message},
         [adUnit, error, message](AdListener& l) { l.onShowFailure(adUnit, error, message); });
}

void InterstitialCard::doInitialize(std::string_view, bool, AdListener* listener) {
    setInitialized(true);
    post(listener, {"initialized", "", ""}, [](AdListener& l) { l.onInitializationComplete(); });
}

void InterstitialCard::doLoad(std::string_view adUnit, AdListener* listener) {
    const std::string unit(adUnit);
    // Asking for initialisation is enough to load, whereas doShow needs it completed.
    if (!initRequested()) {
        const std::string message = "the ad service is not initialised";
        post(listener, {"loadFailed", unit, std::string(adErrorName(AdError::NotInitialized)) + " - " + message},
             [unit, message](AdListener& l) { l.onAdFailedToLoad(unit, AdError::NotInitialized, message); });
        return;
    }
    // One count serves all ad units: two loads allow two shows, whichever units they name.
    ++loaded_;
    post(listener, {"loaded", unit, ""}, [unit](AdListener& l) { l.onAdLoaded(unit); });
}

void InterstitialCard::doShow(std::string_view adUnit, AdListener* listener) {
    const std::string unit(adUnit);
    if (!isInitialized()) return fail(listener, unit, AdError::NotInitialized, "the ad service is not initialised");
    if (opening_ || showing_) return fail(listener, unit, AdError::InternalError, "an interstitial is already showing");
    if (loaded_ <= 0) return fail(listener, unit, AdError::NotReady, "no interstitial is loaded");
    // Taken only after every check has passed, so a refused show does not use up a loaded card.
    --loaded_;
    opening_ = true;
    unit_ = unit;
    listener_ = listener;
}

void InterstitialCard::tick(float dtSeconds) {
    if (opening_) {
        // Opened here, between frames, so the pause never lands in the middle of one.
        opening_ = false;
        showing_ = true;
        shownSeconds_ = 0.f;
        root_->node().setActive(true);
        closeButton_->node().setActive(false);
        // Remembers whether the card itself caused the pause. If the loop was already paused,
        // close leaves it so for whoever paused it.
        pausedByCard_ = !engine_.loop().isPaused();
        if (pausedByCard_) engine_.loop().pause();
        const std::string unit = unit_;
        post(listener_, {"showStart", unit, ""}, [unit](AdListener& l) { l.onShowStart(unit); });
        // The time before the card appeared does not count, so a long frame cannot shorten the
        // wait.
        dtSeconds = 0.f;
    }
    if (!showing_) return;
    // A single NaN added here would stay in the sum and keep the card from ever becoming closable,
    // and an infinite step would end the wait at once.
    if (std::isfinite(dtSeconds) && dtSeconds > 0.f) shownSeconds_ += dtSeconds;
    const bool closable = shownSeconds_ >= kCloseAfterSeconds;
    closeButton_->node().setActive(closable);
    // Rounded up so the text never says 0 while the button is hidden: after 3.2 s the remaining
    // 1.8 reads as 2, and after 4.9 s it reads as 1.
    const int left = static_cast<int>(std::ceil(kCloseAfterSeconds - shownSeconds_));
    countdown_->setText(closable ? std::string() : "You can close this in " + std::to_string(left) + " s");
}

void InterstitialCard::close() {
    // Checked again although the button is hidden until then, because close is public and can be
    // called without a tap.
    if (!showing_ || shownSeconds_ < kCloseAfterSeconds) return;
    showing_ = false;
    root_->node().setActive(false);
    if (pausedByCard_) engine_.loop().resume();
    pausedByCard_ = false;
    const std::string unit = unit_;
    // Posted before listener_ is cleared, and with a copy of the unit, since the next doShow
    // overwrites unit_.
    post(listener_, {"showComplete", unit, ""}, [unit](AdListener& l) { l.onShowComplete(unit); });
    listener_ = nullptr;
}

void InterstitialCard::forgotten(const AdListener* listener) {
    // The card stays up and can still be closed; only the pointer is dropped, so that no later
    // event goes to this listener. Another listener's pointer is left alone.
    if (listener_ == listener) listener_ = nullptr;
}

}  // namespace pel
