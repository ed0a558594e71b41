/*
 * Makes the two parts of a level-end party: a shower of confetti nodes and a text line with the
 * gold and the time. dropConfetti returns at once, having only created the flakes and queued their
 * animations; the animator then carries them down, and the end of each fall destroys its node.
 * statsLine is formatting alone and shares no state with it.
 */
#include "ui/LevelEndCelebration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/ZbFunc.h"
#include "platform/anim/Animator.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiElement.h"

namespace pel::celebration {

namespace {

const std::array<Color, 6> kFlakeColors{
    Color::rgba(1.f, 0.78f, 0.16f), Color::rgba(0.96f, 0.33f, 0.42f), Color::rgba(0.35f, 0.85f, 1.f),
    Color::rgba(0.45f, 0.86f, 0.38f), Color::rgba(0.73f, 0.45f, 1.f),  Color::rgba(1.f, 1.f, 1.f),
};

constexpr float kHalfWidth = 540.f;  // of the 1080-unit reference width
constexpr float kStartAbove = 60.f;  // units above the layer's top edge
constexpr float kFallDepth = 2700.f;  // past the bottom of the tallest (9:21) screen

}  // namespace

void dropConfetti(Animator& animator, SceneNode& layer, std::uint64_t seed) {
    Random random(seed);
    for (int i = 0; i < kConfettiCount; ++i) {
        // Colours go round in turn instead of being drawn: 56 flakes over six colours give the
        // first two ten flakes and the others nine.
        const Color color = kFlakeColors[static_cast<std::size_t>(i) % kFlakeColors.size()];
        UiElement& flake = ui::addImage(layer, "Confetti", color, false);
        const float x = random.range(-kHalfWidth, kHalfWidth);
        const bool round = random.chance(30.f);
        const Vec2 size = round ? Vec2(random.range(22.f, 30.f)) : Vec2(random.range(16.f, 24.f), random.range(34.f, 48.f));
        flake.place(Vec2(0.5f, 1.f), Vec2(x, kStartAbove + random.range(0.f, 240.f)), size);
        flake.shape = round ? UiShape::Ellipse : UiShape::Rect;
        SceneNode& n = flake.node();
        n.setLocalEulerAngles(Vec3(0.f, 0.f, random.range(0.f, 180.f)));
        const float delay = random.range(0.f, 0.7f);
        // The longest delay, 0.7 s, and the longest fall, 3.6 - 0.8 = 2.8 s, add up to 3.5 s,
        // which keeps within kLongestFallSeconds. Lengthening the delay means shortening the fall.
        const float fall = random.range(2.3f, kLongestFallSeconds - 0.8f);
        const Vec2 landing(x + random.range(-220.f, 220.f), -kFallDepth);
        const float turns = random.range(-540.f, 540.f);
        Color faded = color;
        faded.a = 0.f;
        animator.rotateLocalTo(n, Vec3(0.f, 0.f, n.localEulerAngles().z + turns), fall, RotateMode::FullTurn)
            .setDelay(delay);
        // The fade fills the last 0.6 s of the fall: with a delay of 0.5 and a fall of 2.5 it runs
        // from 2.4 to 3.0, ending at the landing.
        animator.colorTo(flake, faded, 0.6f).setDelay(delay + fall - 0.6f);
        animator.anchoredPositionTo(flake, landing, fall).setDelay(delay).onComplete([&n] { n.destroy(); });
    }
}

std::string statsLine(int goldEarned, float seconds, bool bigNumbers) {
    // NaN and infinity become 0, since converting them to int is undefined. Negative times also
    // become 0, and the upper limit of 359999 s shows as 99:59:59.
    const int total = std::isfinite(seconds) ? static_cast<int>(std::clamp(seconds, 0.f, 359999.f)) : 0;
    const int h = total / 3600, m = total / 60 % 60, s = total % 60;
    // Appended piece by piece: g++ 12 warns falsely about "literal" + temporary string.
    std::string line = "+";
    line += ZbFunc::moneyText(std::max(goldEarned, 0), bigNumbers);
    line += " gold in ";
    const auto two = [&line](int v) {
        if (v < 10) line += '0';
        line += std::to_string(v);
    };
    // Minutes are padded only behind an hour: 245 s reads 4:05, while 3725 s reads 1:02:05.
    if (h > 0) {
        line += std::to_string(h);
        line += ':';
        two(m);
    } else {
        line += std::to_string(m);
    }
    line += ':';
    two(s);
    return line;
}

}  // namespace pel::celebration
