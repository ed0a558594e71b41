#include "app/SessionRunner.h"

#include <cmath>
#include <limits>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "platform/input/Input.h"
#include "platform/engine/Engine.h"

namespace pel {

std::pair<std::int64_t, double> splitFrames(double seconds, double dt) {
    if (!(seconds > 0.0) || !(dt > 0.0)) return {0, 0.0};
    // Quotients a hair off a whole number (1.0 / (1/60.0)) count as that whole number, so a step
    // of exactly n frames never grows a sliver of a frame.
    constexpr double kRoundingFraction = 1e-6;
    const double quotient = seconds / dt;
    constexpr double kTwoToThe63 = 9223372036854775808.0;
    if (!(quotient < kTwoToThe63)) return {std::numeric_limits<std::int64_t>::max(), 0.0};
    auto whole = static_cast<std::int64_t>(std::floor(quotient));
    double rest = quotient - static_cast<double>(whole);
    if (rest > 1.0 - kRoundingFraction) {
        ++whole;
        rest = 0.0;
    } else if (rest < kRoundingFraction) {
        rest = 0.0;
    }
    return {whole, rest * dt};
}

SessionRunner::SessionRunner(GameSession& session, bool botWaitsForStartup)
    : session_(session), botWaitsForStartup_(botWaitsForStartup) {}

SessionRunner::~SessionRunner() = default;

void SessionRunner::frame(float dtSeconds) {
    session_.step(dtSeconds);
    Input& input = session_.engine().input();
    if (releasePointerAfterFrame_) {
        releasePointerAfterFrame_ = false;
        input.setPointer(input.pointerPosition(), false);
    }
    if (bot_ && (!botWaitsForStartup_ || session_.startupFinished())) bot_->afterFrame();
    for (Key key : releaseAfterFrame_) input.releaseKey(key);
    releaseAfterFrame_.clear();
}

void SessionRunner::setBot(bool on) {
    if (!on)
        bot_.reset();
    else if (!bot_)
        bot_ = std::make_unique<Autoplay>(session_);
}

void SessionRunner::pressKeyForOneFrame(Key key) {
    Input& input = session_.engine().input();
    // A key held on purpose stays held: a press must not end it behind the caller's back.
    const bool heldOnPurpose = input.getKey(key) && !releaseAfterFrame_.contains(key);
    if (heldOnPurpose) return;
    input.pressKey(key);
    releaseAfterFrame_.insert(key);
}

void SessionRunner::tapPointerForOneFrame(Vec2 at) {
    session_.engine().input().setPointer(at, true);
    releasePointerAfterFrame_ = true;
}

}  // namespace pel
