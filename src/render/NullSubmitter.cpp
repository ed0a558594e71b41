/*
 * Runs the draw lists' textures and meshes through two revision caches and logs a revision
 * whenever its cache had no entry for it. beginFrame comes before a frame's submits, since it ages
 * the caches and resets the figures.
 */
#include "render/NullSubmitter.h"

#include "platform/resource/Texture.h"
#include "platform/scene/Mesh.h"

namespace pel {

void NullSubmitter::beginFrame() {
    ++frame_;
    textures_.nextFrame();
    meshes_.nextFrame();
    // An entry last used in frame 1 is 599 frames old at the check in frame 600 and stays; at 720
    // it is 719 old and goes. Using it again then logs a second upload.
    if (frame_ % kEvictEveryFrames == 0) {
        textures_.dropUnused(kEvictAfterFrames, [](Held&) {});
        meshes_.dropUnused(kEvictAfterFrames, [](Held&) {});
    }
    stats_ = FrameStats{};
}

void NullSubmitter::useTexture(const Texture* texture) {
    if (!texture || texture->empty()) return;  // plain white, which is never uploaded per texture
    bool fresh = false;
    Held& held = textures_.use(texture->revision(), fresh);
    if (fresh) {
        held.revision = texture->revision();
        textureUploads_.push_back(held.revision);
    }
}

void NullSubmitter::submit(const SceneDrawList& list) {
    for (const SceneDraw& d : list.draws) {
        useTexture(d.texture);
        if (d.mask) useTexture(d.mask);
        if (d.kind == SceneDrawKind::MeshBatch) {
            bool fresh = false;
            meshes_.use(d.mesh->revision.value(), fresh);
            if (fresh) meshUploads_.push_back(d.mesh->revision.value());
        }
    }
    countScene(stats_, list);
}

void NullSubmitter::submit(const InterfaceDrawList& list) {
    for (const UiDraw& d : list.draws) useTexture(d.texture);
    countInterface(stats_, list);
}

}  // namespace pel
