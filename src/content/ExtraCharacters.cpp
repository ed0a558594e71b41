#include "content/ExtraCharacters.h"

namespace pel {

// Sizes follow the catalogue's capacities: 2 pieces 1.0, 3 pieces 1.1, 4 pieces 1.2, 5 pieces 1.3.
const std::array<ExtraCharacter, kExtraCharacterCount> kExtraCharacters = {{
    {"Courier", {230, 90, 70}, ExtraGear::Cap, {250, 245, 235}, 1.f},
    {"Builder", {240, 150, 50}, ExtraGear::HardHat, {250, 215, 40}, 1.f},
    {"Sprinter", {230, 200, 60}, ExtraGear::Headband, {220, 40, 50}, 1.f},
    {"Racer", {140, 200, 70}, ExtraGear::RacingHelmet, {245, 245, 250}, 1.1f},
    {"Mechanic", {60, 170, 110}, ExtraGear::Wrench, {175, 180, 190}, 1.1f},
    {"Hiker", {50, 180, 190}, ExtraGear::Backpack, {150, 95, 55}, 1.1f},
    {"Carpenter", {60, 120, 220}, ExtraGear::Hammer, {120, 80, 50}, 1.2f},
    {"Gentleman", {110, 90, 210}, ExtraGear::TopHat, {35, 30, 40}, 1.2f},
    {"Chef", {170, 80, 200}, ExtraGear::ChefHat, {252, 252, 252}, 1.2f},
    {"Sweeper", {220, 80, 160}, ExtraGear::Broom, {215, 175, 90}, 1.2f},
    {"Porter", {150, 110, 80}, ExtraGear::Beanie, {70, 160, 230}, 1.3f},
    {"Miner", {90, 90, 100}, ExtraGear::MinerHelmet, {245, 200, 40}, 1.3f},
}};

}  // namespace pel
