// The renderer built with the GLSL ES header, drawing the game in an OpenGL ES 3.0 context (what
// phones and WebGL 2 give): the shaders must build and the frame must show the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "platform/engine/Engine.h"
#include "platform/resource/Texture.h"
#include "platform/scene/Camera.h"
#include "render/FontAtlas.h"
#include "render/GlRenderer.h"

namespace {

// The window, the session's screen and the drawn frame share this size, so pixel positions
// computed from it fit all three.
constexpr int kWidth = 540, kHeight = 960;

// Owns a hidden window and its OpenGL ES context. A failure is kept in why and leaves context
// null, which the tests turn into a skip. Declare it before the renderer: locals are destroyed in
// reverse order, so the renderer then goes while its context still exists.
struct EsContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string why;

    EsContext() {
        // The driver has to be chosen before video starts. A value already in the environment
        // wins; otherwise offscreen lets the test run without a display.
        if (!std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        // SDL applies these attributes when the window and context are created, so setting them
        // later would have no effect on this context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("Pelmora GLES", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Creating the context also makes it current. If the window failed, context stays null, so
        // the next check covers both failures.
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) why = SDL_GetError();
    }
    ~EsContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST(GlesRenderer, DrawsThePlayedGameInAnEs3Context) {
    EsContext es;
    if (!es.context) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << es.why;
    using GetString = const unsigned char* (*)(unsigned);
    // The function is looked up at run time through SDL, so the test needs no GL header or direct
    // link for it.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    ASSERT_NE(getString, nullptr);
    const std::string version = reinterpret_cast<const char*>(getString(0x1F02));  // GL_VERSION
    // rfind from position 0 is a prefix test, so a driver that answers a 3.0 request with a later
    // 3.x context passes too.
    ASSERT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    pel::FontAtlas font;
    for (const auto& candidate : pel::defaultFontCandidates({}))
        if (font.load(candidate)) break;
    pel::GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.init(font, &error)) << error;

    pel::GameOptions options;
    options.seed = 3;
    pel::GameSession session(options);
    const pel::Vec2 screen(kWidth, kHeight);
    session.setScreenSize(screen);
    session.start();
    session.setScreenSize(screen);
    pel::Autoplay bot(session);
    // 9000 steps of 1/60 second play 150 seconds of game time, with the bot acting after each step
    // on the state it left.
    for (int f = 0; f < 60 * 150; ++f) {
        session.step(1.f / 60.f);
        bot.afterFrame();
    }
    const pel::Camera& camera = *session.mainControl().zBCamera->cam;
    // The interface is drawn after the scene so that it lies on top, and the pixels are read once
    // both are in the frame.
    renderer.beginFrame(kWidth, kHeight, camera.backgroundColor);
    renderer.drawScene(session.engine().scene().root(), camera);
    renderer.drawInterface(session.canvas().drawList());
    const pel::Texture shot = renderer.readPixels();
    EXPECT_GT(renderer.stats().cards, 0) << "placed pieces lie flat";
    EXPECT_GT(renderer.stats().interfaceDrawCalls, 0);

    // The corner shows the picture's background colour; the middle of the screen shows more
    // than one colour (the board, its pieces, the table).
    const auto to8 = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    // This point lies two pixels in from the left edge at half height. A difference of up to 3 of
    // 255 levels is allowed for rounding.
    const pel::Color corner = shot.getPixel(2, kHeight / 2);
    EXPECT_NEAR(to8(corner.r), to8(camera.backgroundColor.r), 3);
    EXPECT_NEAR(to8(corner.g), to8(camera.backgroundColor.g), 3);
    EXPECT_NEAR(to8(corner.b), to8(camera.backgroundColor.b), 3);
    int differing = 0;
    const pel::Color centre = shot.getPixel(kWidth / 2, kHeight / 2);
    // The grid has 20 rows of 17 samples over the middle of the screen, and over 20 of those 340
    // must differ from the centre by more than 30 levels in red and green together.
    for (int y = kHeight / 3; y < 2 * kHeight / 3; y += 16)
        for (int x = kWidth / 4; x < 3 * kWidth / 4; x += 16) {
            const pel::Color c = shot.getPixel(x, y);
            differing += std::abs(to8(c.r) - to8(centre.r)) + std::abs(to8(c.g) - to8(centre.g)) > 30;
        }
    EXPECT_GT(differing, 20);

