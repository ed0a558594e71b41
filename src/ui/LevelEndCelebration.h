#pragma once
#include <cstdint>
#include <string>

namespace pel {

class Animator;
class Scene;
class SceneNode;

// The small party at a level end: confetti falling over the screen, and the line that tells the
// player what the level brought.
namespace celebration {

inline constexpr int kConfettiCount = 56;
inline constexpr float kLongestFallSeconds = 3.6f;  // the last flake is gone by then

// Drops kConfettiCount flakes from above the top of `layer` (a full-screen interface layer) to
// below its bottom, each turning and fading as it falls and destroyed when it lands. The flakes
// draw from their own generator seeded with `seed`, so the game's shared random sequence is the
// same with or without them.
void dropConfetti(Animator& animator, SceneNode& layer, std::uint64_t seed);

// "+1250 gold in 4:05": the gold earned and the play time, minutes and seconds (hours when long).
std::string statsLine(int goldEarned, float seconds, bool bigNumbers = false);

}  // namespace celebration
}  // namespace pel
