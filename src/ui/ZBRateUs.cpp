/*
 * Counts level moves in the preference store and opens the rating dialog once a threshold is
 * reached. setRateUs() raises the count and either shows the dialog, or marks it as waiting for
 * showIfWaiting() when another one is up. show() resets the count and the stars, star taps set
 * starCount, and buttonClickedIndex() reports the answer and closes through hide(), which tells
 * onHidden. The store holds the lasting values; the counter fields are copies that
 * prefDegerleriniAl() refreshes after a write.
 */
#include "ui/ZBRateUs.h"

#include <cstddef>
#include <string>

#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "services/ZBInternetSend.h"

namespace pel {

namespace {

// Negative, so neither answer can be mistaken for a number of stars, which is 0 or more.
constexpr int kStarCountMaybeLater = -1;
constexpr int kStarCountDontAskAgain = -2;
// These names tie each delayed call to its cancelInvoke(); all star reveals share one, so a single
// cancel drops the whole row.
const char* const kStarRevealCall = "starButtonReveal";
const char* const kLaterButtonsCall = "showLaterButtons";

void setShown(UiElement* element, bool shown) {
    if (element) element->setShown(shown);
}

SceneNode* starImage(UiElement* star) { return star ? star->node().find("Image") : nullptr; }

}  // namespace

void ZBRateUs::start() {
    kacoyundabirgosterilsin = 1;
    dontAskAgainButunu_kacGosterimdensonraciksin = 3;
    ilkkacincioyundagosterilsin = 1;
    ikincikacincioyundagosterilsin = 2;
}

void ZBRateUs::firstSetting() {
    hide();
    PrefsStore& prefs = engineOf(*this).prefs();
    // The key marks a device whose counters exist: later launches leave here and keep both the
    // counters and the current thresholds.
    if (prefs.hasKey(kKeyCreated)) return;
    // First run on this device.
    kacoyundabirgosterilsin = 2;
    dontAskAgainButunu_kacGosterimdensonraciksin = 3;
    ilkkacincioyundagosterilsin = 1;
    ikincikacincioyundagosterilsin = 2;
    prefs.setInt(kKeyCreated, 1);
    prefs.setInt(kKeyShown, 0);
    prefs.setInt(kKeyDontAsk, 0);
    prefs.setInt(kKeySince, 0);
}

void ZBRateUs::prefDegerleriniAl() {
    const PrefsStore& prefs = engineOf(*this).prefs();
    zbrate_kacdefagosterildi = prefs.getInt(kKeyShown);
    zbrate_birdahagosterilmesin_mi = prefs.getInt(kKeyDontAsk);
    zbrate_ensongosterimdensonrakacoyungecti = prefs.getInt(kKeySince);
}

void ZBRateUs::setRateUs() {
    Engine& engine = engineOf(*this);
    engine.log().info("oyy");
    prefDegerleriniAl();
    // Tested before the count is raised, so after don't ask again the stored count stands still.
    if (zbrate_birdahagosterilmesin_mi == 1) return;
    engine.prefs().setInt(kKeySince, ZbFunc::addClamped(zbrate_ensongosterimdensonrakacoyungecti, 1));
    prefDegerleriniAl();

    if (backGround) {
        const Color authored = backGround->color;
        Color clear = authored;
        clear.a = 0.f;
        // A fade still running from the previous check would leave the colour half way as the
        // authored one; it is ended first.
        engine.animator().completeAll(&backGround->node());
        backGround->color = clear;
        engine.animator().colorTo(*backGround, authored, kBackgroundFadeSeconds);
    }

    const int since = zbrate_ensongosterimdensonrakacoyungecti;
    const int shown = zbrate_kacdefagosterildi;
    // With the first-run thresholds 2, 1 and 2: the first move gives since 1 with shown 0, which
    // is due. After that showing since is 0 again, so the next move (1) is not due and the one
    // after (2) is.
    const bool due = since >= kacoyundabirgosterilsin || (shown == 0 && since >= ilkkacincioyundagosterilsin) ||
                     (shown == 1 && since >= ikincikacincioyundagosterilsin);
    if (!due) return;
    // One dialog at a time: the question waits for the one already up.
    if (isOtherDialogOpen && isOtherDialogOpen()) {
        // The count is not reset here, as only show() does that; the move stays counted while the
        // question waits.
        showWaiting_ = true;
        return;
    }
    show();
}

void ZBRateUs::showIfWaiting() {
    if (!showWaiting_) return;
    // Cleared before showing, so one wait leads to one showing.
    showWaiting_ = false;
    show();
}

void ZBRateUs::show() {
    Engine& engine = engineOf(*this);
    engine.log().info("oyy  show");
    engine.prefs().setInt(kKeyShown, ZbFunc::addClamped(zbrate_kacdefagosterildi, 1));
    engine.prefs().setInt(kKeySince, 0);
    // Read back now so that showLaterButtons() compares a count that includes this showing: with a
    // threshold of 3, the third showing already offers don't ask again.
    prefDegerleriniAl();

    starCount = 0;
    // A reveal left from the previous showing would light a star again after the row is cleared.
    engine.loop().cancelInvoke(this, kStarRevealCall);
    for (UiElement* star : stars)
        if (SceneNode* image = starImage(star)) image->setActive(false);
    if (gm) gm->setActive(true);
    setShown(button_MaybeLater, false);
    setShown(button_DontAskAgain, false);
    // A showing that follows another within the delay starts its own wait.
    engine.loop().cancelInvoke(this, kLaterButtonsCall);
    engine.loop().invoke(this, kLaterButtonsCall, kLaterButtonsDelaySeconds, [this] { showLaterButtons(); });
}

void ZBRateUs::showLaterButtons() {
    setShown(button_MaybeLater, true);
    if (zbrate_kacdefagosterildi >= dontAskAgainButunu_kacGosterimdensonraciksin) setShown(button_DontAskAgain, true);
}

void ZBRateUs::starButtonClicked_index(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= stars.size()) return;
    Engine& engine = engineOf(*this);
    // Reveals still waiting from an earlier tap would fill stars past this one.
    engine.loop().cancelInvoke(this, kStarRevealCall);
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < stars.size(); ++j)
        if (SceneNode* image = starImage(stars[j])) image->setActive(false);
    starCount = index + 1;
    for (int j = 0; j <= index; ++j) {
        UiElement* star = stars[static_cast<std::size_t>(j)];
        // A tap on index 3 sets starCount to 4 and fills the stars after 0, 0.03, 0.06 and 0.09 s,
        // left to right.
        engine.loop().invoke(this, kStarRevealCall, static_cast<float>(j) * kStarStepSeconds, [this, star] {
            SceneNode* image = starImage(star);
            if (!image) return;
            image->setActive(true);
            Animator& animator = engineOf(*this).animator();
            // A punch still running would become the start scale of the next and stay.
            animator.completeAll(&star->node());
            animator.punchScale(star->node(), Vec3(0.3f, 1.1f, 0.f), 0.2f, 1, 1.f);
        });
    }
}

