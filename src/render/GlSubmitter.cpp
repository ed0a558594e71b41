/*
 * Turns finished draw lists into GL calls. init builds the two programs and the vertex arrays;
 * each frame then runs beginFrame, which ages the caches, resets the figures and clears, followed
 * by the submit calls. Each submit sets the blend, depth and program state it needs, so neither
 * relies on what the other left behind. Textures and meshes come from the caches, while instances
 * and batched vertices are streamed from the list on every submit.
 */
#include "render/GlSubmitter.h"

#include <algorithm>
#include <initializer_list>

#include <glm/gtc/type_ptr.hpp>

#include "platform/scene/Mesh.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/InterfaceShader.h"
#include "render/SceneShader.h"

namespace pel {

namespace {

struct FloatAttribute {
    GLuint index;
    GLint size;
    std::size_t offset;
};

// Float attributes of `Vertex` records in the bound array buffer, one vertex each.
template <class Vertex>
void vertexAttributes(std::initializer_list<FloatAttribute> attributes) {
    for (const FloatAttribute& a : attributes) {
        glEnableVertexAttribArray(a.index);
        // With a buffer bound, GL takes the last argument as a byte offset into it, hence the cast
        // to a pointer.
        glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(a.offset));
    }
}

// A fresh vertex array over a fresh buffer of `Vertex` records, left bound.
template <class Vertex>
void vertexArray(GLuint& vao, GLuint& buffer, std::initializer_list<FloatAttribute> attributes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    // Bound before the attribute calls, which record their layout and the current array buffer in
    // it.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    vertexAttributes<Vertex>(attributes);
}

// Instance attributes 3..9 of SceneInstance records that start `base` bytes into the bound
// buffer, `stride` bytes apart: per instance, or per corner for plain cards.
void instanceAttributes(std::size_t base, GLsizei stride, bool withMask) {
    // A 4 by 4 matrix takes four locations, one per column: column 2 goes to location 5, 32 bytes
    // into the model.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(SceneInstance, model) + column * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(SceneInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(SceneInstance, uvScaleOffset)));
    if (withMask)
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(SceneInstance, maskScaleOffset)));
}

// Replaces the whole store of the bound buffer, so the data lands at offset 0 and earlier contents
// are gone. Draws already issued still see the old data, which lets one buffer be refilled between
// draws.
template <class T>
void upload(GLenum target, const T* data, std::size_t count) {
    glBufferData(target, static_cast<GLsizeiptr>(count * sizeof(T)), data, GL_STREAM_DRAW);
}

}  // namespace

// Needs the context still current, also for the cache members, whose destructors run after this
// body.
GlSubmitter::~GlSubmitter() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    for (GLuint b : {instanceBuffer_, cardBuffer_, cardIndexBuffer_, plainCardBuffer_, plainCardIndexBuffer_,
                     worldBuffer_, worldIndexBuffer_, interfaceBuffer_})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint a : {cardVao_, plainCardVao_, worldVao_, interfaceVao_})
        if (a) glDeleteVertexArrays(1, &a);
    if (sceneProgram_) glDeleteProgram(sceneProgram_);
    if (interfaceProgram_) glDeleteProgram(interfaceProgram_);
}

bool GlSubmitter::init(const FontAtlas& font, std::string* error) {
    sceneProgram_ = buildProgram({}, kSceneVertexShader, kSceneFragmentShader, error);
    // Skipped when the scene program failed, so `error` keeps the first reason. A scene program
    // that did build stays in its field for the destructor if this one fails.
    interfaceProgram_ =
        sceneProgram_ ? buildProgram(interfaceShaderDefines(), kInterfaceVertexShader, kInterfaceFragmentShader, error)
                      : 0;
    if (!sceneProgram_ || !interfaceProgram_) return false;
    textures_.init();
    initScene();
    initInterface(font);
    glBindVertexArray(0);
    return true;
}

