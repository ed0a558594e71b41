#pragma once
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "render/FrameStats.h"

namespace pel {

class GameSession;

// The game's state as JSON, one function a subsystem: the sections of the driver's state answer,
// also read by the golden run. Each is null (or empty) while its subsystem does not exist yet.
namespace gamestate {

using Json = nlohmann::ordered_json;

// The stored records parsed, or null when missing or not a JSON object.
Json gameJson(GameSession& session);
Json lastPuzzle(GameSession& session);
Json prefs(GameSession& session);        // every stored key
Json newLogLines(GameSession& session);  // the log lines since the previous call
Json reports(GameSession& session);
Json mainControl(GameSession& session);
Json links(GameSession& session);
Json ads(GameSession& session);
Json sounds(GameSession& session);
Json music(GameSession& session);  // the clip looping now (or null) and whether sound is paused
Json renderer(const std::optional<DrawFigures>& figures);

// The level and what plays on it.
Json levelControl(GameSession& session);
Json levelProperties(GameSession& session);
Json camera(GameSession& session);
Json puzzle(GameSession& session);
Json level(GameSession& session);
Json machines(GameSession& session);
Json workers(GameSession& session);
Json gold(GameSession& session);
Json palette(GameSession& session);        // the current picture's colours, "#RRGGBBAA"
Json wallPanels(GameSession& session);     // empty outside rooms
Json goldScreen(GameSession& session);     // where a tap on the gold piece would land
Json dispatchQueue(GameSession& session);  // every index, front first
Json pieces(GameSession& session);         // every game piece, in index order
Json frameSlots(GameSession& session);     // every frame slot, in index order
Json colorMarks(GameSession& session);     // the switch and how many gems show each mark

// What the level's scene shows around the puzzle: the table, the room and the floor; each machine's
// mount, place and trigger volumes (in the order of "machines"); the exits' volumes.
Json scenery(GameSession& session);
Json machineMounts(GameSession& session);
Json exits(GameSession& session);

// The interface.
Json ui(GameSession& session);  // every element
Json rateUs(GameSession& session);
Json admin(GameSession& session);
Json offers(GameSession& session);  // each offer slot's catalogue entry and state

}  // namespace gamestate
}  // namespace pel
