/*
 * Draws meshes as seen from above into the square cells of one texture and gives each drawn mesh a
 * card that says where its cell lies. For each entry the constructor collects the upward
 * triangles, projects them to cell texels, finds the outline edges and has drawCell write normals
 * and edge distances into a shared pixel buffer. The cards wait in a list until the buffer has
 * become the texture, because they hold its address. The meshes then point into the atlas, so it
 * must outlive their use of the cards.
 */
#include "content/meshes/CardAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <map>
#include <utility>

#include "platform/base/Checks.h"

namespace pel {

namespace {

struct TopTriangle {
    Vec2 a, b, c;  // texel space (x, z)
    float ya, yb, yc;
    Vec3 normal;
};

float cross2(const Vec2& u, const Vec2& v) { return u.x * v.y - u.y * v.x; }

// Projects p onto the line and clamps to the ends, so past an end the distance is to that end
// point. A segment without length counts as the point a.
float segmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

// Rounds to the nearest step: 0.5 becomes 127.5 and then 128, the value the blank atlas holds for
// a normal component of zero.
std::uint8_t unorm(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Texture coordinates as an affine function of (x, z), taken from the first triangle that spans an
// area; meshes whose mapping is not planar get an approximate card mapping.
struct PlanarUv {
    Vec2 origin{0.f};
    Vec2 perX{0.f}, perZ{0.f};
    Vec2 at(const Vec2& xz) const { return origin + perX * xz.x + perZ * xz.y; }
};

// With edges (1, 0) and (0, 1) the determinant is 1, so perX is simply d1 and perZ is d2. If no
// triangle spans an area in x and z, the result maps every point to (0, 0).
PlanarUv planarUv(const Mesh& mesh, const std::vector<std::uint32_t>& tris) {
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const MeshVertex& p = mesh.vertices[tris[t]];
        const MeshVertex& q = mesh.vertices[tris[t + 1]];
        const MeshVertex& r = mesh.vertices[tris[t + 2]];
        const Vec2 e1(q.position.x - p.position.x, q.position.z - p.position.z);
        const Vec2 e2(r.position.x - p.position.x, r.position.z - p.position.z);
        const float det = cross2(e1, e2);
        if (std::abs(det) < 1e-8f) continue;
        const Vec2 d1 = q.uv - p.uv, d2 = r.uv - p.uv;
        // Solve d = perX * e.x + perZ * e.y for both edges.
        PlanarUv m;
        m.perX = (d1 * e2.y - d2 * e1.y) / det;
        m.perZ = (d2 * e1.x - d1 * e2.x) / det;
        m.origin = p.uv - m.perX * p.position.x - m.perZ * p.position.z;
        return m;
    }
    return PlanarUv{};
}

// One cell: `alpha` and `normal` per texel, kCell x kCell, rows along +z.
void drawCell(const std::vector<TopTriangle>& tris, const std::vector<std::pair<Vec2, Vec2>>& outline,
              const Vec2& extent, std::uint8_t* texels, int rowStride) {
    constexpr int n = CardAtlas::kCell;
    // The huge negative height marks a texel that no triangle has covered; the last loop tests it
    // to tell inside from outside.
    std::vector<float> topY(static_cast<std::size_t>(n * n), -1e30f);
    std::vector<Vec3> normal(static_cast<std::size_t>(n * n), Vec3(0.f, 1.f, 0.f));
    for (const TopTriangle& t : tris) {
        // The area keeps its sign and the weights are divided by it, so triangles of either
        // winding give positive weights inside.
        const float area = cross2(t.b - t.a, t.c - t.a);
        if (std::abs(area) < 1e-9f) continue;
        // The box is clipped to the cell, so a triangle reaching past it cannot write into a
        // neighbour.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.x, t.b.x, t.c.x}))));
        const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({t.a.x, t.b.x, t.c.x}))));
        const int z0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.y, t.b.y, t.c.y}))));
        const int z1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({t.a.y, t.b.y, t.c.y}))));
        // The card's normal is scaled back by the card's own stretch, so the back-end, which
        // turns it with the stretched quad, ends with the mesh's own normal.
        const Vec3 n2 = glm::normalize(Vec3(t.normal.x / extent.x, t.normal.y, t.normal.z / extent.y));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
                const float wa = cross2(t.b - p, t.c - p) / area;
                const float wb = cross2(t.c - p, t.a - p) / area;
                const float wc = 1.f - wa - wb;
                // The small tolerance keeps rounding from leaving a gap of uncovered texels along
                // an edge that two triangles share.
                if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
                const float y = wa * t.ya + wb * t.yb + wc * t.yc;
                const auto at = static_cast<std::size_t>(z * n + x);
                // The highest surface wins, as in a view from above; at equal height the triangle
                // drawn first stays.
                if (y <= topY[at]) continue;
                topY[at] = y;
                normal[at] = n2;
            }
    }
    const float band = CardAtlas::kBandTexels;
    // Starting at the band's width means texels farther from the outline need no visit: only the
    // box around each segment, widened by the band, is searched.
    std::vector<float> distance(static_cast<std::size_t>(n * n), band);
    for (const auto& [a, b] : outline) {
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - band)));
        const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + band)));
        const int z0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - band)));
        const int z1 = std::min(n - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + band)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
                float& d = distance[static_cast<std::size_t>(z * n + x)];
                d = std::min(d, segmentDistance(p, a, b));
            }
    }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const auto at = static_cast<std::size_t>(z * n + x);
            const bool inside = topY[at] > -1e29f;
            // Positive inside, negative outside. With a band of 4 texels, the outline itself maps
            // to alpha 0.5, 2 texels inside to 0.75, and 4 or more to 1 inside or 0 outside.
            const float signedDistance = inside ? distance[at] : -distance[at];
            std::uint8_t* px = texels + static_cast<std::ptrdiff_t>(z) * rowStride + x * 4;
            const Vec3& nv = normal[at];
            px[0] = unorm(nv.x * 0.5f + 0.5f);
            px[1] = unorm(nv.y * 0.5f + 0.5f);
            px[2] = unorm(nv.z * 0.5f + 0.5f);
            px[3] = unorm(0.5f + signedDistance / (2.f * band));
        }
}

}  // namespace

