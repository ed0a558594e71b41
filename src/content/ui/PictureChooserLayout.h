#pragma once

namespace pel {

class MainControl;
class PictureChooser;
class Scene;
class SceneNode;

// The picture chooser's panel under `canvas` ("PictureChooser", closed); the level-end panel's
// "Pictures" button opens it. Build it after the other panels so that it lies over them.
PictureChooser& buildPictureChooser(MainControl& mc, SceneNode& canvas);

}  // namespace pel
