#pragma once

namespace pel {

class MainControl;
class PanelAway;
class Scene;
class SceneNode;

// The controller of the "While you were away" panel, on the canvas node. Its layout is made the
// first time it shows, since most launches never need it: "AwayUI" under the canvas, a dimmed
// backdrop that takes every tap, a card with "Title", "Summary", the rows "Pieces", "Gold" and
// "Gems" (each an "Icon", a "Label" and a "Value"), "Finished", and the one button "ButtonTake"
// with its "Text".
PanelAway& addAwayPanel(Scene& scene, SceneNode& canvasNode, MainControl& mc);
void buildAwayPanelLayout(SceneNode& canvasNode, PanelAway& panel);

}  // namespace pel
