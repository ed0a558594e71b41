/*
 * Plays the level catalogue with a simulated player and turns the outcome into a table and a
 * chart. play() owns one GameSession for the whole run and steps it frame by frame, so gold, gems
 * and the saved level number carry over from one level to the next. Each level yields one
 * BalanceRow, measured as differences from values noted at its start. balanceCsv() and
 * balanceSvg() work from those rows alone and need no game running.
 */
#include "app/BalanceRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/engine/Engine.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

constexpr float kFrame = 1.f / 60.f;
// The decimal separator is the C locale's. The CSV fields and SVG coordinates built from this need
// it to be a dot.
std::string fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    // A quote inside the field is doubled, so a"b comes out as "a""b".
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Works character by character on the input, so the ampersand of an entity just written is not
// escaped again.
std::string xmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

// Chooses afresh on every pass, because a purchase can change both the prices and which buttons
// are buyable. The 50 passes bound the loop, so the result is never above 50.
int tapAffordableUpgrades(PanelGame& panel, LevelProperties& props) {
    int taps = 0;
    for (int guard = 0; guard < 50; ++guard) {
        int pick = -1;
        int pickPrice = 0;
        for (int i = 0; i < PanelGame::kButtonCount; ++i) {
            if (panel.btnPropertiesStatus[static_cast<std::size_t>(i)] != 1) continue;
            const int price = props.get_protpertiesMoneys(PanelGame::kButtonRows[static_cast<std::size_t>(i)].kind);
            // The strict comparison lets the lower index win a tie: with prices 30, 20, 20 the
            // second button is picked.
            if (pick < 0 || price < pickPrice) {
                pick = i;
                pickPrice = price;
            }
        }
        if (pick < 0) break;
        const EnumPropertiesType kind = PanelGame::kButtonRows[static_cast<std::size_t>(pick)].kind;
        // A purchase is recognised by the kind's index having moved. Without that check a tap
        // without effect could pick the same button again until the guard ran out, and be counted
        // each time.
        const auto stepsBefore = props.propertiesIndex(kind);
        panel.buttonPropertis_ClickedIndex(pick);
        if (props.propertiesIndex(kind) == stepsBefore) break;  // the tap bought nothing
        ++taps;
    }
    return taps;
}

// The match is exact and case-sensitive; anything else gives nullopt, leaving the caller to handle
// it.
std::optional<BalancePlayer> balancePlayerNamed(std::string_view name) {
    if (name == "bot") return BalancePlayer::Bot;
    if (name == "tapper") return BalancePlayer::Tapper;
    if (name == "holder") return BalancePlayer::Holder;
    return std::nullopt;
}

const char* balancePlayerName(BalancePlayer player) {
    switch (player) {
    case BalancePlayer::Bot: return "bot";
    case BalancePlayer::Tapper: return "tapper";
    case BalancePlayer::Holder: return "holder";
    }
    return "?";
}

