/*
 * Builds draw items for what lies over the game's interface: a banner that times out, and either a
 * stick or a speed badge under a held finger. showBanner() wraps and stores the text, advance()
 * runs its time down, and the append methods add items to the caller's list. Text items point at
 * strings stored in this object, so they must be drawn before the object goes away or those
 * strings change. Y grows upwards, and backgrounds have depth 1 with their text at 2.
 */
#include "app/WindowOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/Input.h"

namespace pel {

namespace {

constexpr float kBannerMargin = 10.f;
constexpr float kBannerPadding = 10.f;
constexpr float kLineSpacing = 1.3f;
constexpr float kKnobShare = 0.4f;  // of the stick's radius
const Color kBannerColor = Color::rgba(0.12f, 0.12f, 0.14f, 0.85f);
const Color kBannerTextColor = Color::rgba(1.f, 0.86f, 0.45f, 1.f);

// An estimate for when no measure is given: 10 bytes at 20 pixels count as 110 pixels. It counts
// bytes, so characters of several bytes come out wider.
float roughWidth(std::string_view text, float fontPixels) {
    return static_cast<float>(text.size()) * fontPixels * 0.55f;
}

UiDrawItem image(UiRect rect, Color color, UiShape shape, int depth) {
    UiDrawItem item;
    item.kind = UiKind::Image;
    item.rect = rect;
    item.pivot = rect.centre();
    item.color = color;
    item.shape = shape;
    item.depth = depth;
    return item;
}

}  // namespace

const Color WindowOverlay::kStickColor = Color::rgba(1.f, 1.f, 1.f, 0.45f);
const Color WindowOverlay::kBadgeColor = Color::rgba(0.12f, 0.12f, 0.14f, 0.75f);

WindowOverlay::WindowOverlay(Measure measure) : measure_(std::move(measure)) {
    if (!measure_) measure_ = roughWidth;
}

void WindowOverlay::showBanner(const std::vector<std::string>& lines, float screenWidth) {
    bannerLines_.clear();
    // A screen 400 wide leaves 360 for the text. The lower bound of one font size keeps the width
    // positive on a very narrow screen.
    const float width = std::max(screenWidth - 2.f * (kBannerMargin + kBannerPadding), kBannerFontPixels);
    for (const std::string& line : lines)
        for (std::string& part : wrap(line, width, kBannerFontPixels, measure_))
            bannerLines_.push_back(std::move(part));
    // The last line kept is marked, to show that more text followed.
    if (bannerLines_.size() > static_cast<std::size_t>(kBannerMaxLines)) {
        bannerLines_.resize(static_cast<std::size_t>(kBannerMaxLines));
        bannerLines_.back() += " ...";
    }
    // With no lines there is nothing to time, so showing an empty list takes the banner away.
    bannerLeft_ = bannerLines_.empty() ? 0.f : kBannerSeconds;
}

void WindowOverlay::advance(float dtSeconds) {
    // A negative, infinite or NaN step leaves the time as it is instead of spoiling it for good.
    if (std::isfinite(dtSeconds) && dtSeconds > 0.f) bannerLeft_ = std::max(0.f, bannerLeft_ - dtSeconds);
}

void WindowOverlay::appendStick(const Input& input, float speedUp, std::vector<UiDrawItem>& out) {
    const float r = input.stickRadius();
    // Written as !(r > 0) so that a NaN radius is turned away too.
    if (!input.stickHeld() || !(r > 0.f)) return;
    const Vec2 centre = input.stickCentre();
    const Vec2 direction = input.stickDirection();
    // A finger held without steering shows no stick; it gets the badge, and that just when the
    // game runs noticeably faster than normal.
    if (direction.x == 0.f && direction.y == 0.f) {
        if (!(speedUp > 1.f + 1e-3f)) return;
        // Kept in a member because the item below stores its address; a local string would be gone
        // before the drawing.
        badgeText_ = speedText(speedUp);
        const UiRect box{centre + Vec2(0.f, kBadgeAbove) - kBadgeSize * 0.5f, kBadgeSize};
        UiDrawItem back = image(box, kBadgeColor, UiShape::RoundedRect, 1);
        back.cornerRadius = kBadgeSize.y * 0.5f;
        out.push_back(back);
        UiDrawItem text;
        text.kind = UiKind::Text;
        text.rect = box;
        text.pivot = box.centre();
        text.color = Color::rgba(1.f, 1.f, 1.f, 1.f);
        text.text = &badgeText_;
        text.fontSize = kBadgeFontPixels;
        text.textAlign = UiTextAlign::Centre;
        text.depth = 2;
        out.push_back(text);
        return;
    }
    // A direction of length 1 puts the knob's centre on the ring. With a radius of 50 the knob's
    // own radius is 20.
    const Vec2 knob = centre + direction * r;
    const float k = r * kKnobShare;
    out.push_back(image(UiRect{centre - Vec2(r), Vec2(2.f * r)}, kStickColor, UiShape::Ring, 1));
    out.push_back(image(UiRect{knob - Vec2(k), Vec2(2.f * k)}, kStickColor, UiShape::Ellipse, 1));
}

// Rounds to the nearest half and drops a zero fraction: 1.74 doubles to 3.48, rounds to 3 and
// gives 15 tenths, "×1.5"; 2.0 gives 20 tenths, "×2".
std::string WindowOverlay::speedText(float speedUp) {
    // To the half: the factor eases off by a hair between two physics steps of a resting finger.
    const int tenths = 5 * static_cast<int>(std::lround(speedUp * 2.f));
    std::string text = "\xC3\x97";  // the multiplication sign
    text += std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += std::to_string(tenths % 10);
    }
    return text;
}

