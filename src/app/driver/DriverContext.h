#pragma once
#include <functional>
#include <optional>

#include "app/GameSession.h"
#include "app/SessionRunner.h"
#include "render/FrameStats.h"

namespace pel::driver {

// What the driver's commands share: the session, its runner and the figures of the last frame drawn.
struct DriverContext {
    using FrameDrawer = std::function<DrawFigures(GameSession&)>;

    explicit DriverContext(GameSession& s) : session(s), runner(s) {}

    // Draws the frame the game is left at, when a drawer is set.
    void drawIfAsked() {
        if (frameDrawer) figures = frameDrawer(session);
    }

    GameSession& session;
    SessionRunner runner;
    FrameDrawer frameDrawer;
    std::optional<DrawFigures> figures;
    bool finished = false;  // after quit every line is refused
};

}  // namespace pel::driver
