#pragma once

namespace pel {

class MainControl;
class Scene;
class SceneNode;
class ZBRateUs;

// The rate-us dialog "RateUs" under the canvas, hidden: a full-screen "Background", a card with a
// title, five stars "Stars/Star0".."Star4" (each with its filled "Image"), and the answer buttons
// "ButtonLike", "ButtonMaybeLater" and "ButtonDontAskAgain". Returns its controller, wired.
ZBRateUs& buildRateUsDialog(SceneNode& canvasNode, MainControl& mc);

}  // namespace pel
