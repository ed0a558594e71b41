// Uploads are found by revision, never by address: an object freed and another made in its place
// is sent again, the same one is sent once, and what is not drawn for a while is let go.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/resource/Texture.h"
#include "platform/scene/Mesh.h"
#include "render/NullSubmitter.h"

using namespace pel;

namespace {

InterfaceDrawList spriteOf(const Texture& texture) {
    InterfaceDrawList list;
    list.vertices.resize(6);
    list.draws.push_back(UiDraw{&texture, 0, 6});
    return list;
}

SceneDrawList meshOf(const Mesh& mesh) {
    SceneDrawList list;
    list.instances.resize(1);
    SceneDraw d;
    d.mesh = &mesh;
    d.count = 1;
    list.draws.push_back(d);
    return list;
}

Mesh triangle() {
    Mesh m;
    m.vertices.resize(3);
    m.submeshes.push_back({0, 1, 2});
    return m;
}

}  // namespace

TEST(GpuCache, ATextureOrMeshMadeWhereAFreedOneLayIsUploadedAgain) {
    NullSubmitter null;
    std::optional<Texture> texture;
    std::optional<Mesh> mesh;
    texture.emplace("first", 2, 2, std::vector<std::uint8_t>(16, 10));
    mesh.emplace(triangle());
    const Texture* address = &*texture;
    null.beginFrame();
    null.submit(spriteOf(*texture));
    null.submit(meshOf(*mesh));

    // Same address, same size, likely even the same texel buffer: only the revision differs.
    texture.reset();
    texture.emplace("second", 2, 2, std::vector<std::uint8_t>(16, 200));
    mesh.reset();
    mesh.emplace(triangle());
    ASSERT_EQ(&*texture, address);
    null.beginFrame();
    null.submit(spriteOf(*texture));
    null.submit(meshOf(*mesh));
    ASSERT_EQ(null.textureUploads().size(), 2u);
    EXPECT_EQ(null.textureUploads()[1], texture->revision());
    ASSERT_EQ(null.meshUploads().size(), 2u);
    EXPECT_EQ(null.meshUploads()[1], mesh->revision.value());
}

TEST(GpuCache, OneUploadWhileTheTexelsStayAndAnotherOnceTheyChangeOrReturnAfterEviction) {
    NullSubmitter null;
    Texture texture("t", 2, 2, std::vector<std::uint8_t>(16, 10));
    for (int f = 0; f < 10; ++f) {
        null.beginFrame();
        null.submit(spriteOf(texture));
    }
    EXPECT_EQ(null.textureUploads().size(), 1u);

    // A move hands the texels and their upload on; a copy is a texture of its own.
    Texture moved = std::move(texture);
    const Texture copy = moved;
    null.beginFrame();
    null.submit(spriteOf(moved));
    EXPECT_EQ(null.textureUploads().size(), 1u);
    null.submit(spriteOf(copy));
    EXPECT_EQ(null.textureUploads().size(), 2u);
    EXPECT_NE(texture.revision(), moved.revision()) << "the emptied source names other content";

    moved.release();  // empty now: drawn plain white, nothing sent
    null.submit(spriteOf(moved));
    EXPECT_EQ(null.textureUploads().size(), 2u);

    // Not drawn for more than 600 frames: let go, and sent again when it comes back.
    const std::size_t held = null.texturesHeld();
    for (int f = 0; f < 800; ++f) null.beginFrame();
    EXPECT_LT(null.texturesHeld(), held);
    null.beginFrame();
    null.submit(spriteOf(copy));
    EXPECT_EQ(null.textureUploads().size(), 3u);
}