void GlSubmitter::initScene() {
    // A uniform the linker dropped gives -1, which the glUniform calls ignore.
    uViewProjection_ = glGetUniformLocation(sceneProgram_, "uViewProjection");
    uLightDirection_ = glGetUniformLocation(sceneProgram_, "uLightDirection");
    uSceneTexture_ = glGetUniformLocation(sceneProgram_, "uTexture");
    uMask_ = glGetUniformLocation(sceneProgram_, "uMask");
    uCard_ = glGetUniformLocation(sceneProgram_, "uCard");
    glGenBuffers(1, &instanceBuffer_);

    // The card quad: 0..1 on x and z, facing up, its texture coordinates along x and z.
    const MeshVertex quad[4] = {{Vec3(0, 0, 0), Vec3(0, 1, 0), Vec2(0, 0)},
                                {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec2(1, 0)},
                                {Vec3(1, 0, 1), Vec3(0, 1, 0), Vec2(1, 1)},
                                {Vec3(0, 0, 1), Vec3(0, 1, 0), Vec2(0, 1)}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const std::uint32_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &cardVao_);
    glGenBuffers(1, &cardBuffer_);
    glGenBuffers(1, &cardIndexBuffer_);
    glBindVertexArray(cardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, cardBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    meshAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cardIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quadIndices, quadIndices, GL_STATIC_DRAW);
    // One step per instance, so the four corners of a card read the same record. Unlike the mesh
    // arrays, this one also turns on attribute 9, the mask window.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    // Cards without instancing: every corner carries its card's instance.
    vertexArray<CardVertex>(plainCardVao_, plainCardBuffer_,
                            {{0, 3, offsetof(CardVertex, position)},
                             {1, 3, offsetof(CardVertex, normal)},
                             {2, 2, offsetof(CardVertex, uv)}});
    // The divisor stays 0 here, so these advance with every vertex.
    for (GLuint a = 3; a <= 9; ++a) glEnableVertexAttribArray(a);
    // The base is where the instance sits inside a CardVertex and the stride is the whole vertex,
    // so each corner reads its own copy.
    instanceAttributes(offsetof(CardVertex, instance), sizeof(CardVertex), true);
    glGenBuffers(1, &plainCardIndexBuffer_);
    // Recorded in the vertex array still bound from above; submit then fills this buffer by
    // binding only that array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plainCardIndexBuffer_);

    // Only the color, at location 7, comes per vertex here. Locations 3 to 6, 8 and 9 stay off and
    // take the constants that submit sets.
    vertexArray<WorldVertex>(worldVao_, worldBuffer_,
                             {{0, 3, offsetof(WorldVertex, position)},
                              {1, 3, offsetof(WorldVertex, normal)},
                              {2, 2, offsetof(WorldVertex, uv)},
                              {7, 4, offsetof(WorldVertex, color)}});
    glGenBuffers(1, &worldIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, worldIndexBuffer_);
}

void GlSubmitter::initInterface(const FontAtlas& font) {
    uScreen_ = glGetUniformLocation(interfaceProgram_, "uScreen");
    uSprite_ = glGetUniformLocation(interfaceProgram_, "uSprite");
    uFont_ = glGetUniformLocation(interfaceProgram_, "uFont");

    // Without a loaded font a single white texel is uploaded, so the font sampler still has a
    // texture to read.
    const std::uint8_t white = 255;
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSide, FontAtlas::kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    // Text is drawn far below the bake size, so mipmaps keep small labels from sparkling.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Each offset names the first float of a run: localX with size 4 also reads the three floats
    // stored after it, so the field order of UiVertex matters.
    vertexArray<UiVertex>(interfaceVao_, interfaceBuffer_,
                          {{0, 2, offsetof(UiVertex, x)},
                           {1, 2, offsetof(UiVertex, u)},
                           {2, 4, offsetof(UiVertex, r)},
                           {3, 4, offsetof(UiVertex, localX)},
                           {4, 3, offsetof(UiVertex, outline)},
                           {5, 4, offsetof(UiVertex, clip)}});
}

