#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

class LevelProperties;
class PanelGame;

// Who plays the catalogue for the balance report.
enum class BalancePlayer {
    Bot,     // buys the cheapest affordable upgrade the moment it can, never holds the screen
    Tapper,  // looks every ten seconds and taps every upgrade it can pay, cheapest first
    Holder,  // the tapper with a finger resting on the screen between its looks
};
std::optional<BalancePlayer> balancePlayerNamed(std::string_view name);  // "bot", "tapper", "holder"
const char* balancePlayerName(BalancePlayer player);

// Taps every upgrade button that shows as buyable, cheapest first, until none does or a tap buys
// nothing; the number bought.
int tapAffordableUpgrades(PanelGame& panel, LevelProperties& props);

// One level as the player finished it (or gave up on it).
struct BalanceRow {
    int level = 0;
    std::string picture;
    int gridX = 0, gridY = 0;
    std::string format;  // "Normal" or "Double"
    std::string shape;   // "jigsaw" or "diamond"
    bool finished = false;
    double minutes = 0.0;  // game time from the level's start to its last piece
    int goldEarned = 0;
    int goldSpent = 0;
    int upgrades = 0;
    int gems = 0;
};

// Plays catalogue levels 0 .. count-1 one after another in one game, as a first install would,
// with the game's own rules in frames of 1/60 s. A level not finished within `giveUpMinutes` of
// game time is given up (finished false) and the next one is played.
struct BalanceRun {
    static constexpr int kMaxLevels = 49;  // the catalogue
    static constexpr double kTapEverySeconds = 10.0;
    static constexpr double kDefaultGiveUpMinutes = 240.0;

    int count = 1;
    BalancePlayer player = BalancePlayer::Bot;
    std::uint64_t seed = 1;
    double giveUpMinutes = kDefaultGiveUpMinutes;
    // After each level, with the rows so far (progress for long runs).
    std::function<void(const BalanceRow&, int levelsDone)> onLevel;

    std::vector<BalanceRow> play() const;
};

// The table as CSV, one header line and one line per level.
std::string balanceCsv(const std::vector<BalanceRow>& rows);
// A bar chart of the minutes to finish per level, coloured by format, in SVG.
std::string balanceSvg(const std::vector<BalanceRow>& rows, BalancePlayer player);

}  // namespace pel
