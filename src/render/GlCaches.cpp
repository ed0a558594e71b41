/*
 * Keeps textures and meshes on the GPU under the revision number of the resource they came from,
 * so each is sent when its revision is first met and found again on later draws. Both get methods
 * need the context current and may change GL bindings: a texture upload leaves its texture bound
 * on the active unit, a mesh upload ends with no vertex array bound. The nextFrame methods pass
 * the frame change on to the caches and, at intervals, delete the GL objects of entries that have
 * gone unused.
 */
#include "render/GlCaches.h"

#include <cstdint>

#include "platform/resource/Texture.h"
#include "platform/scene/Mesh.h"

namespace pel {

namespace {

// Leaves `id` as it was, so the entry or field that held it must not be drawn with afterwards.
void dropTexture(GLuint& id) {
    if (id) glDeleteTextures(1, &id);
}

void dropMesh(GlMesh& m) {
    // The three objects are generated together, so a zero vertex array means there are no buffers
    // either.
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
}

}  // namespace

// Needs the target vertex array and the vertex buffer both bound: each pointer call records the
// bound buffer in that vertex array.
void meshAttributes() {
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
}

GlTextures::~GlTextures() {
    cache_.clear([](Entry& e) { dropTexture(e.id); });
    dropTexture(white_);
}

void GlTextures::init() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint GlTextures::get(const Texture* t) {
    // A 4 by 2 picture needs 32 bytes; with fewer, glTexImage2D would read past the end of the
    // data. The cast comes first so that the product is worked out in std::size_t rather than int.
    if (!t || t->empty() || t->rgba().size() < static_cast<std::size_t>(t->width()) * t->height() * 4) return white_;
    bool fresh = false;
    Entry& e = cache_.use(t->revision(), fresh);
    if (fresh) {
        glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->rgba().data());
        // The smaller levels are made from the one just sent, so this has to follow the upload;
        // the minifying filter samples them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Pictures are sampled with clamped addressing, as the game reads their texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return e.id;
}

void GlTextures::nextFrame(std::uint64_t frame) {
    cache_.nextFrame();
    // A texture name from get may be deleted here, so callers ask again for each draw instead of
    // keeping it across frames.
    if (frame % kEvictEveryFrames == 0) cache_.dropUnused(kEvictAfterFrames, [](Entry& e) { dropTexture(e.id); });
}

GlMeshes::~GlMeshes() { cache_.clear(dropMesh); }

const GlMesh& GlMeshes::get(const Mesh& m) {
    bool fresh = false;
    GlMesh& e = cache_.use(m.revision.value(), fresh);
    std::size_t indexCount = 0;
    for (const auto& s : m.submeshes) indexCount += s.size();
    // Counts that moved say the mesh was changed without a new revision: sent again all the same.
    if (!fresh && e.vertexCount == m.vertices.size() && e.indexCount == indexCount) return e;
    // A mesh sent again keeps its GL objects and only has their contents replaced.
    if (e.vao == 0) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vertexBuffer);
        glGenBuffers(1, &e.indexBuffer);
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(indexCount);
    e.submeshes.clear();
    for (const auto& s : m.submeshes) {
        // All slots share one index buffer, end to end: slots of 6 and 12 indices give the ranges
        // (0, 6) and (6, 12).
        e.submeshes.emplace_back(indices.size(), s.size());
        for (std::uint32_t i : s) indices.push_back(i < m.vertices.size() ? i : 0u);  // never read past the vertices
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    meshAttributes();
    // The index buffer binding is part of the vertex array, so it is made while that is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // These advance once per instance. Their pointers are left unset here and must be set before
    // each draw.
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    e.vertexCount = m.vertices.size();
    e.indexCount = indexCount;
    return e;
}

void GlMeshes::nextFrame(std::uint64_t frame) {
    cache_.nextFrame();
    if (frame % kEvictEveryFrames == 0) cache_.dropUnused(kEvictAfterFrames, dropMesh);
}

}  // namespace pel
