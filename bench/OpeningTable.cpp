// How long the first level takes a player who looks at the game every ten seconds: the first
// coin, the first upgrade they can afford after the free first worker, and the whole level, with
// the screen left alone and with a finger resting on it (the crew's speed-up) between the taps.
// All figures are game time; `scripts/opening.sh` builds and prints the table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/BalanceRun.h"
#include "app/GameSession.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/input/Input.h"
#include "platform/engine/Engine.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

using namespace pel;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kTapEvery = 10.0;  // seconds between two looks at the buttons
constexpr double kFirstTap = 1.0;   // the player reads the screen for a second first
constexpr double kGiveUp = 3600.0;  // a level that takes longer is reported as not finished

struct Opening {
    double firstCoin = -1.0;
    double firstAffordable = -1.0;
    double levelEnd = -1.0;
    int purchases = 0;
};

// Cheapest price among the upgrades the panel offers besides the first, free worker.
int cheapestUpgrade(const LevelProperties& props) {
    int best = -1;
    for (int i = 0; i < 3; ++i) {
        const EnumPropertiesType kind = PanelGame::kButtonRows[static_cast<std::size_t>(i)].kind;
        if (props.isPropertiesMax(kind)) continue;
        const int price = props.get_protpertiesMoneys(kind);
        if (kind == EnumPropertiesType::WorkerCount && props.propertiesIndex(kind) == 0) continue;
        if (best < 0 || price < best) best = price;
    }
    return best;
}

Opening play(std::uint64_t seed, bool hold) {
    GameOptions options;
    options.seed = seed;
    GameSession session(options);
    session.start();
    MainControl& mc = session.mainControl();
    Engine& engine = session.engine();
    const Vec2 screen = session.screenSize();
    const double start = engine.loop().time();
    double nextTap = kFirstTap;
    Opening o;
    while (engine.loop().time() - start < kGiveUp) {
        const double t = engine.loop().time() - start;
        LevelControl& lc = *mc.levelControl;
        PanelGame& panel = *mc.pm->panelGame;
        if (panel.isLevelEndShown() || mc.zbPrefs->gameJson.level > 0) {
            o.levelEnd = t;
            break;
        }
        const int gold = mc.zbPrefs->gameJson.goldChain;
        if (o.firstCoin < 0 && gold > 0) o.firstCoin = t;
        if (lc.currentLevelProperties && o.firstAffordable < 0 && lc.currentLevelProperties->cr_WorkerCountIndex > 0) {
            const int cheapest = cheapestUpgrade(*lc.currentLevelProperties);
            if (cheapest >= 0 && cheapest <= gold) o.firstAffordable = t;
        }
        if (t >= nextTap && lc.currentLevelProperties) {
            o.purchases += tapAffordableUpgrades(panel, *lc.currentLevelProperties);
            nextTap += kTapEvery;
        }
        // A resting finger in the middle of the screen, lifted for the taps.
        if (hold)
            engine.input().setTouches({screen * 0.5f});
        else
            engine.input().setTouches({});
        session.step(kFrame);
    }
    session.quit();
    return o;
}

std::string seconds(double s) {
    if (s < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

std::string minutes(double s) {
    if (s < 0) return "not done";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f min", s / 60.0);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 5;
    if (argc > 1) {
        char* end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || n < 1 || n > 100) {
            std::fprintf(stderr, "usage: %s [SEEDS 1..100]\n", argv[0]);
            return 2;
        }
        seeds = static_cast<int>(n);
    }
    std::printf("Level 0 for a player who taps every buyable button every %.0f s (first look at %.0f s)\n", kTapEvery,
                kFirstTap);
    std::printf("%-6s %-6s %12s %18s %12s %10s\n", "seed", "hold", "first coin", "first upgrade ok", "level 0",
                "upgrades");
    for (const bool hold : {false, true}) {
        double coinLo = 1e9, coinHi = -1, upLo = 1e9, upHi = -1, endLo = 1e9, endHi = -1;
        for (int s = 1; s <= seeds; ++s) {
            const Opening o = play(static_cast<std::uint64_t>(s), hold);
            std::printf("%-6d %-6s %12s %18s %12s %10d\n", s, hold ? "yes" : "no", seconds(o.firstCoin).c_str(),
                        seconds(o.firstAffordable).c_str(), minutes(o.levelEnd).c_str(), o.purchases);
            coinLo = std::min(coinLo, o.firstCoin);
            coinHi = std::max(coinHi, o.firstCoin);
            upLo = std::min(upLo, o.firstAffordable);
            upHi = std::max(upHi, o.firstAffordable);
            endLo = std::min(endLo, o.levelEnd);
            endHi = std::max(endHi, o.levelEnd);
        }
        std::printf("%-13s %5.1f-%.1f s %11.1f-%.1f s %6.1f-%.1f min\n", hold ? "range, hold" : "range, no hold",
                    coinLo, coinHi, upLo, upHi, endLo / 60.0, endHi / 60.0);
    }
    return 0;
}