// Returns one row per level played, or none when count is zero or less or start-up did not
// complete. A count above kMaxLevels is cut to it.
std::vector<BalanceRow> BalanceRun::play() const {
    std::vector<BalanceRow> rows;
    const int levels = std::clamp(count, 0, kMaxLevels);
    GameOptions options;
    options.seed = seed;
    GameSession session(options);
    session.start();
    MainControl& mc = session.mainControl();
    if (!mc.isStartedUp() || !mc.levelControl) return rows;
    Engine& engine = session.engine();
    LevelControl& lc = *mc.levelControl;
    Autoplay bot(session);
    // Truncates, and kFrame as a float is a hair above 1/60, so 240 minutes give 863999 frames
    // rather than 864000. A negative limit counts as zero: every level is then given up without a
    // frame in the loop.
    const auto giveUpFrames = static_cast<std::int64_t>(std::max(0.0, giveUpMinutes) * 60.0 / kFrame);
    // Rounded, as 10 / kFrame falls just short of 600 and truncation would give 599.
    const std::int64_t tapEveryFrames = std::llround(kTapEverySeconds / kFrame);

    for (int level = 0; level < levels; ++level) {
        BalanceRow row;
        row.level = mc.zbPrefs->gameJson.level;
        const JsonLevelPuzzleSave& record = lc.currentJsonLevelPuzzle;
        row.picture = record.puzzleName;
        row.gridX = record.puzzleX;
        row.gridY = record.puzzleY;
        row.format = record.gameplayingFormat == EnumGameplayingFormat::Double ? "Double" : "Normal";
        row.shape = record.piciesShapeType == EnumPiciesShapeType::Diamond ? "diamond" : "jigsaw";
        // Gems, gold and the bot's purchases run on through the whole session, so each level needs
        // its own starting values to subtract.
        const int gemsBefore = mc.zbPrefs->gameJson.gemCount;
        const int goldBefore = mc.zbPrefs->gameJson.goldChain;
        const int botBefore = bot.purchases();
        const double start = engine.loop().time();
        double end = -1.0;
        int gold = goldBefore;
        for (std::int64_t f = 0; f < giveUpFrames; ++f) {
            // Noted once, at the first frame that sees play stopped. Frame 0 is left out because
            // the loop has not stepped this level yet.
            if (end < 0.0 && !lc.isPlay && f > 0) end = engine.loop().time();  // the last piece is in
            // The level counts as finished only when its end panel shows, but the wait between the
            // last piece and the panel stays out of the minutes.
            if (mc.pm->panelGame->isLevelEndShown()) {
                row.finished = true;
                break;
            }
            // With 600 frames between looks, they fall on frames 60, 660, 1260 and so on.
            const bool look = f % tapEveryFrames == tapEveryFrames / 10;  // a second in, then every ten
            if (player == BalancePlayer::Bot) {
                bot.afterFrame();
            } else if (look && lc.isPlay && lc.currentLevelProperties) {
                row.upgrades += tapAffordableUpgrades(*mc.pm->panelGame, *lc.currentLevelProperties);
            }
            // The finger rests between the looks: lifted on the frame of a look.
            if (player == BalancePlayer::Holder && !look)
                engine.input().setTouches({session.screenSize() * 0.5f});
            else
                engine.input().setTouches({});
            session.step(kFrame);
            const int now = mc.zbPrefs->gameJson.goldChain;
            // Spending is inferred from a fall in gold across a frame, so income in the same frame
            // is netted off: from 100, buying for 30 while earning 5 leaves 75 and records 25
            // spent.
            if (now < gold) row.goldSpent += gold - now;
            gold = now;
        }
        // Lifts the holder's finger so that it does not stay down into the change of level.
        engine.input().setTouches({});
        if (player == BalancePlayer::Bot) row.upgrades = bot.purchases() - botBefore;
        // A level whose last piece never went in is charged all the time played until it was given
        // up.
        row.minutes = ((end >= 0.0 ? end : engine.loop().time()) - start) / 60.0;
        // Adds the spending back to the net change: going from 100 to 40 with 80 spent means 20
        // earned.
        row.goldEarned = gold - goldBefore + row.goldSpent;
        row.gems = mc.zbPrefs->gameJson.gemCount - gemsBefore;
        rows.push_back(row);
        if (onLevel) onLevel(rows.back(), level + 1);
        if (level + 1 < levels) {
            // As the Next button would; a level given up is left as it stands for the next entry.
            if (!row.finished) {
                // Counts from the number noted at the level's start, so a level given up is not
                // played again.
                mc.zbPrefs->gameJson.level = row.level + 1;
                JsonLevelPuzzleSave::clearJSON(engine.prefs());  // or the next start resumes it
            }
            lc.nextGame(0);
            // This frame runs before the next row takes its starting values, so its time and gold
            // belong to no level.
            session.step(kFrame);
        }
    }
    session.quit();
    return rows;
}

