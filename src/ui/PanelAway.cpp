/*
 * Fills and shows a card that reports one away credit. show() keeps a copy of the report, calls
 * buildLayout while root is still unset, writes each text whose element exists, and activates root
 * last, so the card appears with its texts in place. summaryText() and buttonText() depend on
 * their argument alone. Button 0 just hides root again; no gold or gems are credited here, the
 * counts are only displayed.
 */
#include "ui/PanelAway.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/TextFit.h"

namespace pel {

namespace {
constexpr std::size_t kSummaryLineChars = 34;  // about the card's width at its font size
}

// For Paid and Capped a finished level replaces the sentence about the hours worked; ClockBack
// ignores levelFinished. None and Off leave the switch and give an empty string.
std::string PanelAway::summaryText(const AwayReport& report) {
    const AwayCredit& credit = report.credit;
    const std::string finished = "Your crew finished the level in " + awaySpanText(report.playedSeconds) + ".";
    switch (credit.kind) {
    case AwayCredit::Kind::Paid:
        return report.levelFinished ? finished
                                    : "Your crew worked " + awaySpanText(credit.playSeconds) + " without you.";
    case AwayCredit::Kind::Capped:
        return "You were away " + awaySpanText(credit.awaySeconds) + ". " +
               (report.levelFinished ? finished
                                     : "Your crew worked the " + awaySpanText(AwayCredit::kCapSeconds) +
                                           " that count at most.");
    case AwayCredit::Kind::ClockBack:
        return "The clock was set back " + awaySpanText(credit.awaySeconds) + ", so no time away counts.";
    case AwayCredit::Kind::None:
    case AwayCredit::Kind::Off: break;
    }
    return {};
}

std::string PanelAway::buttonText(const AwayCredit& credit) {
    return credit.kind == AwayCredit::Kind::ClockBack ? "OK" : "Take";
}

void PanelAway::show(const AwayReport& report) {
    report_ = report;
    // buildLayout is expected to set root. If it leaves root null, the next test ends the call,
    // and a later show() tries the build again.
    if (!root && buildLayout) buildLayout();
    if (!root) return;
    if (summary) summary->text = textfit::wrapped(summaryText(report), kSummaryLineChars);
    if (pieces) pieces->text = std::to_string(report.piecesPlaced);
    if (gold) gold->text = std::to_string(report.goldEarned);
    if (gems) gems->text = std::to_string(report.gemsEarned);
    if (finished) {
        finished->text = report.levelFinished ? "Level finished!" : "";
        finished->node().setActive(report.levelFinished);
    }
    if (buttonLabel) buttonLabel->text = buttonText(report.credit);
    root->node().setActive(true);
}

bool PanelAway::isShown() const { return root && root->node().activeInHierarchy(); }

void PanelAway::buttonClickedIndex(int index) {
    if (index != 0 || !root) return;
    root->node().setActive(false);
}

}  // namespace pel
