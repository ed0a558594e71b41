#pragma once

namespace pel {

class MainControl;
class PanelSettings;
class Scene;
class SceneNode;

// The settings panel "Settings" under the canvas, hidden: a full-screen "Background", a "Card"
// with the "Title", one row per setting ("Card/<row>/Label", "Card/<row>/Hint" and the switch
// "Card/<row>/Switch" with its "Knob" and "Text"), the "Support" line and "ButtonDone". The gear
// that opens it, "ButtonSettings", goes on the in-play panel `gameUI` at its top right. Returns
// the controller, wired.
PanelSettings& buildSettingsPanel(SceneNode& canvasNode, SceneNode& gameUI, MainControl& mc);

}  // namespace pel