CardAtlas::CardAtlas(const std::vector<Entry>& entries) {
    // The smallest square grid that holds all entries: 96 entries need 10 by 10 cells, 640 texels
    // a side, since 9 by 9 holds just 81.
    int side = 1;
    while (side * side < static_cast<int>(entries.size())) ++side;
    const int width = side * kCell;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(width) * 4, 0);
    // Outside every cell: no shape, the normal straight up.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 128;
        rgba[i + 1] = 255;
        rgba[i + 2] = 128;
    }
    struct Pending {
        Mesh* mesh;
        MeshCard card;
    };
    std::vector<Pending> pending;
    int cell = 0;
    for (const Entry& e : entries) {
        Mesh& mesh = *e.mesh;
        // A skipped entry uses no cell and its mesh's card is left untouched. The mesh pointer is
        // followed before this test, so it must not be null.
        if (e.faceSlot < 0 || e.faceSlot >= mesh.materialSlots()) continue;
        // The triangles seen from above: every slot's upward faces, so a shape's top is whole.
        std::vector<std::uint32_t> up;
        float top = -1e30f;
        for (const auto& slot : mesh.submeshes)
            for (std::size_t t = 0; t + 2 < slot.size(); t += 3) {
                const std::uint32_t i0 = slot[t], i1 = slot[t + 1], i2 = slot[t + 2];
                if (std::max({i0, i1, i2}) >= mesh.vertices.size()) continue;
                const Vec3 &p = mesh.vertices[i0].position, &q = mesh.vertices[i1].position,
                           &r = mesh.vertices[i2].position;
                const Vec3 facing = glm::cross(q - p, r - p);
                const Vec3 given = mesh.vertices[i0].normal + mesh.vertices[i1].normal + mesh.vertices[i2].normal;
                // Winding serves only to drop triangles without area; the vertex normals decide
                // what faces up. The threshold rejects walls and slopes within about 3 degrees of
                // vertical, and also normals that sum to zero, which could not be normalised
                // below.
                if (glm::length(facing) < 1e-12f || given.y <= 0.05f * glm::length(given)) continue;
                up.insert(up.end(), {i0, i1, i2});
                top = std::max({top, p.y, q.y, r.y});
            }
        if (up.empty() || cell >= side * side) continue;

        const Vec2 bmin(mesh.boundsMin.x, mesh.boundsMin.z), bmax(mesh.boundsMax.x, mesh.boundsMax.z);
        // The margin must be wider than the distance band or the fade would be cut at the cell's
        // border. At 0.08 each side, a cell spans 1.16 times the bounds, so the margin takes 0.08
        // / 1.16 * 64, about 4.4 texels, against a band of 4.
        const Vec2 lo = bmin - (bmax - bmin) * kMargin, hi = bmax + (bmax - bmin) * kMargin;
        // The lower limit avoids a division by zero for a mesh with no width in x or z.
        const Vec2 extent = glm::max(hi - lo, Vec2(1e-6f));
        const auto toTexels = [&](const Vec3& p) { return (Vec2(p.x, p.z) - lo) / extent * static_cast<float>(kCell); };
        std::vector<TopTriangle> tris;
        // Outline: the edges of upward triangles that no other upward triangle shares, matched by
        // position since faces that meet at a crease have vertices of their own.
        std::map<std::pair<std::pair<long, long>, std::pair<long, long>>, std::pair<int, std::pair<Vec2, Vec2>>> edges;
        // Snaps texel positions to 1/4096 so that corners equal but for rounding get the same key.
        const auto key = [](const Vec2& p) {
            return std::pair<long, long>(std::lround(p.x * 4096.f), std::lround(p.y * 4096.f));
        };
        for (std::size_t t = 0; t < up.size(); t += 3) {
            const MeshVertex* v[3] = {&mesh.vertices[up[t]], &mesh.vertices[up[t + 1]], &mesh.vertices[up[t + 2]]};
            TopTriangle tri{toTexels(v[0]->position),
                            toTexels(v[1]->position),
                            toTexels(v[2]->position),
                            v[0]->position.y,
                            v[1]->position.y,
                            v[2]->position.y,
                            glm::normalize(v[0]->normal + v[1]->normal + v[2]->normal)};
            tris.push_back(tri);
            const Vec2 corners[3] = {tri.a, tri.b, tri.c};
            for (int k = 0; k < 3; ++k) {
                Vec2 a = corners[k], b = corners[(k + 1) % 3];
                auto ka = key(a), kb = key(b);
                // Neighbouring triangles may walk a shared edge in opposite directions; ordering
                // its ends makes both count on one entry.
                if (kb < ka) std::swap(ka, kb), std::swap(a, b);
                auto& entry = edges[{ka, kb}];
                ++entry.first;
                entry.second = {a, b};
            }
        }
        std::vector<std::pair<Vec2, Vec2>> outline;
        // A square of two triangles has its diagonal counted twice and dropped, while its four
        // sides are counted once and kept.
        for (const auto& [_, e2] : edges)
            if (e2.first == 1) outline.push_back(e2.second);

        const int cx = cell % side, cy = cell / side;
        PEL_ASSERT(cy < side, "a card cell past the atlas");
        // Points at the cell's first texel; the stride is the whole atlas row in bytes. In a grid
        // 10 wide, cell 13 is column 3, row 1 and starts at texel (192, 64).
        drawCell(tris, outline, extent, rgba.data() + (static_cast<std::size_t>(cy * kCell) * width + cx * kCell) * 4,
                 width * 4);

        MeshCard card;
        card.maskScale = Vec2(static_cast<float>(kCell) / static_cast<float>(width));
        card.maskOffset =
            Vec2(static_cast<float>(cx * kCell), static_cast<float>(cy * kCell)) / static_cast<float>(width);
        card.min = lo;
        card.max = hi;
        // The shape comes from all slots but the picture mapping from the face slot alone. It is
        // extended to the card's corners, which lie beyond the mesh by the margin.
        const PlanarUv uv = planarUv(mesh, mesh.submeshes[static_cast<std::size_t>(e.faceSlot)]);
        card.uvMin = uv.at(lo);
        card.uvMax = uv.at(hi);
        card.height = top;
        card.materialSlot = e.faceSlot;
        pending.push_back({&mesh, card});
        ++cell;
    }
    // Takes over the pixel buffer, so all cells must be drawn by now.
    texture_ = std::make_unique<Texture>("card_atlas", width, width, std::move(rgba));
    for (Pending& p : pending) {
        p.card.mask = texture_.get();
        p.mesh->card = p.card;
    }
    cards_ = static_cast<int>(pending.size());
}

}  // namespace pel