    // Without instanced calls (plain batches, cards with their instance on every corner) the
    // frame is the same picture.
    renderer.setInstancing(false);
    // The session is not stepped between the two frames, so whatever differs comes from the way of
    // drawing, not from the game.
    renderer.beginFrame(kWidth, kHeight, camera.backgroundColor);
    renderer.drawScene(session.engine().scene().root(), camera);
    renderer.drawInterface(session.canvas().drawList());
    const pel::Texture plain = renderer.readPixels();
    EXPECT_GT(renderer.stats().cards, 0);
    int unlike = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            const pel::Color a = shot.getPixel(x, y), b = plain.getPixel(x, y);
            unlike +=
                std::abs(to8(a.r) - to8(b.r)) + std::abs(to8(a.g) - to8(b.g)) + std::abs(to8(a.b) - to8(b.b)) > 12;
        }
    // Every fourth pixel in both directions makes 32400 samples, and integer division by 2000
    // allows 16 of them to differ.
    EXPECT_LE(unlike, kWidth * kHeight / 16 / 2000) << "more than a twentieth of a percent of the frame differs";
}

// The screen filled by one sprite.
std::vector<pel::UiDrawItem> fullScreenSprite(const pel::UiSprite& sprite) {
    pel::UiDrawItem item;
    item.kind = pel::UiKind::Image;
    item.rect = pel::UiRect{pel::Vec2(0.f), pel::Vec2(kWidth, kHeight)};
    item.color = pel::Color::rgba(1, 1, 1);
    // Only the address is stored, so the sprite must outlive the draw that uses the returned list.
    item.sprite = &sprite;
    return {item};
}

TEST(GlesRenderer, ATextureMadeWhereAFreedOneLayShowsItsOwnTexels) {
    EsContext es;
    if (!es.context) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << es.why;
    pel::FontAtlas font;
    pel::GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.init(font, &error)) << error;
    const auto solid = [](std::uint8_t r, std::uint8_t g) {
        // Sixteen bytes are 2 x 2 texels of four channels. Filling with 255 first leaves alpha
        // opaque, as the loop sets only the colours.
        std::vector<std::uint8_t> rgba(16, 255);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = 0;
        }
        return pel::Texture("solid", 2, 2, std::move(rgba));
    };
    // Draws one complete frame and returns its centre pixel. A temporary sprite is fine as the
    // argument because it lives until the call has finished.
    const auto middle = [&](const pel::UiSprite& sprite) {
        renderer.beginFrame(kWidth, kHeight, pel::Color::rgba(0, 0, 0));
        renderer.drawInterface(fullScreenSprite(sprite));
        return renderer.readPixels().getPixel(kWidth / 2, kHeight / 2);
    };
    std::optional<pel::Texture> texture(solid(255, 0));
    const pel::Texture* address = &*texture;
    // This draw makes the renderer take in the red texels, which must not turn up again in the
    // later frame.
    EXPECT_GT(middle(pel::UiSprite::whole(&*texture)).r, 0.9f);
    // Same place, same size, likely the same texel buffer too: only its revision tells them apart.
    texture.reset();
    texture.emplace(solid(0, 255));
    // An optional holds its value in its own storage, so the new texture gets the old address.
    // Without that, the reuse would not be tested.
    ASSERT_EQ(&*texture, address);
    const pel::Color shown = middle(pel::UiSprite::whole(&*texture));
    EXPECT_LT(shown.r, 0.1f) << "the freed texture's upload was shown";
    EXPECT_GT(shown.g, 0.9f);
}

}  // namespace
