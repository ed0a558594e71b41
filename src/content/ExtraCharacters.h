#pragma once
#include <array>
#include <cstdint>

namespace pel {

// What an extra worker wears on its head or carries. Hats sit on the head and rise with it when
// the figure cheers; tools hang from the right hand and swing with the arm; packs ride on the back.
enum class ExtraGear : int { Cap, HardHat, Headband, RacingHelmet, Wrench, Backpack, Hammer, TopHat, ChefHat, Broom,
                             Beanie, MinerHelmet };

// The look of one kind of extra worker (the index of its offer): the body colour its portrait and
// its model share, its gear and its colour, and its height against a standard worker. Figures
// that carry more stand taller, so the dearer offers read as the stronger hands.
struct ExtraCharacter {
    const char* name;
    std::uint8_t body[3];
    ExtraGear gear;
    std::uint8_t gearColour[3];
    float size;
};

constexpr int kExtraCharacterCount = 12;  // one per entry of the extra-worker catalogue

extern const std::array<ExtraCharacter, kExtraCharacterCount> kExtraCharacters;

}  // namespace pel
