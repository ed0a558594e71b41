/*
 * Turns the node tree into draws in stages that depend on their order. collect walks the tree and
 * sorts what it finds into batches_ and cards_, keyed by revisions; moveToWorld then takes small
 * batches, or without instancing every batch that has vertices, out of batches_ and merges their
 * transformed vertices by texture. build emits what is left as instanced draws, then the merged
 * ones, then the cards. The draws hold raw pointers to meshes and textures, including box_, so
 * those must outlive the list's use.
 */
#include "render/SceneListBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Checks.h"
#include "platform/resource/Texture.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {

// One unit wide and deep, one high, standing on its origin.
Mesh unitBox() {
    Mesh m;
    m.name = "UnitBox";
    m.submeshes.emplace_back();
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The axis a lies in the face and b, the cross product of n and a, completes it, so the
        // corners run counter-clockwise seen from outside. On the top face y comes to 0.5 + 0.5 =
        // 1, on the bottom to -0.5 + 0.5 = 0.
        const Vec3 a = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 b = glm::cross(n, a);
        // Faces share no vertices, since each needs its own normal: 24 vertices and 36 indices in
        // all.
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            const Vec3 p = (n + a * c.x + b * c.y) * 0.5f + Vec3(0.f, 0.5f, 0.f);
            m.vertices.push_back(MeshVertex{p, n, (c + 1.f) * 0.5f});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.submeshes[0].push_back(first + i);
    }
    m.computeBounds();
    return m;
}

// Zero stands for no texture; real revisions start at one, so untextured draws get a key of their
// own.
std::uint64_t revisionOf(const Texture* t) { return t ? t->revision() : 0; }

