#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "render/FrameStats.h"

namespace pel {

class Texture;
struct Mesh;

// What one frame draws, built without GL and handed to a submitter (the GL one, or the null one
// of the tests), which uploads the buffers and makes one call per draw in the order listed.
// Textures and meshes are named by pointer, valid for the frame; a null texture is plain white.

// One instance of a mesh batch or a card: its model, colour, texture window and mask window.
struct SceneInstance {
    float model[16];
    float color[4];
    float uvScaleOffset[4];
    float maskScaleOffset[4];
};

// A vertex already moved to the world: few instances of many meshes in one call.
struct WorldVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// A corner of a card drawn without instancing: the card quad's corner with its instance beside it.
struct CardVertex {
    float position[3];
    float normal[3];
    float uv[2];
    SceneInstance instance;
};

enum class SceneDrawKind : std::uint8_t {
    MeshBatch,   // instances first..first+count of one mesh's material slot, one texture
    WorldBatch,  // world indices first..first+count, one texture
    Cards,       // card instances first..first+count, one texture through one mask
    PlainCards,  // card indices first..first+count, one texture through one mask, no instancing
};

struct SceneDraw {
    SceneDrawKind kind = SceneDrawKind::MeshBatch;
    const Mesh* mesh = nullptr;  // MeshBatch
    int slot = 0;                // MeshBatch
    const Texture* texture = nullptr;
    const Texture* mask = nullptr;              // Cards, PlainCards
    std::size_t first = 0, count = 0;           // instances, or indices of the batch's own vertices
    std::size_t firstVertex = 0, vertices = 0;  // WorldBatch, PlainCards: the vertices indexed
    std::int64_t triangles = 0;

    bool isCards() const { return kind == SceneDrawKind::Cards || kind == SceneDrawKind::PlainCards; }
};

// The scene's draws: mesh batches, then world batches, then cards (their soft edges blend over
// what lies under them).
struct SceneDrawList {
    glm::mat4 viewProjection{1.f};
    Vec3 lightDirection{0.f, 1.f, 0.f};
    std::vector<SceneInstance> instances;  // mesh batches' first, then the cards'
    std::vector<WorldVertex> worldVertices;
    std::vector<std::uint32_t> worldIndices;  // into worldVertices
    std::vector<CardVertex> cardVertices;
    std::vector<std::uint32_t> cardIndices;  // into cardVertices
    std::vector<SceneDraw> draws;
    int cards = 0;  // meshes drawn as their flat cards

    void clear();
};

// How an interface vertex is painted, beside its outline.
enum class UiPaint : std::uint8_t {
    Colour,  // the item's colour only
    Sprite,  // the sprite's texels times the colour
    Glyph,   // the colour, its alpha times the font atlas
};

// The outline an interface vertex is cut by; the numbers are the shader's.
enum class UiOutline : std::uint8_t { Rect = 0, RoundedRect = 1, Ellipse = 2, Ring = 3, Star = 4 };

struct UiVertex {
    float x, y;  // screen pixels, bottom-left origin
    float u, v;
    float r, g, b, a;
    float localX, localY, halfX, halfY;  // from the quad's centre, before rotation
    float outline, paint, param;         // UiOutline, UiPaint, corner radius or ring thickness
    float clip[4];                       // min x, min y, max x, max y in pixels
};

// One call of the interface: vertices first..first+count, one sprite texture.
struct UiDraw {
    const Texture* texture = nullptr;
    std::size_t first = 0, count = 0;
};

struct InterfaceDrawList {
    Vec2 screen{1.f};
    std::vector<UiVertex> vertices;  // six a quad
    std::vector<UiDraw> draws;

    void clear();
};

// The figures a submitter reports for the lists it drew.
void countScene(FrameStats& stats, const SceneDrawList& list);
void countInterface(FrameStats& stats, const InterfaceDrawList& list);

}  // namespace pel
