#pragma once

namespace pel {

class MainControl;
class PanelCustimization;
class Scene;
class SceneNode;

// The extra-worker offer panel "WorkerExtraUI" under the canvas, hidden: for slot n = 1 to 3,
// "Panel/Center/Worker<n>/Image", "/Text", "/Button", "/Button/Text" and "/Button/Close" (the
// unavailable mark), and the close button "Panel/ButtonClose". Also adds the catalogue keeper to
// `canvasNode` with the twelve portrait colours.
SceneNode& buildOfferPanel(SceneNode& canvasNode, MainControl& mc);

}  // namespace pel
