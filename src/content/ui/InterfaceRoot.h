#pragma once

namespace pel {

class Scene;
class SceneNode;
class UiCanvas;
class UiElement;

// The interface root and the pieces of it that are not a panel's own: the currency bar, the
// loading cover and the optimised-view button. Panels add their subtrees under the canvas (or
// under GameUI); paths below are relative to the canvas node.
struct InterfaceRoot {
    static constexpr const char* kCanvas = "Canvas";
    static constexpr const char* kGameUI = "GameUI";                 // the in-play panel
    static constexpr const char* kRewardLayer = "ParentGameGround";  // full-screen layer of flying rewards
    static constexpr const char* kGoldUI = "GoldUI";                 // the currency bar
    static constexpr const char* kLoadingUI = "LoadingUI";
    static constexpr const char* kOptimizeView = "GameUI/ButtonOptimizeView";

    UiCanvas* canvas = nullptr;
    SceneNode* gameUI = nullptr;
    SceneNode* parentGameGround = nullptr;
    SceneNode* goldUI = nullptr;
    SceneNode* loadingUI = nullptr;
    UiElement* buttonOptimizeView = nullptr;  // hidden; bound to PanelGame.buttonClickedIndex 2
};

// Builds the canvas with the in-play panel, the reward layer, the currency bar and the loading
// cover (shown, as the scene starts under it).
InterfaceRoot buildInterfaceRoot(Scene& scene);
// "Gold", "Gold/Text", "Gold/ImageGold", "Gem", "Gem/Text", "Gem/ImageGem" under a bar along the top.
SceneNode& buildCurrencyBar(SceneNode& canvas);
// A full-screen cover that takes every tap, with the spinner "LoadingCircle".
SceneNode& buildLoadingCover(Scene& scene, SceneNode& canvas);
// The round button at the top right of the in-play panel, hidden until the view may be optimised.
UiElement& buildOptimizeViewButton(Scene& scene, SceneNode& gameUI);

}  // namespace pel
