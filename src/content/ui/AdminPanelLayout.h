#pragma once

namespace pel {

class MainControl;
class PanelAdmin;
class Scene;
class SceneNode;

// The developer panel "Admin" under the canvas: the toggle "ButtonAdmin" (hidden until start-up
// finds developer mode on) and the panel "PanelOpen" (closed) with "PuzzleImage", "TextLevelInfo",
// "TextInfo", a button for each action and the editing sub-panel "DuzenlePanel" with the upgrade
// purchases. A trial animation component sits beside it. Returns its controller, wired.
PanelAdmin& buildAdminPanel(Scene& scene, SceneNode& canvasNode, MainControl& mc);

}  // namespace pel
