/*
 * Turns injected input events into per-frame state that the getters read. Keys, pointer and
 * touches each combine lasting state with flags that endFrame() clears, while touch phases are
 * derived by comparing new positions with the list endFrame() saved. The floating stick stores
 * only its source and centre; its direction is computed on demand from the current pointer or
 * touch position. A stick has one source at a time, so whichever of setPointer and setTouches runs
 * first claims it.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace pel {

namespace {

// A zero vector passes through without a division. With maxLength 1, (3, 4) has length 5 and
// becomes (0.6, 0.8).
Vec2 clampLength(Vec2 v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

}  // namespace

bool Input::getKey(Key key) const { return validKey(key) && held_.test(static_cast<std::size_t>(key)); }
bool Input::getKeyDown(Key key) const { return validKey(key) && down_.test(static_cast<std::size_t>(key)); }
bool Input::getKeyUp(Key key) const { return validKey(key) && up_.test(static_cast<std::size_t>(key)); }

// The reference points into touches_, which setTouches() and endFrame() replace, so it must not be
// kept across either call.
const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touchCount()) throw std::out_of_range("Input::touch: no touch at that index");
    return touches_[static_cast<std::size_t>(index)];
}

Vec2 Input::stickDirection() const {
    if (stickOverride_) return clampLength(*stickOverride_, 1.f);
    // Stays null when there is no stick or its finger has gone.
    const Vec2* current = nullptr;
    switch (stickSource_) {
    case StickSource::None: break;
    case StickSource::Pointer: current = &pointerPosition_; break;
    case StickSource::Touch:
        for (const Touch& t : touches_) {
            if (t.id == stickTouchId_) current = &t.position;
        }
        break;
    }
    if (!current) return Vec2(0.f);
    // With radius 150, a finger 75 pixels right of the centre gives (0.5, 0), one 300 pixels away
    // is cut to length 1, and one 9 pixels away gives 0.06, inside the default dead zone of 0.1.
    const Vec2 offset = (*current - stickCentre_) / stickRadiusPixels_;
    const float length = glm::length(offset);
    if (length < stickDeadZone_) return Vec2(0.f);
    return length > 1.f ? offset / length : offset;
}

// stickDirection() divides by this radius, so it must stay above zero.
void Input::setStickRadius(float pixels) {
    if (std::isfinite(pixels) && pixels > 0.f) stickRadiusPixels_ = pixels;
}

void Input::setStickDeadZone(float fractionOfRadius) {
    // NaN fails both comparisons below and would otherwise be stored.
    if (std::isnan(fractionOfRadius)) return;
    stickDeadZone_ = fractionOfRadius < 0.f ? 0.f : (fractionOfRadius > 1.f ? 1.f : fractionOfRadius);
}

void Input::pressKey(Key key) {
    if (!validKey(key)) return;
    const auto i = static_cast<std::size_t>(key);
    // Tested before held_ is set, so a repeated press of a held key does not count as going down
    // again.
    if (!held_.test(i)) down_.set(i);
    held_.set(i);
}

void Input::releaseKey(Key key) {
    if (!validKey(key)) return;
    const auto i = static_cast<std::size_t>(key);
    if (held_.test(i)) up_.set(i);
    held_.reset(i);
}

void Input::setFingers(const std::vector<Vec2>& positions) {
    if (!positions.empty())
        setPointer(positions.front(), true);
    else if (pointerHeld())
        setPointer(pointerPosition(), false);
    setTouches(positions);
}

void Input::setTouches(const std::vector<Vec2>& positions) {
    std::vector<Touch> next;
    next.reserve(std::max(positions.size(), previousTouches_.size()));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Touch t;
        t.position = positions[i];
        // The baseline is the last endFrame(), not the last call: from x = 100, reports of 110 and
        // then 130 in one frame give a delta of 30, not 20.
        if (i < previousTouches_.size()) {
            const Touch& before = previousTouches_[i];
            t.id = before.id;
            t.deltaPosition = positions[i] - before.position;
            t.phase = positions[i] == before.position ? TouchPhase::Stationary : TouchPhase::Moved;
        } else {
            // A finger that already began earlier this frame keeps its id when given again.
            const bool beganThisFrame = i < touches_.size() && touches_[i].phase == TouchPhase::Began;
            // A fresh id here would break the match with stickTouchId_ and drop the stick.
            t.id = beganThisFrame ? touches_[i].id : nextTouchId_++;
            t.phase = TouchPhase::Began;
        }
        next.push_back(t);
    }
    for (std::size_t i = positions.size(); i < previousTouches_.size(); ++i) {
        Touch t = previousTouches_[i];
        t.deltaPosition = Vec2(0.f);
        t.phase = TouchPhase::Ended;
        next.push_back(t);
    }
    touches_ = std::move(next);
    updateStickFromTouches();
}

void Input::updateStickFromTouches() {
    if (stickSource_ == StickSource::Touch) {
        bool live = false;
        for (const Touch& t : touches_) {
            if (t.id != stickTouchId_ || t.phase == TouchPhase::Ended) continue;
            live = true;
            // Given again within the frame it began in: the centre follows the latest report.
            if (t.phase == TouchPhase::Began) stickCentre_ = t.position;
        }
        if (!live) stickSource_ = StickSource::None;
    }
    // A stick already held by the pointer or a live touch is kept; otherwise the first touch that
    // just began takes it, never one that was already down.
    if (stickSource_ != StickSource::None) return;
    for (const Touch& t : touches_) {
        if (t.phase != TouchPhase::Began) continue;
        stickSource_ = StickSource::Touch;
        stickTouchId_ = t.id;
        stickCentre_ = t.position;
        return;
    }
}

void Input::setPointer(Vec2 position, bool down) {
    if (down && !pointerHeld_) {
        pointerPressed_ = true;
        if (stickSource_ == StickSource::None) {
            stickSource_ = StickSource::Pointer;
            stickCentre_ = position;
        }
    }
    if (!down && pointerHeld_) {
        pointerReleased_ = true;
        if (stickSource_ == StickSource::Pointer) stickSource_ = StickSource::None;
    }
    pointerHeld_ = down;
    pointerPosition_ = position;
}

void Input::setMouse(Vec2 position, bool leftDown) {
    // The pointer first, so the stick anchors to it rather than to the mirrored touch.
    setPointer(position, leftDown);
    setTouches(leftDown ? std::vector<Vec2>{position} : std::vector<Vec2>{});
}

void Input::addWheel(float delta) { wheelDelta_ += delta; }

void Input::setStick(Vec2 direction) { stickOverride_ = direction; }

void Input::clearStick() { stickOverride_.reset(); }

void Input::endFrame() {
    down_.reset();
    up_.reset();
    pointerPressed_ = false;
    pointerReleased_ = false;
    wheelDelta_ = 0.f;

    std::vector<Touch> live;
    live.reserve(touches_.size());
    for (Touch t : touches_) {
        if (t.phase == TouchPhase::Ended) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.f);
        live.push_back(t);
    }
    touches_ = live;
    // Copied to touches_ first, then moved, so both lists start the next frame equal.
    previousTouches_ = std::move(live);
}

}  // namespace pel
