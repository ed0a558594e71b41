#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "render/RevisionCache.h"

namespace pel {

class Texture;
struct Mesh;

// Textures uploaded on first use, by revision; plain white stands in for none.
class GlTextures {
public:
    GlTextures() = default;
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;
    ~GlTextures();

    void init();  // with the context current
    GLuint get(const Texture* texture);
    GLuint white() const { return white_; }
    // Once a frame: drops what has not been drawn for a while.
    void nextFrame(std::uint64_t frame);

private:
    struct Entry {
        GLuint id = 0;
    };
    RevisionCache<Entry> cache_;
    GLuint white_ = 0;
};

// A mesh's vertices and indices on the GPU, with the range of each material slot.
struct GlMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    std::size_t vertexCount = 0, indexCount = 0;
    std::vector<std::pair<std::size_t, std::size_t>> submeshes;  // first index, index count
};

// Meshes uploaded on first use, by revision; their vertex arrays take the instance attributes
// from whatever buffer is bound when the caller points them.
class GlMeshes {
public:
    GlMeshes() = default;
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;
    ~GlMeshes();

    const GlMesh& get(const Mesh& mesh);
    void nextFrame(std::uint64_t frame);

private:
    RevisionCache<GlMesh> cache_;
};

// Positions, normals and texture coordinates of MeshVertex from the bound array buffer.
void meshAttributes();

}  // namespace pel
