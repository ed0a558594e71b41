/*
 * Draws a tree of scene nodes and a flat list of interface items with OpenGL, using few draw
 * calls. init builds the two programs and the fixed buffers; each frame then starts with
 * beginFrame, which sets the size and clears, followed by the scene and the interface on top. The
 * scene pass sorts what it finds into instanced mesh batches, small batches moved to the world on
 * the CPU, and masked cards, and draws them in that order. Textures and meshes are uploaded on
 * first use, cached by address, and released from beginFrame after a long time undrawn. Everything
 * from init to the destructor needs the same GL context to be current.
 */
#include "render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Checks.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SceneNode.h"
#include "render/GlslHeader.h"
#include "render/Utf8.h"

namespace pel {

namespace {

// A texture or mesh not drawn for this many frames gives its GL memory back; a level change
// leaves the previous level's pieces behind otherwise.
constexpr std::uint64_t kEvictAfterFrames = 600;

// One program for the three ways scene geometry arrives: instanced meshes, flat cards (instanced
// quads cut by a mask), and vertices already moved to the world (the identity model and a plain
// window come as constant attributes then).
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvScaleOffset;
layout(location = 9) in vec4 aMaskScaleOffset;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec2 vMaskUv;
out vec4 vColor;
out vec3 vNormal;
flat out mat3 vBasis;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
    vUv = aUv * aUvScaleOffset.xy + aUvScaleOffset.zw;
    vMaskUv = aUv * aMaskScaleOffset.xy + aMaskScaleOffset.zw;
    vColor = aColor;
    vBasis = mat3(model);
    vNormal = vBasis * aNormal;
}
)";

// Lights both meshes and cards; uCard chooses where the normal and the edge come from. Mask
// colours 0..1 are unpacked to a normal in -1..1, and mask alpha 0.5 is the outline: with the
// smallest width of 0.004, alpha 0.496 gives coverage 0, 0.5 gives one half and 0.504 gives 1.
// Brightness runs from 0.62 for a face turned away from the light to 1.0 for one facing it.
const char* kSceneFragment = R"(
in vec2 vUv;
in vec2 vMaskUv;
in vec4 vColor;
in vec3 vNormal;
flat in mat3 vBasis;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform int uCard;
uniform vec3 uLightDirection;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = vNormal;
    float coverage = 1.0;
    if (uCard != 0) {
        // The mask holds the top surface's normal and a distance field of the outline: the edge
        // stays smooth however far the card is from the camera.
        vec4 mask = texture(uMask, vMaskUv);
        n = vBasis * (mask.rgb * 2.0 - 1.0);
        float w = max(fwidth(mask.a), 0.004);
        coverage = smoothstep(0.5 - w, 0.5 + w, mask.a);
        if (coverage <= 0.0) discard;
    }
    n = normalize(n);
    // Mostly ambient, so a face turned to the camera keeps nearly its own colour; the rest says
    // which way a side faces.
    float light = 0.62 + 0.38 * max(dot(n, uLightDirection), 0.0);
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(c.rgb * light, c.a * coverage);
}
)";

// Takes positions in window pixels with the origin at the bottom left and maps them to clip space:
// on a screen 800 wide, x = 400 becomes 0 and x = 800 becomes 1. The clip rectangle is in the same
// pixels as gl_FragCoord, so the fragment stage can compare them directly.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocalHalf;
layout(location = 4) in vec2 aShape;
layout(location = 5) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
flat out vec2 vShape;
flat out vec4 vClip;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLocalHalf = aLocalHalf;
    vShape = aShape;
    vClip = aClip;
}
)";

