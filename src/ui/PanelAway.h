#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "level/AwayCredit.h"
#include "platform/scene/Component.h"

namespace pel {

class UiElement;

// What the crew did while the player was away: shown once, over the game, until taken.
struct AwayReport {
    AwayCredit credit;
    std::int64_t playedSeconds = 0;  // game time played (less than the credit when a level ended)
    int piecesPlaced = 0;
    int goldEarned = 0;
    int gemsEarned = 0;
    bool levelFinished = false;  // the level ended and waits at its level-end panel
};

// The "While you were away" panel: a title, what happened, and one button that takes it.
class PanelAway : public Component {
public:
    UiElement* root = nullptr;      // the dimmed backdrop, hidden while there is nothing to show
    UiElement* title = nullptr;
    UiElement* summary = nullptr;   // how long the crew worked, or why it did not
    UiElement* pieces = nullptr;    // the three counts' numbers
    UiElement* gold = nullptr;
    UiElement* gems = nullptr;
    UiElement* finished = nullptr;  // "Level finished!" when one did
    UiElement* button = nullptr;    // bound to PanelAway.buttonClickedIndex 0
    UiElement* buttonLabel = nullptr;
    // Makes the layout and fills the fields above; called at the first show.
    std::function<void()> buildLayout;

    void show(const AwayReport& report);
    bool isShown() const;
    void buttonClickedIndex(int index);  // 0 takes it
    const AwayReport& report() const { return report_; }

    // The panel's texts for a report, apart from the scene so they can be read in a test.
    static std::string summaryText(const AwayReport& report);
    static std::string buttonText(const AwayCredit& credit);

private:
    AwayReport report_;
};

}  // namespace pel
