#pragma once
#include <cstdint>
#include <vector>

#include "render/FrameStats.h"
#include "render/DrawList.h"
#include "render/RevisionCache.h"

namespace pel {

// Takes draw lists as the GL submitter does, with no GPU: the same figures and the same upload
// decisions (which texture and mesh revisions would be sent), for tests.
class NullSubmitter {
public:
    void beginFrame();
    void submit(const SceneDrawList& list);
    void submit(const InterfaceDrawList& list);
    const FrameStats& stats() const { return stats_; }

    // Revisions in the order they were uploaded, over the submitter's whole life.
    const std::vector<std::uint64_t>& textureUploads() const { return textureUploads_; }
    const std::vector<std::uint64_t>& meshUploads() const { return meshUploads_; }
    std::size_t texturesHeld() const { return textures_.size(); }

private:
    struct Held {
        std::uint64_t revision = 0;
    };
    void useTexture(const Texture* texture);

    FrameStats stats_;
    std::uint64_t frame_ = 0;
    RevisionCache<Held> textures_;
    RevisionCache<Held> meshes_;
    std::vector<std::uint64_t> textureUploads_;
    std::vector<std::uint64_t> meshUploads_;
};

}  // namespace pel