// The order of the fields below must match this header. Only the picture name is quoted when
// needed; the other texts are fixed words set by play().
std::string balanceCsv(const std::vector<BalanceRow>& rows) {
    std::string csv = "level,picture,grid,format,shape,finished,minutes,gold_earned,gold_spent,upgrades,gems\n";
    for (const BalanceRow& r : rows) {
        csv += std::to_string(r.level) + "," + csvField(r.picture) + "," + std::to_string(r.gridX) + "x" +
               std::to_string(r.gridY) + "," + r.format + "," + r.shape + "," + (r.finished ? "1" : "0") + "," +
               fixed(r.minutes, 2) + "," + std::to_string(r.goldEarned) + "," + std::to_string(r.goldSpent) + "," +
               std::to_string(r.upgrades) + "," + std::to_string(r.gems) + "\n";
    }
    return csv;
}

std::string balanceSvg(const std::vector<BalanceRow>& rows, BalancePlayer player) {
    constexpr double kLeft = 70, kRight = 20, kTop = 60, kBottom = 70, kPlotHeight = 320;
    // Bars narrow as rows grow, within limits: 10 rows give 60 units each, 30 give 24, and 49
    // about 14.7. An empty table is laid out as one row to avoid dividing by zero.
    const double barStep = std::clamp(720.0 / std::max<std::size_t>(rows.size(), 1), 12.0, 60.0);
    const double width = kLeft + kRight + barStep * static_cast<double>(std::max<std::size_t>(rows.size(), 1));
    const double height = kTop + kPlotHeight + kBottom;
    // Starting from 1 keeps the logarithm and the axis top valid with no rows or with very short
    // levels.
    double most = 1.0;
    for (const BalanceRow& r : rows) most = std::max(most, r.minutes);
    // A round top for the axis: 1, 2 or 5 times a power of ten.
    double tick = std::pow(10.0, std::floor(std::log10(most / 4.0)));
    // Takes the first step that needs at most five intervals. For 37 minutes the tick starts at 1;
    // 1, 2 and 5 give too many, 10 gives 3.7, so the axis runs to 40. The factor 10 always fits,
    // so the loop cannot end without a choice.
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (most / (tick * f) <= 5.0) {
            tick *= f;
            break;
        }
    const double top = std::ceil(most / tick) * tick;
    // SVG's y grows downwards, so zero minutes lies at the bottom of the plot and the axis top at
    // kTop.
    const auto y = [&](double minutes) { return kTop + kPlotHeight * (1.0 - minutes / top); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fixed(width, 0) + "\" height=\"" +
                      fixed(height, 0) + "\" viewBox=\"0 0 " + fixed(width, 0) + " " + fixed(height, 0) +
                      "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + fixed(kLeft, 0) + "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Minutes to finish each " +
           "level (" + balancePlayerName(player) + ")</text>\n";
    svg += "<rect x=\"" + fixed(width - 250, 0) + "\" y=\"34\" width=\"12\" height=\"12\" fill=\"#4a7fd4\"/><text x=\"" +
           fixed(width - 234, 0) + "\" y=\"45\">Normal</text>";
    svg += "<rect x=\"" + fixed(width - 170, 0) + "\" y=\"34\" width=\"12\" height=\"12\" fill=\"#e08a2c\"/><text x=\"" +
           fixed(width - 154, 0) + "\" y=\"45\">Double</text>";
    svg += "<rect x=\"" + fixed(width - 95, 0) + "\" y=\"34\" width=\"12\" height=\"12\" fill=\"#bbbbbb\"/><text x=\"" +
           fixed(width - 79, 0) + "\" y=\"45\">given up</text>\n";
    // The small margin keeps the topmost grid line when repeated adding of a fractional tick lands
    // slightly above top.
    for (double m = 0; m <= top + 1e-9; m += tick) {
        svg += "<line x1=\"" + fixed(kLeft, 0) + "\" x2=\"" + fixed(width - kRight, 0) + "\" y1=\"" + fixed(y(m), 1) +
               "\" y2=\"" + fixed(y(m), 1) + "\" stroke=\"#dddddd\"/>";
        svg += "<text x=\"" + fixed(kLeft - 6, 0) + "\" y=\"" + fixed(y(m) + 4, 1) + "\" text-anchor=\"end\">" +
               fixed(m, tick < 1 ? 1 : 0) + "</text>\n";
    }
    svg += "<text x=\"16\" y=\"" + fixed(kTop + kPlotHeight / 2, 0) + "\" transform=\"rotate(-90 16 " +
           fixed(kTop + kPlotHeight / 2, 0) + ")\" text-anchor=\"middle\">minutes (game time)</text>\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BalanceRow& r = rows[i];
        const double x = kLeft + barStep * static_cast<double>(i);
        // Being given up outranks the format, so a grey bar shows where the player stopped, not
        // how long the level takes.
        const std::string fill = !r.finished ? "#bbbbbb" : r.format == "Double" ? "#e08a2c" : "#4a7fd4";
        // The bar fills 70% of its step with 15% free on either side. Its title element, which
        // viewers show on hover, carries the picture name and so goes through xmlText().
        svg += "<rect x=\"" + fixed(x + barStep * 0.15, 1) + "\" y=\"" + fixed(y(r.minutes), 1) + "\" width=\"" +
               fixed(barStep * 0.7, 1) + "\" height=\"" + fixed(kTop + kPlotHeight - y(r.minutes), 1) +
               "\" fill=\"" + fill + "\"><title>" +
               xmlText("level " + std::to_string(r.level) + ", " + r.picture + " " + std::to_string(r.gridX) + "x" +
                       std::to_string(r.gridY) + " " + r.format + " " + r.shape + ": " + fixed(r.minutes, 1) +
                       " min, " + std::to_string(r.upgrades) + " upgrades") +
               "</title></rect>";
        // Two-digit labels need about 22 units; narrower bars are labelled every fifth level.
        if (barStep >= 22.0 || r.level % 5 == 0)
            svg += "<text x=\"" + fixed(x + barStep / 2, 1) + "\" y=\"" + fixed(kTop + kPlotHeight + 16, 0) +
                   "\" text-anchor=\"middle\">" + std::to_string(r.level) + "</text>\n";
    }
    // The median of the finished levels, so a spike reads against the usual length.
    std::vector<double> done;
    // Levels given up are left out, since their minutes reflect the limit rather than a real
    // length.
    for (const BalanceRow& r : rows)
        if (r.finished) done.push_back(r.minutes);
    if (!done.empty()) {
        std::sort(done.begin(), done.end());
        const std::size_t n = done.size();
        // An even count averages the middle two: 3, 5, 9, 11 gives 7, while 3, 5, 9 gives 5.
        const double median = n % 2 ? done[n / 2] : (done[n / 2 - 1] + done[n / 2]) / 2.0;
        svg += "<line x1=\"" + fixed(kLeft, 0) + "\" x2=\"" + fixed(width - kRight, 0) + "\" y1=\"" +
               fixed(y(median), 1) + "\" y2=\"" + fixed(y(median), 1) +
               "\" stroke=\"#333333\" stroke-dasharray=\"6 4\"/>";
        // Beside the title rather than on the line, where the bars would hide it.
        svg += "<line x1=\"" + fixed(kLeft, 0) + "\" x2=\"" + fixed(kLeft + 24, 0) +
               "\" y1=\"40\" y2=\"40\" stroke=\"#333333\" stroke-dasharray=\"6 4\"/><text x=\"" +
               fixed(kLeft + 30, 0) + "\" y=\"45\">median " + fixed(median, 1) + " min</text>\n";
    }
    // The base line comes after the bars so that it is painted over their lower edges.
    svg += "<line x1=\"" + fixed(kLeft, 0) + "\" x2=\"" + fixed(width - kRight, 0) + "\" y1=\"" +
           fixed(kTop + kPlotHeight, 0) + "\" y2=\"" + fixed(kTop + kPlotHeight, 0) + "\" stroke=\"#333333\"/>\n";
    svg += "<text x=\"" + fixed(kLeft + (width - kLeft - kRight) / 2, 0) + "\" y=\"" + fixed(height - 24, 0) +
           "\" text-anchor=\"middle\">catalogue level</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace pel
