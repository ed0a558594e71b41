#pragma once
#include "platform/base/Color.h"

// The colours the interface's panels share, so a dialog, a card or a counter looks the same on
// every panel. A colour that only one panel uses stays in that panel's layout.
namespace pel::theme {

inline const Color kWhite = Color::rgba(1.f, 1.f, 1.f);
inline const Color kInk = Color::rgba(0.18f, 0.16f, 0.14f);    // text on a card
inline const Color kCard = Color::rgba(0.97f, 0.95f, 0.9f);    // a dialog's card
inline const Color kDim = Color::rgba(0.f, 0.f, 0.f, 0.6f);    // the play behind a dialog
inline const Color kShade = Color::rgba(0.f, 0.f, 0.f, 0.35f);  // plates behind counters and hints
inline const Color kCoin = Color::rgba(1.f, 0.78f, 0.16f);
inline const Color kGem = Color::rgba(0.35f, 0.85f, 1.f);

}  // namespace pel::theme
