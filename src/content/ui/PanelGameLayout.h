#pragma once

namespace pel {

class PanelGame;
class Scene;
class SceneNode;
struct InterfaceRoot;

// The in-play panel's own parts and the level-end panel, built into the interface root and wired to
// `panel`: the bottom bar with the hidden upgrade button template ("Text", "TextNumber", "Back",
// "Edge", "Image1", "Image2", the kind icons, "TextMax", "ButtonMoney/Text", "ButtonNoMoney/Text",
// "ButtonAds"), the completion counter, the developer speed switches, the coin and gem templates in
// the reward layer, and "LevelEndUI" with "Top", "Top/Text1", "Top/Text2", "NextButton",
// "NextButton/Text" and "PicturesButton". Returns the level-end panel, hidden.
SceneNode& buildPanelGameLayout(const InterfaceRoot& root, PanelGame& panel);

}  // namespace pel
