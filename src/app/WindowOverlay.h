#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiCanvas.h"

namespace pel {

class Input;

// What the window draws over the game's own interface: the floating thumb stick under the finger
// and a banner that tells the player, once, what the store could not do. Built as interface draw
// items so the renderer draws them like any other, while the game knows nothing of them.
class WindowOverlay {
public:
    static constexpr float kBannerSeconds = 6.f;
    static constexpr float kBannerFontPixels = 20.f;
    static constexpr int kBannerMaxLines = 4;
    static const Color kStickColor;
    static const Color kBadgeColor;
    static constexpr float kBadgeFontPixels = 28.f;
    static constexpr Vec2 kBadgeSize{84.f, 44.f};
    static constexpr float kBadgeAbove = 90.f;  // from the finger to the badge's centre

    // Text width in pixels at a font size; none measures by a rough average glyph width.
    using Measure = std::function<float(std::string_view text, float fontPixels)>;
    explicit WindowOverlay(Measure measure = {});

    // The banner shows these lines (wrapped to the screen) for kBannerSeconds from now.
    void showBanner(const std::vector<std::string>& lines, float screenWidth);
    bool bannerShown() const { return bannerLeft_ > 0.f; }
    void advance(float dtSeconds);

    // The stick while a finger or the pointer holds it. A finger at rest speeds the crew up, so it
    // shows a small badge above it with the factor (`speedUp`, "×4"; none at 1 or less); once it
    // leaves the dead zone the ring shows at the stick's centre with its radius and a filled knob
    // where it points. The window never injects a stick override, so a held stick is always the
    // one under the finger. The badge's text lives in this overlay until the next call.
    void appendStick(const Input& input, float speedUp, std::vector<UiDrawItem>& out);
    static std::string speedText(float speedUp);  // "×4", "×2.5": to the nearest half
    // The banner along the top of a screen of `screen` pixels.
    void appendBanner(Vec2 screen, std::vector<UiDrawItem>& out) const;

    // Breaks `text` at spaces into lines no wider than `width`; a word longer than a line is cut.
    static std::vector<std::string> wrap(std::string_view text, float width, float fontPixels, const Measure& measure);

private:
    Measure measure_;
    std::vector<std::string> bannerLines_;  // the draw items point into these
    std::string badgeText_;
    float bannerLeft_ = 0.f;
};

}  // namespace pel