// Shapes are drawn from their distance function, so rounded corners, ellipses and rings need no
// geometry of their own and stay smooth at any size.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLocalHalf;
flat in vec2 vShape;
flat in vec4 vClip;
uniform sampler2D uSprite;
uniform sampler2D uFont;
layout(location = 0) out vec4 fragColor;
float ellipseDistance(vec2 p, vec2 halfSize) {
    return (length(p / max(halfSize, vec2(0.001))) - 1.0) * min(halfSize.x, halfSize.y);
}
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w)
        discard;
    int mode = int(vShape.x + 0.5);
    int shape = mode - (mode / 10) * 10;
    vec2 p = vLocalHalf.xy;
    vec2 halfSize = vLocalHalf.zw;
    float coverage = 1.0;
    if (shape == 1) {
        float r = min(vShape.y, min(halfSize.x, halfSize.y));
        vec2 q = abs(p) - halfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (shape == 2) {
        coverage = clamp(0.5 - ellipseDistance(p, halfSize), 0.0, 1.0);
    } else if (shape == 3) {
        float thickness = max(vShape.y, 1.0);
        float outer = clamp(0.5 - ellipseDistance(p, halfSize), 0.0, 1.0);
        float inner = clamp(0.5 - ellipseDistance(p, max(halfSize - thickness, vec2(0.001))), 0.0, 1.0);
        coverage = outer * (1.0 - inner);
    } else if (shape == 4) {
        // Five points, one straight up: fold the plane into one tenth of the star and measure
        // against the edge from a point to the inner corner beside it.
        float r = min(halfSize.x, halfSize.y);
        vec2 q = vec2(abs(p.x), p.y);
        float sector = 6.2831853 / 5.0;
        float a = atan(q.x, q.y);
        a = mod(a + sector * 0.5, sector) - sector * 0.5;
        q = length(q) * vec2(abs(sin(a)), cos(a));
        vec2 tip = vec2(0.0, r);
        vec2 inner = 0.45 * r * vec2(sin(sector * 0.5), cos(sector * 0.5));
        vec2 e = inner - tip;
        vec2 w = q - tip;
        vec2 nearest = tip + e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        float side = e.x * w.y - e.y * w.x;  // positive outside the edge
        float d = length(q - nearest) * sign(side);
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    vec4 c = vColor;
    if (mode >= 20) c.a *= texture(uFont, vUv).r;
    else if (mode >= 10) c *= texture(uSprite, vUv);
    c.a *= coverage;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Per-instance record for attributes 3 to 9 of the scene program. instanceAttributes reads it by
// offset, so a changed field must be changed there and in the shader's locations too.
struct SceneInstance {
    // Column by column, as glm stores it; each column feeds one vec4 attribute.
    float model[16];
    float color[4];
    // Scale in the first two numbers, offset in the last two.
    float uvScaleOffset[4];
    // Filled for cards only; mesh batches leave it zero, and their vertex arrays do not enable the
    // attribute that reads it.
    float maskScaleOffset[4];
};

// A vertex of the moved-to-the-world batch: few instances of many meshes in one call.
struct WorldVertex {
    float position[3];
    // Turned by the model but not brought back to unit length; the fragment shader normalizes it.
    float normal[3];
    // The material's scale and offset are already applied, so the draw supplies a plain window.
    float uv[2];
    float color[4];
};

// A mesh batch of at most this many drawn corners (indices times instances) is moved to the world
// on the CPU and drawn with the other small ones of its texture: moving a few pieces costs about
// what their draw calls would, and a board with many shapes in motion stays at a few calls.
constexpr std::size_t kWorldBatchMaxVertices = 2048;

// One corner of an interface quad. The fields are read by offset in init's attribute list and
// grouped into vectors there, so the order within each line matters.
struct UiVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    // Offset from the quad's centre and its half size, both before rotation, so the shape's
    // distance function works in the quad's own frame and the outline turns with it.
    float localX, localY, halfX, halfY;
    // mode packs two choices: the last digit is the shape, and the tens say what is sampled, 0 for
    // plain colour, 1 for the sprite and 2 for the font. Mode 13 is thus a sprite cut by shape 3.
    // param is the corner radius for shape 1 and the ring thickness for shape 3.
    float mode, param;
    // Minimum x and y, then maximum x and y, in window pixels; fragments outside are discarded.
    float clip[4];
};

// Returns 0 on failure, a name GL does not give to a shader, and leaves nothing allocated then.
GLuint compile(GLenum stage, const char* body, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    // The header must precede the body, as the bodies declare no GLSL version themselves; the null
    // length array below means both strings end at their terminator.
    const char* parts[2] = {glslHeader(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on failure with the reason in error, after deleting whatever was created up to that
// point.
GLuint link(const char* vertex, const char* fragment, std::string* error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A deleted shader that is still attached is only marked; GL frees it together with the
    // program, so nobody has to keep these names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A float attribute of `Vertex` records in the bound array buffer.
template <class Vertex>
void floatAttribute(GLuint index, GLint size, std::size_t offset) {
    // Both calls write into the bound vertex array, and the pointer call also records the bound
    // array buffer, so the two must be bound beforehand.
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

// Shader location, number of floats and byte offset of one field in its vertex record.
struct FloatAttribute {
    GLuint index;
    GLint size;
    std::size_t offset;
};

// A fresh vertex array over a fresh buffer of `Vertex` records, left bound.
template <class Vertex>
void vertexArray(GLuint& vao, GLuint& buffer, std::initializer_list<FloatAttribute> attributes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    // The vertex array is bound before the attributes are described, since it is the object that
    // remembers them.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (const FloatAttribute& a : attributes) floatAttribute<Vertex>(a.index, a.size, a.offset);
}

// Positions, normals and texture coordinates of MeshVertex from the bound array buffer.
void meshAttributes() {
    // Locations 0 to 2 must match the scene vertex shader; mesh arrays and the card quad share
    // this layout.
    floatAttribute<MeshVertex>(0, 3, offsetof(MeshVertex, position));
    floatAttribute<MeshVertex>(1, 3, offsetof(MeshVertex, normal));
    floatAttribute<MeshVertex>(2, 2, offsetof(MeshVertex, uv));
}

// Instance attributes 3..9 of SceneInstance, starting at instance `first` of the bound buffer.
void instanceAttributes(std::size_t first, bool withMask) {
    // Choosing the first instance by moving the pointers lets all batches share one buffer without
    // a base-instance draw call. A record is 28 floats or 112 bytes, so instance 10 starts at byte
    // 1120, and its third matrix column, location 5, at 1120 + 32 = 1152.
    const std::size_t base = first * sizeof(SceneInstance);
    // A mat4 attribute takes four locations, one for each column. Enabling them and setting the
    // divisor is left to the code that builds the vertex array.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
            reinterpret_cast<void*>(base + offsetof(SceneInstance, model) + column * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                          reinterpret_cast<void*>(base + offsetof(SceneInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                          reinterpret_cast<void*>(base + offsetof(SceneInstance, uvScaleOffset)));
    // Only the card array enables location 9, so mesh batches have no use for the pointer.
    if (withMask)
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                              reinterpret_cast<void*>(base + offsetof(SceneInstance, maskScaleOffset)));
}

void copyColor(float out[4], const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// One unit wide and deep, one high, standing on its origin.
Mesh unitBox() {
    // Builds 24 vertices and 36 indices: each face has four corners of its own, because corners
    // shared between faces could not carry a flat normal for each.
    Mesh m;
    m.name = "UnitBox";
    m.submeshes.emplace_back();
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Picks an axis at right angles to the normal: x for the top and bottom faces, y for the
        // sides. The cross product then gives the face's second axis.
        const Vec3 a = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 b = glm::cross(n, a);
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            // For normal (1, 0, 0) the axes are y and z, so corner (-1, -1) becomes (0.5, 0,
            // -0.5): the halving gives a unit cube, and the shift puts its bottom at y = 0.
            const Vec3 p = (n + a * c.x + b * c.y) * 0.5f + Vec3(0.f, 0.5f, 0.f);
            m.vertices.push_back(MeshVertex{p, n, (c + 1.f) * 0.5f});
        }
        // Two triangles over the face's four vertices; the third face starts at vertex 8 and gets
        // 8, 9, 10, 8, 10, 11.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.submeshes[0].push_back(first + i);
    }
    m.computeBounds();
    return m;
}

}  // namespace

// Owns every GL object of the renderer and the CPU lists that are refilled for each frame.
struct GlRenderer::Impl {
    struct TextureEntry {
        GLuint id = 0;
        // Address of the texels at upload time, kept only for comparison and not read through.
        const void* data = nullptr;
        int width = 0, height = 0;
        // Frame of the latest use, which evict compares with the current one.
        std::uint64_t lastFrame = 0;
    };
    struct MeshEntry {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        const void* data = nullptr;
        // Compared with the mesh on each use to notice that it has been rebuilt.
        std::size_t vertexCount = 0, indexCount = 0;
        std::vector<std::pair<std::size_t, std::size_t>> submeshes;  // first index, index count
        std::uint64_t lastFrame = 0;
    };
    // One draw call: a mesh's submesh with one texture, many instances.
    using BatchKey = std::tuple<const Mesh*, int, const Texture*>;
    // One draw call of cards: every flat mesh showing this texture through this mask.
    using CardKey = std::pair<const Texture*, const Texture*>;

    // Set by setBatching; with both off, everything goes through the instanced mesh path.
    bool useCards = true, useWorldBatches = true;
    GLuint sceneProgram = 0, uiProgram = 0;
    // -1 is the location GL ignores when a uniform is set.
    GLint uViewProjection = -1, uLightDirection = -1, uSceneTexture = -1, uMask = -1, uCard = -1;
    GLuint cardVao = 0, cardBuffer = 0, cardIndexBuffer = 0;
    GLuint worldVao = 0, worldBuffer = 0, worldIndexBuffer = 0;
    GLint uScreen = -1, uSprite = -1, uFont = -1;
    GLuint instanceBuffer = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    // The white texel stands in for a missing texture: multiplying by it leaves the material's
    // colour as it is.
    GLuint whiteTexture = 0, fontTexture = 0;
    // Not owned: drawInterface reads glyph sizes through it, so the atlas must outlive its use
    // here.
    const FontAtlas* font = nullptr;
    int width = 1, height = 1;
    std::uint64_t frame = 0;
    std::unordered_map<const Texture*, TextureEntry> textures;
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    std::map<BatchKey, std::vector<SceneInstance>> batches;  // ordered, so draw order is stable
    std::map<CardKey, std::vector<SceneInstance>> cards;
    // The moved-to-the-world batches, one per texture, indexed.
    struct WorldBatch {
        // Corners of all instances in this batch, one after another; indices count from the start
        // of this vector.
        std::vector<WorldVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    // Entries stay from frame to frame with emptied vectors, which keeps their memory for reuse,
    // so a drawn frame may meet empty ones.
    std::map<const Texture*, WorldBatch> world;
    // A submesh with only the vertices it uses, so moving it to the world touches each once.
    struct CompactSlot {
        // Identifies the vertices the copy was made from, together with their count.
        const void* data = nullptr;
        std::size_t vertexCount = 0;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    std::map<std::pair<const Mesh*, int>, CompactSlot> compactSlots;
    // The frame's instances in the exact order they have in instanceBuffer.
    std::vector<SceneInstance> instances;
    std::vector<UiVertex> uiVertices;
    // A member rather than a temporary, because batches and caches key meshes by address.
    Mesh box = unitBox();

    // Deletes GL objects, so the context that made them must still be current here.
    ~Impl() {
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [_, m] : meshes) dropMesh(m);
        if (whiteTexture) glDeleteTextures(1, &whiteTexture);
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (uiBuffer) glDeleteBuffers(1, &uiBuffer);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
        for (GLuint b : {cardBuffer, cardIndexBuffer, worldBuffer, worldIndexBuffer})
            if (b) glDeleteBuffers(1, &b);
        for (GLuint a : {cardVao, worldVao})
            if (a) glDeleteVertexArrays(1, &a);
        if (sceneProgram) glDeleteProgram(sceneProgram);
        if (uiProgram) glDeleteProgram(uiProgram);
    }

    // Frees the GL side only; the caller removes the map entry, or the names in it would be stale.
    static void dropMesh(MeshEntry& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }

    // Returns the GL name for a texture, uploading it when it is new or changed. An upload rebinds
    // GL_TEXTURE_2D on the active unit, so callers bind the returned name afterwards.
    GLuint texture(const Texture* t) {
        // The size test keeps glTexImage2D from reading past the texels: 64 by 64 needs 16384
        // bytes, and a shorter buffer shows as white.
        if (!t || t->empty() || t->rgba().size() < static_cast<std::size_t>(t->width()) * t->height() * 4)
            return whiteTexture;
        TextureEntry& e = textures[t];
        // The same address may come back for another image after a release; the texel buffer
        // and size tell them apart.
        if (e.id == 0 || e.data != t->rgba().data() || e.width != t->width() || e.height != t->height()) {
            if (e.id == 0) glGenTextures(1, &e.id);
            glBindTexture(GL_TEXTURE_2D, e.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->rgba().data());
            // The minifying filter below samples mipmaps, and without the full chain the texture
            // would be incomplete.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Pictures are sampled with clamped addressing, as the game reads their texels.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            e.data = t->rgba().data();
            e.width = t->width();
            e.height = t->height();
        }
        e.lastFrame = frame;
        return e.id;
    }

    // Returns the uploaded form of a mesh, rebuilding it when the vertex address, vertex count or
    // total index count differs; the contents themselves are not compared. A rebuild leaves no
    // vertex array bound and the array buffer binding changed.
    MeshEntry& mesh(const Mesh& m) {
        MeshEntry& e = meshes[&m];
        std::size_t indexCount = 0;
        for (const auto& s : m.submeshes) indexCount += s.size();
        if (e.vao == 0 || e.data != m.vertices.data() || e.vertexCount != m.vertices.size() ||
            e.indexCount != indexCount) {
            if (e.vao == 0) {
                glGenVertexArrays(1, &e.vao);
                glGenBuffers(1, &e.vertexBuffer);
                glGenBuffers(1, &e.indexBuffer);
            }
            std::vector<std::uint32_t> indices;
            indices.reserve(indexCount);
            e.submeshes.clear();
            for (const auto& s : m.submeshes) {
                // All submeshes share one index buffer, so each is remembered as a range: lengths
                // 6 and 12 give (0, 6) and (6, 12).
                e.submeshes.emplace_back(indices.size(), s.size());
                for (std::uint32_t i : s)
                    indices.push_back(i < m.vertices.size() ? i : 0u);  // never read past the vertices
            }
            glBindVertexArray(e.vao);
            glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                         m.vertices.data(), GL_STATIC_DRAW);
            meshAttributes();
            // The element buffer binding belongs to the vertex array, so it must be made while
            // e.vao is bound; drawing then needs only the array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
            // Locations 3 to 8 advance once per instance. Their pointers are set just before each
            // draw by instanceAttributes, and location 9 stays off because meshes use no mask.
            for (GLuint a = 3; a <= 8; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            // Unbound so that a later element buffer binding does not end up in this mesh's array.
            glBindVertexArray(0);
            e.data = m.vertices.data();
            e.vertexCount = m.vertices.size();
            e.indexCount = indexCount;
        }
        e.lastFrame = frame;
        return e;
    }

    // Called from beginFrame before anything is drawn, so no entry is released between its lookup
    // and its draw call.
    void evict() {
        // Compact copies are cheap to remake; a bound keeps those of meshes long gone from piling up.
        if (compactSlots.size() > 512) compactSlots.clear();
        for (auto it = textures.begin(); it != textures.end();) {
            // lastFrame cannot be ahead of frame, so the unsigned difference does not wrap. A
            // texture last drawn in frame 1000 survives the check in frame 1560 and goes in frame
            // 1680, 680 frames later.
            if (frame - it->second.lastFrame > kEvictAfterFrames) {
                glDeleteTextures(1, &it->second.id);
                // erase returns the next element, so the iterator is advanced only in the other
                // branch.
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastFrame > kEvictAfterFrames) {
                dropMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Walks the tree and files each visible renderer under its cards or mesh batches. An inactive
    // node, or one waiting to be destroyed, hides its whole subtree, while a node with no renderer
    // still passes the walk on to its children.
    void collect(const SceneNode& node) {
        if (!node.activeSelf() || node.isDestroyPending()) return;
        if (const Renderer* r = node.getComponent<Renderer>(); r && r->enabled && !r->materials.empty()) {
            // Content without a mesh of its own yet stands as a unit box on its node's origin.
            const Mesh* mesh = r->mesh ? r->mesh : &box;
            // Read from right to left: scale first, then rotation, then translation.
            const glm::mat4 model = glm::translate(glm::mat4(1.f), node.position()) * glm::mat4_cast(node.rotation()) *
                                    glm::scale(glm::mat4(1.f), node.lossyScale());
            const auto materialOf = [&](int slot) -> const Material& {
                // A mesh with more slots than materials shows the last material on the rest.
                return r->materials[std::min<std::size_t>(static_cast<std::size_t>(slot), r->materials.size() - 1)];
            };
            const MeshCard& card = mesh->card;
            // A renderer takes the card path only when it lies flat, its mesh has a mask and cards
            // are on; the one quad then replaces all its submeshes.
            if (r->lyingFlat && card.mask && useCards) {
                const Material& m = materialOf(card.materialSlot);
                if (m.color.a > 0.f) cards[CardKey(m.mainTexture, card.mask)].push_back(cardInstance(model, card, m));
            } else {
                for (int slot = 0; slot < mesh->materialSlots(); ++slot) {
                    if (mesh->submeshes[static_cast<std::size_t>(slot)].empty()) continue;
                    const Material& m = materialOf(slot);
                    // Fully transparent slots are dropped here, so they cost no instance and write
                    // no depth.
                    if (m.color.a <= 0.f) continue;
                    SceneInstance inst{};
                    std::copy_n(glm::value_ptr(model), 16, inst.model);
                    copyColor(inst.color, m.color);
                    inst.uvScaleOffset[0] = m.textureScale.x;
                    inst.uvScaleOffset[1] = m.textureScale.y;
                    inst.uvScaleOffset[2] = m.textureOffset.x;
                    inst.uvScaleOffset[3] = m.textureOffset.y;
                    // Colour and texture window travel with the instance, so pieces that differ
                    // only in these still share a draw call.
                    batches[BatchKey(mesh, slot, m.mainTexture)].push_back(inst);
                }
            }
        }
        for (const SceneNode* c : node.children()) collect(*c);
    }

    // The card's quad spans 0..1 on x and z; its model stretches it over the card's corners.
    static SceneInstance cardInstance(const glm::mat4& nodeModel, const MeshCard& card, const Material& m) {
        // With min (-1, -2) and max (1, 2) the size is (2, 4): quad corner (0, 0) lands on min and
        // (1, 1) on max, both at the card's height.
        const Vec2 size = card.max - card.min;
        const glm::mat4 model = nodeModel * glm::translate(glm::mat4(1.f), Vec3(card.min.x, card.height, card.min.y)) *
                                glm::scale(glm::mat4(1.f), Vec3(size.x, 1.f, size.y));
        SceneInstance inst{};
        std::copy_n(glm::value_ptr(model), 16, inst.model);
        copyColor(inst.color, m.color);
        // The material's window applies to the mesh's own coordinates, which run uvMin..uvMax
        // over the quad.
        const Vec2 span = (card.uvMax - card.uvMin) * m.textureScale;
        // Joins two windows into one. With uvMin 0.25, uvMax 0.75, scale 2 and offset 0.1, the
        // span is 1 and the start 0.6, so the quad's far edge reads 1.6, the same as 0.75 * 2 +
        // 0.1.
        const Vec2 start = card.uvMin * m.textureScale + m.textureOffset;
        inst.uvScaleOffset[0] = span.x;
        inst.uvScaleOffset[1] = span.y;
        inst.uvScaleOffset[2] = start.x;
        inst.uvScaleOffset[3] = start.y;
        // The mask window applies to the quad's own 0..1 coordinates, not to the mesh's, so the
        // material's window leaves the outline in place.
        inst.maskScaleOffset[0] = card.maskScale.x;
        inst.maskScaleOffset[1] = card.maskScale.y;
        inst.maskScaleOffset[2] = card.maskOffset.x;
        inst.maskScaleOffset[3] = card.maskOffset.y;
        return inst;
    }

    // Returns the submesh with its vertices renumbered in order of first use, from the cache if
    // the mesh's vertices have the same address and count. The reference holds until evict clears
    // the cache.
    const CompactSlot& compact(const Mesh& mesh, int slot) {
        CompactSlot& c = compactSlots[{&mesh, slot}];
        if (c.data == mesh.vertices.data() && c.vertexCount == mesh.vertices.size()) return c;
        c = CompactSlot{mesh.vertices.data(), mesh.vertices.size(), {}, {}};
        std::unordered_map<std::uint32_t, std::uint32_t> remap;
        for (std::uint32_t i : mesh.submeshes[static_cast<std::size_t>(slot)]) {
            if (i >= mesh.vertices.size()) i = 0;  // never read past the vertices
            // Indices 7, 9, 7 become 0, 1, 0 with two vertices stored: try_emplace gives the next
            // free number only to an index not met before, and otherwise returns the earlier one.
            const auto [at, fresh] = remap.try_emplace(i, static_cast<std::uint32_t>(c.vertices.size()));
            if (fresh) c.vertices.push_back(mesh.vertices[i]);
            c.indices.push_back(at->second);
        }
        PEL_ASSERT(c.indices.size() == mesh.submeshes[static_cast<std::size_t>(slot)].size(),
                   "a compact submesh keeps every corner");
        return c;
    }

    // Small batches leave the instanced path: their vertices are moved to the world here and
    // drawn with every other small batch of the same texture in one call.
    void moveSmallBatchesToWorld() {
        for (auto it = batches.begin(); it != batches.end();) {
            // These refer into the map's key, so they must not be used after the erase at the end
            // of the loop.
            const auto& [meshPtr, slot, texturePtr] = it->first;
            const std::size_t indexCount = meshPtr->submeshes[static_cast<std::size_t>(slot)].size();
            // Counts corners over all instances: with 36 indices, 56 instances make 2016 and are
            // moved, while 57 make 2052 and stay instanced. A mesh without vertices stays too,
            // since compact replaces bad indices by vertex 0, which must exist.
            if (indexCount * it->second.size() > kWorldBatchMaxVertices || meshPtr->vertices.empty()) {
                ++it;
                continue;
            }
            const CompactSlot& part = compact(*meshPtr, slot);
            WorldBatch& out = world[texturePtr];
            for (const SceneInstance& inst : it->second) {
                const glm::mat4 model = glm::make_mat4(inst.model);
                // The upper 3 by 3 part leaves out the translation, which must not affect normals;
                // the vertex shader does the same for instanced meshes.
                const glm::mat3 basis(model);
                const Vec2 scale(inst.uvScaleOffset[0], inst.uvScaleOffset[1]);
                const Vec2 offset(inst.uvScaleOffset[2], inst.uvScaleOffset[3]);
                // Indices of the part count from its own first vertex, so each instance adds its
                // start: with 24 vertices each, index 3 of the second instance becomes 27.
                const auto base = static_cast<std::uint32_t>(out.vertices.size());
                for (const MeshVertex& v : part.vertices) {
                    const glm::vec4 p = model * glm::vec4(v.position, 1.f);
                    const Vec3 n = basis * v.normal;
                    const Vec2 uv = v.uv * scale + offset;
                    out.vertices.push_back(WorldVertex{{p.x, p.y, p.z},
                                                       {n.x, n.y, n.z},
                                                       {uv.x, uv.y},
                                                       {inst.color[0], inst.color[1], inst.color[2], inst.color[3]}});
                }
                for (std::uint32_t i : part.indices) {
                    PEL_ASSERT(i < part.vertices.size(), "a compact index past its vertices");
                    out.indices.push_back(base + i);
                }
            }
            // Removing the batch keeps it out of the instance buffer, which drawScene fills only
            // after this step; otherwise it would be drawn twice.
            it = batches.erase(it);
        }
    }
};

// GL objects are first created in init, not here.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Takes effect with the next drawScene. With cards off, flat pieces are drawn from their real
// meshes; with world batches off, small batches stay instanced.
void GlRenderer::setBatching(bool cards, bool worldBatches) {
    impl_->useCards = cards;
    impl_->useWorldBatches = worldBatches;
}
// Defined here because the unique_ptr can only delete Impl where its full definition is known.
GlRenderer::~GlRenderer() = default;

// Call once with the context current and the font already loaded, as the atlas is uploaded here
// and not again. On false the renderer cannot draw, but its destructor still frees what was made.
bool GlRenderer::init(const FontAtlas& font, std::string* error) {
    Impl& s = *impl_;
    s.font = &font;
    s.sceneProgram = link(kSceneVertex, kSceneFragment, error);
    // The second program is skipped after a failed first one, so error keeps the first message.
    s.uiProgram = s.sceneProgram ? link(kUiVertex, kUiFragment, error) : 0;
    if (!s.sceneProgram || !s.uiProgram) return false;
    s.uViewProjection = glGetUniformLocation(s.sceneProgram, "uViewProjection");
    s.uLightDirection = glGetUniformLocation(s.sceneProgram, "uLightDirection");
    s.uSceneTexture = glGetUniformLocation(s.sceneProgram, "uTexture");
    s.uMask = glGetUniformLocation(s.sceneProgram, "uMask");
    s.uCard = glGetUniformLocation(s.sceneProgram, "uCard");
    s.uScreen = glGetUniformLocation(s.uiProgram, "uScreen");
    s.uSprite = glGetUniformLocation(s.uiProgram, "uSprite");
    s.uFont = glGetUniformLocation(s.uiProgram, "uFont");
    glGenBuffers(1, &s.instanceBuffer);

    // The card quad: 0..1 on x and z, facing up, its texture coordinates along x and z.
    const MeshVertex quad[4] = {{Vec3(0, 0, 0), Vec3(0, 1, 0), Vec2(0, 0)},
                                {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec2(1, 0)},
                                {Vec3(1, 0, 1), Vec3(0, 1, 0), Vec2(1, 1)},
                                {Vec3(0, 0, 1), Vec3(0, 1, 0), Vec2(0, 1)}};
    const std::uint32_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &s.cardVao);
    glGenBuffers(1, &s.cardBuffer);
    glGenBuffers(1, &s.cardIndexBuffer);
    glBindVertexArray(s.cardVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.cardBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    meshAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.cardIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quadIndices, quadIndices, GL_STATIC_DRAW);
    // One location more than for meshes: cards also read the mask window in 9.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    // Locations 3 to 6, 8 and 9 stay disabled in this array, and drawScene gives them constant
    // values instead.
    vertexArray<WorldVertex>(s.worldVao, s.worldBuffer,
                             {{0, 3, offsetof(WorldVertex, position)},
                              {1, 3, offsetof(WorldVertex, normal)},
                              {2, 2, offsetof(WorldVertex, uv)},
                              {7, 4, offsetof(WorldVertex, color)}});
    glGenBuffers(1, &s.worldIndexBuffer);
    // worldVao is still bound from vertexArray, so it remembers this index buffer; drawScene
    // relies on that when it uploads indices without binding the buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.worldIndexBuffer);
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Without a mipmap filter a single level is a complete texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &s.fontTexture);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    // Glyph rows are one byte per texel and packed without gaps, while GL assumes rows aligned to
    // four bytes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without a font a single texel keeps the texture valid; drawInterface skips text in that
    // case.
    if (font.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSide, FontAtlas::kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, white);
    // Text is drawn far below the bake size, so mipmaps keep small labels from sparkling.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Locations 3 and 4 each cover neighbouring fields: local position with half size, and mode
    // with param.
    vertexArray<UiVertex>(s.uiVao, s.uiBuffer,
                          {{0, 2, offsetof(UiVertex, x)},
                           {1, 2, offsetof(UiVertex, u)},
                           {2, 4, offsetof(UiVertex, r)},
                           {3, 4, offsetof(UiVertex, localX)},
                           {4, 2, offsetof(UiVertex, mode)},
                           {5, 4, offsetof(UiVertex, clip)}});
    glBindVertexArray(0);
    return true;
}

// Must come before the draw calls of a frame: it advances the frame number the caches are stamped
// with, stores the size both passes use and resets the statistics.
void GlRenderer::beginFrame(int drawableWidth, int drawableHeight, const Color& background) {
    Impl& s = *impl_;
    ++s.frame;
    if (s.frame % 120 == 0) s.evict();
    // A window without area would give a division by zero in the aspect ratio and the interface's
    // screen scaling, hence at least 1.
    s.width = std::max(drawableWidth, 1);
    s.height = std::max(drawableHeight, 1);
    stats_ = FrameStats{};
    glViewport(0, 0, s.width, s.height);
    // glClear obeys the scissor test and the depth mask, so both are reset first; otherwise part
    // of the old picture or depth could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Collects, moves small batches, uploads all remaining instances at once and then draws. The batch
// maps must not change between the upload and the draws, since ranges are matched to batches by
// position.
void GlRenderer::drawScene(const SceneNode& root, const Camera& camera) {
    Impl& s = *impl_;
    s.batches.clear();
    s.cards.clear();
    // Only emptied, and done even when world batches are off, so last frame's vertices are not
    // drawn again.
    for (auto& [_, w] : s.world) {
        w.vertices.clear();
        w.indices.clear();
    }
    s.collect(root);
    if (s.useWorldBatches) s.moveSmallBatchesToWorld();

    // The scene is left-handed with the camera looking along its +z.
    const SceneNode& eye = camera.node();
    // The view is the inverse of the camera's placement; its node's scale is left out on purpose
    // of a rigid view.
    const glm::mat4 view =
        glm::inverse(glm::translate(glm::mat4(1.f), eye.position()) * glm::mat4_cast(eye.rotation()));
    const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    const float fov = std::clamp(camera.fieldOfView, 1.f, 179.f);
    const float nearClip = std::max(camera.nearClip, 0.001f);
    // Far stays at least twice near, so their difference, which the projection divides by, cannot
    // be zero: a near and far of 0 become 0.001 and 0.002.
    const float farClip = std::max(camera.farClip, nearClip * 2.f);
    // Left-handed, with depth from -1 to 1, which is GL's default clip range.
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
    const glm::mat4 viewProjection = projection * view;

    // Every instance of the frame in one buffer: the mesh batches first, then the cards.
    s.instances.clear();
    // Batches of 3 and 5 instances followed by a card batch of 2 give (0, 3), (3, 5) and (8, 2).
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // first instance, count per batch
    for (auto& [key, list] : s.batches) {
        ranges.emplace_back(s.instances.size(), list.size());
        s.instances.insert(s.instances.end(), list.begin(), list.end());
    }
    for (auto& [key, list] : s.cards) {
        ranges.emplace_back(s.instances.size(), list.size());
        s.instances.insert(s.instances.end(), list.begin(), list.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(SceneInstance)),
                 s.instances.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    // At equal depth the later draw wins, so the order of mesh batches, world batches and cards
    // decides there.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // flat cards are seen from both sides
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.sceneProgram);
    glUniformMatrix4fv(s.uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Points from the surface towards the light in world space, mainly from above; unit length is
    // needed for the dot product in the shader.
    const Vec3 light = glm::normalize(Vec3(0.25f, 1.f, -0.35f));
    glUniform3f(s.uLightDirection, light.x, light.y, light.z);
    glUniform1i(s.uSceneTexture, 0);
    glUniform1i(s.uMask, 1);
    // Cleared for both mesh paths, which use the vertex normal and leave the mask alone.
    glUniform1i(s.uCard, 0);
    glActiveTexture(GL_TEXTURE0);

    // For 36 indices and 10 instances this adds one draw call and 12 * 10 = 120 triangles.
    const auto count = [this](std::size_t indices, std::size_t instances) {
        ++stats_.drawCalls;
        ++stats_.sceneDrawCalls;
        stats_.triangles += static_cast<std::int64_t>(indices / 3) * static_cast<std::int64_t>(instances);
    };
    std::size_t batchIndex = 0;
    for (auto& [key, list] : s.batches) {
        const auto [first, instances] = ranges[batchIndex++];
        const auto& [meshPtr, slot, texturePtr] = key;
        // Looked up before the array is bound below, because an upload ends with no vertex array
        // bound.
        Impl::MeshEntry& m = s.mesh(*meshPtr);
        const auto [firstIndex, indexCount] = m.submeshes[static_cast<std::size_t>(slot)];
        glBindTexture(GL_TEXTURE_2D, s.texture(texturePtr));
        glBindVertexArray(m.vao);
        // mesh() may have left its own vertex buffer bound, and the instance pointers would then
        // be recorded against that one.
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        instanceAttributes(first, false);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(instances));
        count(indexCount, instances);
    }

    // Vertices already in the world: an identity model and a plain window, as constants.
    glBindVertexArray(s.worldVao);
    // A disabled attribute reads these current values. Locations 3 to 6 are the columns of an
    // identity matrix; 8 and 9 are scale 1 with offset 0.
    glVertexAttrib4f(3, 1.f, 0.f, 0.f, 0.f);
    glVertexAttrib4f(4, 0.f, 1.f, 0.f, 0.f);
    glVertexAttrib4f(5, 0.f, 0.f, 1.f, 0.f);
    glVertexAttrib4f(6, 0.f, 0.f, 0.f, 1.f);
    glVertexAttrib4f(8, 1.f, 1.f, 0.f, 0.f);
    glVertexAttrib4f(9, 1.f, 1.f, 0.f, 0.f);
    for (auto& [texturePtr, w] : s.world) {
        // Textures used by world batches in an earlier frame may have nothing this time.
        if (w.indices.empty()) continue;
        glBindTexture(GL_TEXTURE_2D, s.texture(texturePtr));
        glBindBuffer(GL_ARRAY_BUFFER, s.worldBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(w.vertices.size() * sizeof(WorldVertex)),
                     w.vertices.data(), GL_STREAM_DRAW);
        // Goes into worldIndexBuffer, which is bound through worldVao.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(w.indices.size() * sizeof(std::uint32_t)),
                     w.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(w.indices.size()), GL_UNSIGNED_INT, nullptr);
        count(w.indices.size(), 1);
    }

    // Cards last: their soft edges blend over what lies under them.
    if (!s.cards.empty()) {
        glUniform1i(s.uCard, 1);
        glBindVertexArray(s.cardVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        for (auto& [key, list] : s.cards) {
            // batchIndex carries on from the mesh loop, as the card ranges were appended after the
            // mesh ranges.
            const auto [first, instances] = ranges[batchIndex++];
            // The mask belongs on unit 1 and the picture on unit 0; switching back at once leaves
            // unit 0 active for the code that follows.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, s.texture(key.second));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, s.texture(key.first));
            instanceAttributes(first, true);
            // Six indices make the quad's two triangles, read from the start of the buffer held by
            // cardVao.
            glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances));
            count(6, instances);
            stats_.cards += static_cast<int>(instances);
        }
        glUniform1i(s.uCard, 0);
    }
    glBindVertexArray(0);
}

namespace {

struct Quad {
    Vec2 min, max;      // screen pixels before rotation
    Vec2 uvMin, uvMax;  // texture corners at min and max
    // Same code as in UiVertex: shape digit plus ten for a sprite or twenty for a glyph.
    float mode = 0.f, param = 0.f;
};

// Appends one quad as six vertices, turned about the item's pivot and not about the quad's own
// centre, so all glyphs of a text turn together.
void pushQuad(std::vector<UiVertex>& out, const Quad& q, const UiDrawItem& item, const Color& color,
              const float clip[4], float cosA, float sinA) {
    const Vec2 centre = (q.min + q.max) * 0.5f;
    const Vec2 half = (q.max - q.min) * 0.5f;
    const Vec2 corners[4] = {q.min, Vec2(q.max.x, q.min.y), q.max, Vec2(q.min.x, q.max.y)};
    const Vec2 uvs[4] = {q.uvMin, Vec2(q.uvMax.x, q.uvMin.y), q.uvMax, Vec2(q.uvMin.x, q.uvMax.y)};
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = corners[i];
        // Unrotated items skip the arithmetic and keep their exact pixel positions.
        if (sinA != 0.f || cosA != 1.f) {
            const Vec2 d = p - item.pivot;
            // Counterclockwise with y up: at 90 degrees an offset of (10, 0) becomes (0, 10).
            p = item.pivot + Vec2(d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA);
        }
        // Taken from the corner before rotation, so the distance functions see an upright shape.
        const Vec2 local = corners[i] - centre;
        v[i] = UiVertex{p.x,     p.y,     uvs[i].x, uvs[i].y, color.r,
                        color.g, color.b, color.a,  local.x,  local.y,
                        half.x,  half.y,  q.mode,   q.param,  {clip[0], clip[1], clip[2], clip[3]}};
    }
    // Corners are repeated because the interface is drawn without an index buffer.
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(v[i]);
}

}  // namespace

// Turns the items into quads in list order and draws them without a depth test, so later items
// cover earlier ones. Consecutive items share a draw call until a different sprite texture is
// needed.
void GlRenderer::drawInterface(const std::vector<UiDrawItem>& items) {
    Impl& s = *impl_;
    struct Batch {
        GLuint texture;
        std::size_t first, count;
    };
    std::vector<Batch> batches;
    s.uiVertices.clear();
    GLuint current = s.whiteTexture;
    std::size_t batchStart = 0;
    // Plain shapes and text do not sample the sprite unit, so quads gathered before the first
    // sprite can join its batch. For text, sprite A, text, sprite B, the first batch holds the
    // first three and the second starts at B.
    bool batchHasSprite = false;
    const auto useTexture = [&](GLuint texture) {
        if (!batchHasSprite) {
            current = texture;
            batchHasSprite = true;
            return;
        }
        if (texture == current) return;
        // Closes the run before the new sprite adds its vertices, so useTexture has to be called
        // ahead of pushQuad.
        batches.push_back({current, batchStart, s.uiVertices.size() - batchStart});
        batchStart = s.uiVertices.size();
        current = texture;
    };

    for (const UiDrawItem& item : items) {
        if (item.kind == UiKind::Group || item.color.a <= 0.f) continue;
        // Written as a negated test so that a size that is not a number is skipped as well.
        if (!(item.rect.size.x > 0.f && item.rect.size.y > 0.f)) continue;
        // Unclipped items get bounds far beyond any window, which saves the shader a separate
        // case.
        float clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
        if (item.clipped) {
            clip[0] = item.clip.min.x;
            clip[1] = item.clip.min.y;
            clip[2] = item.clip.max().x;
            clip[3] = item.clip.max().y;
        }
        const float angle = glm::radians(item.rotationDegrees);
        const float cosA = std::cos(angle), sinA = std::sin(angle);
        const float shape = static_cast<float>(static_cast<int>(item.shape));
        float param = 0.f;
        if (item.shape == UiShape::RoundedRect) param = item.cornerRadius;
        // The ring is 12 percent of the shorter side but at least 2 pixels: 100 by 50 gives 6, and
        // 10 by 10 gives 2.
        if (item.shape == UiShape::Ring) param = std::max(2.f, 0.12f * std::min(item.rect.size.x, item.rect.size.y));

        if (item.kind == UiKind::Image) {
            // Starts as a plain coloured shape and stays one if there is no usable sprite texture.
            Quad q{item.rect.min, item.rect.max(), Vec2(0.f), Vec2(1.f), shape, param};
            if (item.sprite && item.sprite->texture && !item.sprite->texture->empty()) {
                const UiSprite& sp = *item.sprite;
                q.uvMin = sp.uv.min;
                q.uvMax = sp.uv.max();
                if (item.preserveAspect) {
                    // Uses the sprite's part of the texture in texels: the left half of a 512 by
                    // 256 sheet measures 256 by 256, aspect 1. The floor keeps a part of zero
                    // height from dividing by zero.
                    const float texAspect = (sp.uv.size.x * static_cast<float>(sp.texture->width())) /
                                            std::max(1e-6f, sp.uv.size.y * static_cast<float>(sp.texture->height()));
                    Vec2 size = item.rect.size;
                    // The side that is too long shrinks: aspect 1 in a 200 by 100 box gives 100 by
                    // 100, which the next steps centre.
                    if (size.x / size.y > texAspect)
                        size.x = size.y * texAspect;
                    else
                        size.y = size.x / texAspect;
                    q.min = item.rect.centre() - size * 0.5f;
                    q.max = item.rect.centre() + size * 0.5f;
                }
                q.mode += 10.f;
                useTexture(s.texture(sp.texture));
            }
            pushQuad(s.uiVertices, q, item, item.color, clip, cosA, sinA);
        } else if (item.kind == UiKind::Text && item.text && !item.text->empty() && s.font && s.font->loaded()) {
            const FontAtlas& font = *s.font;
            // Glyph measures are kept at the bake size of 56, so a font size of 28 halves them.
            const float scale = std::max(item.fontSize, 0.f) / FontAtlas::kBakePixels;
            if (scale <= 0.f) continue;
            const std::string_view text = *item.text;
            std::vector<std::string_view> lines;
            // A line break at the end yields one more, empty line, which still counts towards the
            // block's height.
            for (std::size_t start = 0;;) {
                const std::size_t end = text.find('\n', start);
                lines.push_back(
                    text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
                if (end == std::string_view::npos) break;
                start = end + 1;
            }
            const float lineHeight = font.lineHeight() * scale;
            // Centres the block on the rectangle whatever its height: two lines of 20 around y =
            // 100 start at 120.
            const float top = item.rect.centre().y + lineHeight * static_cast<float>(lines.size()) * 0.5f;
            for (std::size_t li = 0; li < lines.size(); ++li) {
                const std::string_view line = lines[li];
                const float width = font.lineWidth(line, item.fontSize);
                float pen = item.rect.centre().x - width * 0.5f;
                if (item.textAlign == UiTextAlign::Left) pen = item.rect.min.x;
                if (item.textAlign == UiTextAlign::Right) pen = item.rect.max().x - width;
                // With y up, the baseline lies one ascent below the top, and each further line one
                // line height lower.
                const float baseline = top - font.ascent() * scale - lineHeight * static_cast<float>(li);
                // nextCodePoint moves pos past the character it returns, so the loop has no step
                // of its own.
                for (std::size_t pos = 0; pos < line.size();) {
                    const char32_t cp = nextCodePoint(line, pos);
                    const Glyph& g = font.glyph(cp);
                    // A space has no box to draw and only moves the pen.
                    if (g.x1 > g.x0 && g.y1 > g.y0) {
                        // Glyph offsets run downwards and the screen upwards, so y1 gives the
                        // lower edge: y0 = -40 and y1 = 10 at scale 0.5 on baseline 100 span 95 to
                        // 120. The v coordinates are swapped to match.
                        Quad q{Vec2(pen + g.x0 * scale, baseline - g.y1 * scale),
                               Vec2(pen + g.x1 * scale, baseline - g.y0 * scale),
                               Vec2(g.u0, g.v1),
                               Vec2(g.u1, g.v0),
                               20.f,
                               0.f};
                        pushQuad(s.uiVertices, q, item, item.color, clip, cosA, sinA);
                    }
                    pen += g.advance * scale;
                }
            }
        }
    }
    // Closes the last run, which no texture change has ended.
    batches.push_back({current, batchStart, s.uiVertices.size() - batchStart});
    if (s.uiVertices.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual, while alpha uses the source at full weight, so overlapping items
    // build up coverage instead of lowering it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.uiProgram);
    glUniform2f(s.uScreen, static_cast<float>(s.width), static_cast<float>(s.height));
    glUniform1i(s.uSprite, 0);
    // The atlas has a unit of its own for the whole pass, so text causes no texture change and no
    // extra batch.
    glUniform1i(s.uFont, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.uiVertices.size() * sizeof(UiVertex)), s.uiVertices.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches) {
        if (b.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        ++stats_.interfaceDrawCalls;
        stats_.triangles += static_cast<std::int64_t>(b.count / 3);
    }
    glBindVertexArray(0);
}

// Blocks until GL has carried out all commands issued so far.
void GlRenderer::finish() const { glFinish(); }

// Reads the size set by the latest beginFrame from the current read buffer, so call it after
// drawing and before the buffers are swapped. GL returns the bottom row first, and the rows are
// handed on in that order.
Texture GlRenderer::readPixels() const {
    const Impl& s = *impl_;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The back buffer keeps whatever alpha blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return Texture("screenshot", s.width, s.height, std::move(rgba));
}

}  // namespace pel