void WindowOverlay::appendBanner(Vec2 screen, std::vector<UiDrawItem>& out) const {
    if (!bannerShown()) return;
    const float line = kBannerFontPixels * kLineSpacing;
    const float height = line * static_cast<float>(bannerLines_.size()) + 2.f * kBannerPadding;
    const UiRect box{Vec2(kBannerMargin, screen.y - kBannerMargin - height),
                     Vec2(screen.x - 2.f * kBannerMargin, height)};
    UiDrawItem back = image(box, kBannerColor, UiShape::RoundedRect, 1);
    back.cornerRadius = 8.f;
    out.push_back(back);
    for (std::size_t i = 0; i < bannerLines_.size(); ++i) {
        UiDrawItem text;
        text.kind = UiKind::Text;
        text.rect =
            UiRect{Vec2(box.min.x + kBannerPadding, box.max().y - kBannerPadding - line * static_cast<float>(i + 1)),
                   Vec2(box.size.x - 2.f * kBannerPadding, line)};
        text.pivot = text.rect.centre();
        text.color = kBannerTextColor;
        // Points into bannerLines_, so the next showBanner() makes these items invalid.
        text.text = &bannerLines_[i];
        text.fontSize = kBannerFontPixels;
        text.textAlign = UiTextAlign::Left;
        text.depth = 2;
        out.push_back(text);
    }
}

// Fills each line with as many words as fit. With a width of five equal characters, "go to
// abcdefgh" becomes "go to", "abcde" and "fgh". Runs of spaces count as one, and empty text gives
// no lines.
std::vector<std::string> WindowOverlay::wrap(std::string_view text, float width, float fontPixels,
                                             const Measure& measure) {
    const Measure& m = measure ? measure : Measure(roughWidth);
    std::vector<std::string> lines;
    std::string current;
    const auto fits = [&](std::string_view s) { return m(s, fontPixels) <= width; };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t space = text.find(' ', pos);
        std::string_view word =
            text.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
        pos = space == std::string_view::npos ? text.size() : space + 1;
        if (word.empty()) continue;
        const std::string joined = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (fits(joined)) {
            current = joined;
            continue;
        }
        if (!current.empty()) lines.push_back(std::move(current));
        // Needed after the move, which leaves the string valid but with unspecified content.
        current.clear();
        // A word wider than the line (a long path) is cut wherever the line is full.
        while (!word.empty() && !fits(word)) {
            // Starts at one byte even if that does not fit, so each round shortens the word and
            // the loop ends at any width.
            std::size_t n = 1;
            while (n < word.size() && fits(word.substr(0, n + 1))) ++n;
            // Never inside a character of several bytes: back to its start, or past it when the
            // line holds not even one.
            const auto inside = [&](std::size_t i) {
                return i < word.size() && (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80;
            };
            while (n > 1 && inside(n)) --n;
            while (inside(n)) ++n;
            lines.emplace_back(word.substr(0, n));
            word.remove_prefix(n);
        }
        // The rest of a cut word starts the next line, and later words can still join it.
        current = std::string(word);
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

}  // namespace pel