void GlSubmitter::beginFrame(int width, int height, const Color& background) {
    ++frame_;
    // The caches drop entries before anything is drawn, so names fetched during the frame are not
    // deleted under it.
    textures_.nextFrame(frame_);
    meshes_.nextFrame(frame_);
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    stats_ = FrameStats{};
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
    // the picture or the old depths could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlSubmitter::submit(const SceneDrawList& list) {
    // The instances of the whole list are sent once; the mesh and card draws below point into this
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    upload(GL_ARRAY_BUFFER, list.instances.data(), list.instances.size());

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // flat cards are seen from both sides
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(sceneProgram_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    glUniform3f(uLightDirection_, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
    glUniform1i(uSceneTexture_, 0);
    glUniform1i(uMask_, 1);
    // Matches the starting value of `cards` below, which mirrors the uniform so that it is sent
    // only when it changes.
    glUniform1i(uCard_, 0);
    glActiveTexture(GL_TEXTURE0);

    bool cards = false;
    const auto cardMode = [&](bool on) {
        if (on != cards) glUniform1i(uCard_, on ? 1 : 0);
        cards = on;
    };
    for (const SceneDraw& d : list.draws) {
        cardMode(d.isCards());
        if (d.isCards()) {
            // The mask goes on unit 1. Unit 0 is made active again at once, because the color
            // texture is bound to whichever unit is active.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, textures_.get(d.mask));
            glActiveTexture(GL_TEXTURE0);
        }
        glBindTexture(GL_TEXTURE_2D, textures_.get(d.texture));
        switch (d.kind) {
        case SceneDrawKind::MeshBatch: {
            // Comes before the bindings below, because an upload in get binds the mesh's own
            // vertex buffer and ends with no vertex array bound.
            const GlMesh& m = meshes_.get(*d.mesh);
            // The slot is not checked here: it must be below the number of submeshes the mesh had
            // when it was uploaded.
            const auto [firstIndex, indexCount] = m.submeshes[static_cast<std::size_t>(d.slot)];
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            // GL 3.3 and GLES 3.0 have no base instance for draws, so the pointers move instead:
            // with `first` at 10, instance 0 of the call reads record 10.
            instanceAttributes(d.first * sizeof(SceneInstance), sizeof(SceneInstance), false);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(d.count));
            break;
        }
        case SceneDrawKind::WorldBatch:
            // Vertices already in the world: an identity model and a plain window, as constants.
            glBindVertexArray(worldVao_);
            // The shader reads these values because the arrays for the same locations are off in
            // this vertex array. They belong to the context, not to the vertex array, so they are
            // set at each such draw.
            glVertexAttrib4f(3, 1.f, 0.f, 0.f, 0.f);
            glVertexAttrib4f(4, 0.f, 1.f, 0.f, 0.f);
            glVertexAttrib4f(5, 0.f, 0.f, 1.f, 0.f);
            glVertexAttrib4f(6, 0.f, 0.f, 0.f, 1.f);
            glVertexAttrib4f(8, 1.f, 1.f, 0.f, 0.f);
            glVertexAttrib4f(9, 1.f, 1.f, 0.f, 0.f);
            // Binding the vertex array does not bring this binding back, and upload writes to
            // whatever array buffer is bound.
            glBindBuffer(GL_ARRAY_BUFFER, worldBuffer_);
            // Only this draw's slice is sent and it starts at offset 0, so its indices count from
            // its own first vertex: index 0 is worldVertices[firstVertex].
            upload(GL_ARRAY_BUFFER, list.worldVertices.data() + d.firstVertex, d.vertices);
            upload(GL_ELEMENT_ARRAY_BUFFER, list.worldIndices.data() + d.first, d.count);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT, nullptr);
            break;
        case SceneDrawKind::Cards:
            glBindVertexArray(cardVao_);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            instanceAttributes(d.first * sizeof(SceneInstance), sizeof(SceneInstance), true);
            glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.count));
            break;
        case SceneDrawKind::PlainCards:
            glBindVertexArray(plainCardVao_);
            glBindBuffer(GL_ARRAY_BUFFER, plainCardBuffer_);
            // Sliced like the world batch: the indices count from this draw's first corner, and
            // the upload replaces the slice of the draw before.
            upload(GL_ARRAY_BUFFER, list.cardVertices.data() + d.firstVertex, d.vertices);
            upload(GL_ELEMENT_ARRAY_BUFFER, list.cardIndices.data() + d.first, d.count);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT, nullptr);
            break;
        }
    }
    cardMode(false);
    // With no vertex array bound, a later index buffer binding cannot change the last one used.
    glBindVertexArray(0);
    countScene(stats_, list);
}

void GlSubmitter::submit(const InterfaceDrawList& list) {
    // Leaves before any GL state is touched, and adds nothing to the figures.
    if (list.vertices.empty()) return;
    // Without a depth test the draws cover the scene and each other purely in list order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Color blends as in the scene, but alpha adds up as coverage: a source alpha of 0.5 over 1
    // stays 0.5 + 1 * 0.5 = 1, where the scene's function would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(interfaceProgram_);
    glUniform2f(uScreen_, list.screen.x, list.screen.y);
    glUniform1i(uSprite_, 0);
    glUniform1i(uFont_, 1);
    // The font stays on unit 1 for the whole list; unit 0 is left active for the sprites, which
    // change from draw to draw.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(interfaceVao_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceBuffer_);
    upload(GL_ARRAY_BUFFER, list.vertices.data(), list.vertices.size());
    for (const UiDraw& d : list.draws) {
        glBindTexture(GL_TEXTURE_2D, textures_.get(d.texture));
        // There are no indices here: `first` and `count` are in vertices of the one buffer
        // uploaded above.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
    }
    glBindVertexArray(0);
    countInterface(stats_, list);
}

void GlSubmitter::finish() const { glFinish(); }

Texture GlSubmitter::readPixels() const {
    // The size is that of the last beginFrame, 1 by 1 before the first. An 800 by 600 frame takes
    // 1,920,000 bytes, worked out in std::size_t.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The back buffer keeps whatever alpha blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return Texture("screenshot", width_, height_, std::move(rgba));
}

}  // namespace pel