// 0 is like, 1 maybe later, 2 don't ask again; another index is logged and leaves the dialog open.
void ZBRateUs::buttonClickedIndex(int index) {
    engineOf(*this).log().info("button clicked index= " + std::to_string(index));
    if (index == 0) {
        // The answer is posted before the store is asked, so it does not depend on the store opening.
        report(starCount);
        engineOf(*this).links().openLink(storeLink());
        hide();
    } else if (index == 1) {
        report(kStarCountMaybeLater);
        hide();
    } else if (index == 2) {
        report(kStarCountDontAskAgain);
        engineOf(*this).prefs().setInt(kKeyDontAsk, 1);
        hide();
    }
}

void ZBRateUs::report(int starCountValue) {
    // Kept before the sender is looked up, so the answer is remembered even when there is nothing
    // to send it with.
    lastReportedStarCount_ = starCountValue;
    ZBInternetSend* sender = mc ? mc->zBInternetSend : nullptr;
    if (!sender) return;
    sender->newSendSetting(Enum_TableName::pelmora_rate_us);
    sender->addValue("star_count", starCountValue);
    sender->sendToServer();
}

void ZBRateUs::hide() {
    // Read before the root is switched off, since isShown() is false afterwards. onHidden thus
    // runs only when a visible dialog closes, not when firstSetting() hides one that was already
    // hidden.
    const bool wasShown = isShown();
    if (gm) gm->setActive(false);
    if (wasShown && onHidden) onHidden();
}

// An inactive parent also counts as not shown, even if the root itself is active.
bool ZBRateUs::isShown() const { return gm && gm->activeInHierarchy(); }

}  // namespace pel
