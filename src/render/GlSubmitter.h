#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "platform/base/Color.h"
#include "platform/resource/Texture.h"
#include "render/FrameStats.h"
#include "render/DrawList.h"
#include "render/GlCaches.h"

namespace pel {

class FontAtlas;

// Uploads draw lists and draws them, one call per draw, with a GL 3.3 core or GLES 3.0 / WebGL 2
// context current (the two differ only in the shaders' first lines).
class GlSubmitter {
public:
    GlSubmitter() = default;
    GlSubmitter(const GlSubmitter&) = delete;
    GlSubmitter& operator=(const GlSubmitter&) = delete;
    ~GlSubmitter();

    // False, with the reason, when a shader does not build.
    bool init(const FontAtlas& font, std::string* error);

    // Clears to `background` and starts counting.
    void beginFrame(int width, int height, const Color& background);
    void submit(const SceneDrawList& list);
    void submit(const InterfaceDrawList& list);
    const FrameStats& stats() const { return stats_; }

    void finish() const;
    Texture readPixels() const;

private:
    void initScene();
    void initInterface(const FontAtlas& font);

    GLuint sceneProgram_ = 0, interfaceProgram_ = 0;
    GLint uViewProjection_ = -1, uLightDirection_ = -1, uSceneTexture_ = -1, uMask_ = -1, uCard_ = -1;
    GLint uScreen_ = -1, uSprite_ = -1, uFont_ = -1;
    GLuint instanceBuffer_ = 0;
    GLuint cardVao_ = 0, cardBuffer_ = 0, cardIndexBuffer_ = 0;
    GLuint plainCardVao_ = 0, plainCardBuffer_ = 0, plainCardIndexBuffer_ = 0;
    GLuint worldVao_ = 0, worldBuffer_ = 0, worldIndexBuffer_ = 0;
    GLuint interfaceVao_ = 0, interfaceBuffer_ = 0;
    GLuint fontTexture_ = 0;
    GlTextures textures_;
    GlMeshes meshes_;
    int width_ = 1, height_ = 1;
    std::uint64_t frame_ = 0;
    FrameStats stats_;
};

}  // namespace pel
