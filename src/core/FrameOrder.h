#pragma once
#include <climits>

namespace pel {

// Where each part of the game runs in a frame, and which interface layer lies over which: one list
// per kind, read top to bottom as the frame (or the screen, back to front) goes. The frame loop runs
// lower orders first and equal orders in registration order; every kind of component has an entry
// of its own, so no outcome hangs on which one happened to register first. Instances of one kind
// (the machines of a level) still run in the order they were made.
//
// The numbers are kept apart so the tests' own callbacks can sit between them (0 with the
// application, 100 after everything but the poses).

// Per-frame work, after the physics steps of the frame. The engine polls finished HTTP requests
// before all of these (INT_MIN), so a reply that came in is seen by this frame's game.
enum class FrameOrder : int {
    MainControl = 0,             // the application's keys, before anyone below reads the same keys
    PanelAdmin = 5,              // the developer panel's keys, after the application's (made at scene start)
    PanelMain = 6,               // developer key K, the palette shuffle (made at start-up, after the above)
    MotionControl = 7,           // the thumb stick and the wheel, between the application and the level
    LevelControl = 10,           // starts, ends and times the level, after the application's keys
    LevelPC = 15,                // the level's developer key, once the level controller has had its frame
    MachinePC = 20,              // the machines load pieces, after the level controller's keys
    PicieGold = 21,              // the gold piece's tap test, against what the machines left this frame
    PlayGuide = 25,              // the first level's hand, after the level and its panel have had their frame
    LoadingCircle = 30,          // turns the loading cover's ring; depends on nothing above
    PictureChooser = 31,         // closes itself once the level controller has started a level
    WorkerPoses = INT_MAX - 16,  // the crew's figures, once every change of state this frame is in
};

// Per fixed physics step; the physics hook (trigger volumes) runs after all of them.
enum class PhysicsOrder : int {
    MotionControl = 0,  // gesture input turns the camera pivot, before the rig follows anything
    ZBCamera = 5,       // the camera rig follows, after the gesture input has turned the pivot
    WorkerPC = 10,      // the crew walks
};

// Draw order of the interface's top-level layers on the canvas, back to front.
enum class InterfaceLayer : int {
    Play = 0,             // the in-play panel, the reward layer, the currency bar: the default
    OfferPanel = 50,      // the level's offers, over the in-play panel
    AdminPanel = 70,      // the developer panel, over the offer panel
    Settings = 72,        // the player's settings page, over every panel of play, its toggle too
    RateUs = 75,          // the rate-us dialog, over the developer panel, whose button asks for it
    PictureChooser = 80,  // over the developer panel's toggle, under the loading cover
    AwayPanel = 85,       // what the crew did meanwhile, over every dialog a level may have opened
    Interstitial = 90,    // the ad card, over every panel and dialog, under the loading cover
    LoadingCover = 100,   // over every panel, also those added after it
};

constexpr int orderOf(FrameOrder o) { return static_cast<int>(o); }
constexpr int orderOf(PhysicsOrder o) { return static_cast<int>(o); }
constexpr int orderOf(InterfaceLayer l) { return static_cast<int>(l); }

}  // namespace pel
