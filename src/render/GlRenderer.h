#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/resource/Texture.h"
#include "render/FrameStats.h"
#include "platform/ui/UiCanvas.h"
#include "render/FontAtlas.h"

namespace pel {

class Camera;
class SceneNode;

// Draws the scene through its camera and then the interface, with a GL 3.3 core (or GLES 3.0)
// context current: each is built into a draw list without GL (SceneListBuilder,
// InterfaceListBuilder) and handed to the GL submitter. Scene meshes are drawn instanced, one
// call per mesh, material slot and texture; the interface is one vertex batch that breaks only
// where the sprite texture changes. Textures and meshes are uploaded on first use and dropped
// when unused for a while.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs the context current. False, with the reason, when a shader does not build.
    bool init(const FontAtlas& font, std::string* error = nullptr);

    // Clears to `background` and starts counting.
    void beginFrame(int drawableWidth, int drawableHeight, const Color& background);
    // Every enabled MeshRenderer under `root` on an active path.
    void drawScene(const SceneNode& root, const Camera& camera);
    // Items in screen pixels, bottom-left origin, of a canvas sized as the drawable.
    void drawInterface(const std::vector<UiDrawItem>& items);
    const FrameStats& stats() const;

    // Both on by default; off only to measure what each saves. Without cards every mesh draws
    // whole; without world batches every mesh batch is a draw call of its own.
    void setBatching(bool cards, bool worldBatches);
    // On by default; off, the scene is drawn without instanced calls (as a context without
    // fast instancing would), in the same picture.
    void setInstancing(bool on);

    // Returns once everything submitted so far is drawn: frame timings then include the drawing.
    void finish() const;

    // The back buffer as it stands (call before presenting), bottom row first.
    Texture readPixels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pel
