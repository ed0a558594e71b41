#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/store/RecordJson.h"
#include "StoredSettings.h"

namespace pel::test {

// The whole game headless: memory store (unless a path is given), seeded random, frames driven by
// the test.
class GameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    GameOptions options() const {
        GameOptions o;
        o.seed = 11;
        o.developerMode = true;
        return o;
    }
    void makeSession(const GameOptions& o) { session_ = std::make_unique<GameSession>(o); }
    void makeSession() { makeSession(options()); }
    // Starts a session (a new one unless made already).
    void startGame() {
        if (!session_) makeSession();
        session_->start();
    }

    GameSession& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    MainControl& mc() { return session_->mainControl(); }
    LevelControl& lc() { return *session_->mainControl().levelControl; }
    GameJson& gameJson() { return session_->mainControl().zbPrefs->gameJson; }
    PrefsStore& prefs() { return session_->engine().prefs(); }

    void stepFrames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) session_->step(dt);
    }
    void stepSeconds(float seconds, float dt = kFrame) {
        const double end = engine().loop().time() + seconds;
        while (engine().loop().time() + 1e-6 < end) session_->step(dt);
    }
    // A placed piece is booked when its drop ends, about 1.3 s after it leaves the queue.
    void settlePlacements() { stepSeconds(1.5f); }
    bool runUntil(const std::function<bool()>& done, int maxFrames, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            session_->step(dt);
        }
        return done();
    }
    // A settings record of this build at `level`, stored as a relaunch would find it (before start).
    void storeSettings(int level) { storeSettingsRecord(prefs(), level); }
    // Log lines that are exactly `text`.
    int logCount(std::string_view text) const {
        int n = 0;
        for (const auto& line : session_->engine().log().lines())
            if (line.text == text) ++n;
        return n;
    }
    bool logHas(std::string_view text) const {
        for (const auto& line : session_->engine().log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::unique_ptr<GameSession> session_;
};

}  // namespace pel::test