void copyColor(float out[4], const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The card's quad spans 0..1 on x and z; its model stretches it over the card's corners.
SceneInstance cardInstance(const glm::mat4& nodeModel, const MeshCard& card, const Material& m) {
    const Vec2 size = card.max - card.min;
    // The scale acts first, then the shift: with min.x at -1 and max.x at 3, quad x 0 lands on -1
    // and quad x 1 on 3.
    const glm::mat4 model = nodeModel * glm::translate(glm::mat4(1.f), Vec3(card.min.x, card.height, card.min.y)) *
                            glm::scale(glm::mat4(1.f), Vec3(size.x, 1.f, size.y));
    SceneInstance inst{};
    std::copy_n(glm::value_ptr(model), 16, inst.model);
    copyColor(inst.color, m.color);
    // The material's window applies to the mesh's own coordinates, which run uvMin..uvMax over
    // the quad.
    const Vec2 span = (card.uvMax - card.uvMin) * m.textureScale;
    // With card coordinates 0.25..0.75, scale 2 and offset 0.1, the span is 1 and the start 0.6,
    // so the quad runs 0.6..1.6, just as the mesh's own coordinates would.
    const Vec2 start = card.uvMin * m.textureScale + m.textureOffset;
    inst.uvScaleOffset[0] = span.x;
    inst.uvScaleOffset[1] = span.y;
    inst.uvScaleOffset[2] = start.x;
    inst.uvScaleOffset[3] = start.y;
    // The mask is placed on the quad's own 0..1, so the material's window doesn't move it.
    inst.maskScaleOffset[0] = card.maskScale.x;
    inst.maskScaleOffset[1] = card.maskScale.y;
    inst.maskScaleOffset[2] = card.maskOffset.x;
    inst.maskScaleOffset[3] = card.maskOffset.y;
    return inst;
}

// The card quad's corners: 0..1 on x and z, facing up, texture coordinates along x and z.
constexpr float kCardCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr std::uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

SceneListBuilder::SceneListBuilder() : box_(unitBox()) {}

// An inactive node or one about to be destroyed hides its whole subtree, while a renderer that is
// disabled or has no materials hides only itself.
void SceneListBuilder::collect(const SceneNode& node) {
    if (!node.activeSelf() || node.isDestroyPending()) return;
    if (const MeshRenderer* r = node.getComponent<MeshRenderer>(); r && r->enabled && !r->materials.empty()) {
        const Mesh* mesh = r->mesh ? r->mesh : &box_;
        // No parent matrix comes down the recursion: the transform is built from the node's three
        // values alone, scale first, then rotation, then position.
        const glm::mat4 model = glm::translate(glm::mat4(1.f), node.position()) * glm::mat4_cast(node.rotation()) *
                                glm::scale(glm::mat4(1.f), node.lossyScale());
        // The check for empty materials above keeps size() - 1 from wrapping round.
        const auto materialOf = [&](int slot) -> const Material& {
            // A mesh with more slots than materials shows the last material on the rest.
            return r->materials[std::min<std::size_t>(static_cast<std::size_t>(slot), r->materials.size() - 1)];
        };
        const MeshCard& card = mesh->card;
        if (r->lyingFlat && card.mask && options.cards) {
            const Material& m = materialOf(card.materialSlot);
            // A fully transparent card draws nothing; the mesh isn't drawn in its place.
            if (m.color.a > 0.f) {
                CardGroup& group = cards_[CardKey(revisionOf(m.mainTexture), card.mask->revision())];
                group.texture = m.mainTexture;
                group.mask = card.mask;
                group.instances.push_back(cardInstance(model, card, m));
            }
        } else {
            for (int slot = 0; slot < mesh->materialSlots(); ++slot) {
                if (mesh->submeshes[static_cast<std::size_t>(slot)].empty()) continue;
                const Material& m = materialOf(slot);
                if (m.color.a <= 0.f) continue;
                SceneInstance inst{};
                std::copy_n(glm::value_ptr(model), 16, inst.model);
                copyColor(inst.color, m.color);
                inst.uvScaleOffset[0] = m.textureScale.x;
                inst.uvScaleOffset[1] = m.textureScale.y;
                inst.uvScaleOffset[2] = m.textureOffset.x;
                inst.uvScaleOffset[3] = m.textureOffset.y;
                // Colour and texture window belong to the instance, so pieces that differ only in
                // these share a batch.
                Batch& batch = batches_[BatchKey(mesh->revision.value(), slot, revisionOf(m.mainTexture))];
                batch.mesh = mesh;
                batch.texture = m.mainTexture;
                batch.instances.push_back(inst);
            }
        }
    }
    for (const SceneNode* c : node.children()) collect(*c);
}

const SceneListBuilder::CompactSlot& SceneListBuilder::compact(const Mesh& mesh, int slot) {
    // Entries outlive a build. References into a std::map survive later insertions, so the
    // returned one holds until the entry is erased or remade.
    CompactSlot& c = compactSlots_[{mesh.revision.value(), slot}];
    // A vertex count that moved says the mesh was changed without a new revision: remade all the same.
    if (!c.indices.empty() && c.vertexCount == mesh.vertices.size()) return c;
    c = CompactSlot{mesh.vertices.size(), {}, {}};
    std::unordered_map<std::uint32_t, std::uint32_t> remap;
    for (std::uint32_t i : mesh.submeshes[static_cast<std::size_t>(slot)]) {
        // Index 0 needs at least one vertex; moveToWorld skips meshes that have none.
        if (i >= mesh.vertices.size()) i = 0;  // never read past the vertices
        // Each vertex is copied at its first use: indices 7, 9, 7 give vertices 7 and 9 and new
        // indices 0, 1, 0.
        const auto [at, fresh] = remap.try_emplace(i, static_cast<std::uint32_t>(c.vertices.size()));
        if (fresh) c.vertices.push_back(mesh.vertices[i]);
        c.indices.push_back(at->second);
    }
    PEL_ASSERT(c.indices.size() == mesh.submeshes[static_cast<std::size_t>(slot)].size(),
               "a compact submesh keeps every corner");
    return c;
}

// Batches leaving the instanced path have their vertices moved to the world here, and are drawn
// with every other such batch of the same texture in one call.
void SceneListBuilder::moveToWorld(SceneDrawList& out, bool everyBatch) {
    toWorld_.clear();
    worldDraws_.clear();
    for (auto it = batches_.begin(); it != batches_.end(); ++it) {
        const Batch& batch = it->second;
        const std::size_t indexCount = batch.mesh->submeshes[static_cast<std::size_t>(std::get<1>(it->first))].size();
        // A box of 36 indices moves with up to 56 instances (2016 corners) and stays instanced
        // from 57 (2052).
        const bool small = indexCount * batch.instances.size() <= kWorldBatchMaxVertices;
        if (!batch.mesh->vertices.empty() && (everyBatch || small)) toWorld_.push_back(it);
    }
    // Grouped by texture, in the order of the textures' revisions.
    std::stable_sort(toWorld_.begin(), toWorld_.end(), [](BatchMap::iterator a, BatchMap::iterator b) {
        // Equal textures keep the map's order of mesh and slot, because the sort is stable.
        return std::get<2>(a->first) < std::get<2>(b->first);
    });
    SceneDraw* draw = nullptr;
    for (const BatchMap::iterator& at : toWorld_) {
        const Batch& batch = at->second;
        if (!draw || revisionOf(draw->texture) != std::get<2>(at->first)) {
            SceneDraw d;
            d.kind = SceneDrawKind::WorldBatch;
            d.texture = batch.texture;
            d.first = out.worldIndices.size();
            d.firstVertex = out.worldVertices.size();
            worldDraws_.push_back(d);
            // Taken afresh after each push_back, which may move the vector's elements.
            draw = &worldDraws_.back();
        }
        const CompactSlot& part = compact(*batch.mesh, std::get<1>(at->first));
        for (const SceneInstance& inst : batch.instances) {
            const glm::mat4 model = glm::make_mat4(inst.model);
            const glm::mat3 basis(model);
            const Vec2 scale(inst.uvScaleOffset[0], inst.uvScaleOffset[1]);
            const Vec2 offset(inst.uvScaleOffset[2], inst.uvScaleOffset[3]);
            // Indices count from the draw's own first vertex: if a draw opens with two instances
            // of a 24-vertex box, the second has base 24.
            const auto base = static_cast<std::uint32_t>(out.worldVertices.size() - draw->firstVertex);
            for (const MeshVertex& v : part.vertices) {
                const glm::vec4 p = model * glm::vec4(v.position, 1.f);
                // This is the same mat3 the vertex shader applies; the length is left as it is
                // because the fragment shader normalises.
                const Vec3 n = basis * v.normal;
                const Vec2 uv = v.uv * scale + offset;
                out.worldVertices.push_back(WorldVertex{{p.x, p.y, p.z},
                                                        {n.x, n.y, n.z},
                                                        {uv.x, uv.y},
                                                        {inst.color[0], inst.color[1], inst.color[2], inst.color[3]}});
            }
            for (std::uint32_t i : part.indices) {
                PEL_ASSERT(i < part.vertices.size(), "a compact index past its vertices");
                out.worldIndices.push_back(base + i);
            }
        }
        // Updated after each batch, so the range is complete whenever the next texture opens a new
        // draw.
        draw->count = out.worldIndices.size() - draw->first;
        draw->vertices = out.worldVertices.size() - draw->firstVertex;
        draw->triangles = static_cast<std::int64_t>(draw->count / 3);
    }
    // What went to the world leaves the instanced batches.
    for (const BatchMap::iterator& at : toWorld_) batches_.erase(at);
    // The erased iterators are invalid now. Erasing from a std::map leaves the others valid, which
    // is why the loop above can go one at a time.
    toWorld_.clear();
}

void SceneListBuilder::addCards(SceneDrawList& out) {
    for (auto& [key, group] : cards_) {
        SceneDraw d;
        d.texture = group.texture;
        d.mask = group.mask;
        d.triangles = 2 * static_cast<std::int64_t>(group.instances.size());
        out.cards += static_cast<int>(group.instances.size());
        // Instanced, first and count number instances; as plain quads they number indices, and
        // each of a card's four corners carries a copy of the instance.
        if (options.instancing) {
            d.kind = SceneDrawKind::Cards;
            d.first = out.instances.size();
            d.count = group.instances.size();
            out.instances.insert(out.instances.end(), group.instances.begin(), group.instances.end());
        } else {
            d.kind = SceneDrawKind::PlainCards;
            d.first = out.cardIndices.size();
            d.firstVertex = out.cardVertices.size();
            for (const SceneInstance& inst : group.instances) {
                // Each card adds four corners, so the third card of a group has base 8.
                const auto base = static_cast<std::uint32_t>(out.cardVertices.size() - d.firstVertex);
                for (const auto& corner : kCardCorners)
                    out.cardVertices.push_back(
                        CardVertex{{corner[0], 0.f, corner[1]}, {0.f, 1.f, 0.f}, {corner[0], corner[1]}, inst});
                for (std::uint32_t i : kQuadIndices) out.cardIndices.push_back(base + i);
            }
            d.count = out.cardIndices.size() - d.first;
            d.vertices = out.cardVertices.size() - d.firstVertex;
        }
        out.draws.push_back(d);
    }
}

void SceneListBuilder::build(const SceneNode& root, const Camera& camera, float aspect, SceneDrawList& out) {
    out.clear();
    batches_.clear();
    cards_.clear();
    // Compact copies are cheap to remake; a bound keeps those of meshes long gone from piling up.
    if (compactSlots_.size() > 512) compactSlots_.clear();
    collect(root);

    out.viewProjection = camera.viewProjection(aspect);
    // Unit length, as the shader takes its dot product with a unit normal.
    out.lightDirection = glm::normalize(Vec3(0.25f, 1.f, -0.35f));

    const bool plain = !options.instancing;
    // With world batches off and instancing on, moveToWorld doesn't run, and the last build's
    // draws would be appended again.
    worldDraws_.clear();
    if (options.worldBatches || plain) moveToWorld(out, plain);
    // Without instancing the only batches left are of meshes without vertices, which show nothing.
    if (plain) batches_.clear();
    for (auto& [key, batch] : batches_) {
        const std::size_t indexCount = batch.mesh->submeshes[static_cast<std::size_t>(std::get<1>(key))].size();
        SceneDraw d;
        d.kind = SceneDrawKind::MeshBatch;
        d.mesh = batch.mesh;
        d.slot = std::get<1>(key);
        d.texture = batch.texture;
        d.first = out.instances.size();
        d.count = batch.instances.size();
        // A 36-index slot drawn 60 times is 12 * 60 = 720 triangles.
        d.triangles = static_cast<std::int64_t>(indexCount / 3) * static_cast<std::int64_t>(d.count);
        out.instances.insert(out.instances.end(), batch.instances.begin(), batch.instances.end());
        out.draws.push_back(d);
    }
    out.draws.insert(out.draws.end(), worldDraws_.begin(), worldDraws_.end());
    // Cards last: their soft edges blend over what lies under them.
    addCards(out);
}

}  // namespace pel
