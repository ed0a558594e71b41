#include "platform/anim/TweenValues.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/base/Color.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"

namespace pel {

namespace {

constexpr float kPi = 3.141592653589793f;
// Samples per path piece for the arc-length table.
constexpr int kPathSamples = 10;
// Above this |cos| the two orientations are so close that a normalized blend beats slerp's division.
constexpr float kSlerpBlendCos = 0.9995f;

Vec3 xyz(const glm::vec4& v) { return Vec3(v.x, v.y, v.z); }
glm::vec4 scalar(float x) { return glm::vec4(x, 0.f, 0.f, 0.f); }

glm::vec4 lerp(const glm::vec4& from, const glm::vec4& to, float t) { return from + (to - from) * t; }

SceneNode& nodeOf(const TweenSlot& s) { return *static_cast<SceneNode*>(s.object); }
UiElement& elementOf(const TweenSlot& s) { return *static_cast<UiElement*>(s.object); }

// The renderer's material at a slot stored as a float; nullptr when there is no such slot.
Material* materialOf(const TweenSlot& s) {
    auto& materials = static_cast<MeshRenderer*>(s.object)->materials;
    if (!(s.paramA >= 0.f) || s.paramA >= static_cast<float>(materials.size())) return nullptr;
    return &materials[static_cast<std::size_t>(s.paramA)];
}

Vec3 bezier(const Vec3& p0, const BezierSegment& s, float u) {
    const float v = 1.f - u;
    return (v * v * v) * p0 + (3.f * v * v * u) * s.control1 + (3.f * v * u * u) * s.control2 + (u * u * u) * s.end;
}

// Offset factor of a punch at progress p: 2 * vibrato half swings, each starting and ending on zero,
// their heights falling linearly; backward swings are scaled by the elasticity.
float punchWave(float p, int vibrato, float elasticity) {
    p = std::clamp(p, 0.f, 1.f);
    const float halfSwings = 2.f * static_cast<float>(vibrato);
    const float x = p * halfSwings;
    const float k = std::floor(x);
    if (k >= halfSwings) return 0.f;
    const float height = 1.f - k / halfSwings;
    const float wave = std::sin(kPi * (x - k)) * height;
    return (static_cast<int>(k) % 2 == 0) ? wave : -wave * elasticity;
}

// Where a value lives: read() gives it as it is now, write() sets it. Single floats travel in x.

struct WorldPosition {
    static glm::vec4 read(const TweenSlot& s) { return glm::vec4(nodeOf(s).position(), 0.f); }
    static void write(const TweenSlot& s, const glm::vec4& v) { nodeOf(s).setPosition(xyz(v)); }
};
struct LocalPosition {
    static glm::vec4 read(const TweenSlot& s) { return glm::vec4(nodeOf(s).localPosition(), 0.f); }
    static void write(const TweenSlot& s, const glm::vec4& v) { nodeOf(s).setLocalPosition(xyz(v)); }
};
// One axis of the position (the axis in `extra`); the other two keep what they are at each write.
struct WorldAxis {
    static glm::vec4 read(const TweenSlot& s) { return scalar(nodeOf(s).position()[s.extra]); }
    static void write(const TweenSlot& s, const glm::vec4& v) {
        Vec3 p = nodeOf(s).position();
        p[s.extra] = v.x;
        nodeOf(s).setPosition(p);
    }
};
struct LocalAxis {
    static glm::vec4 read(const TweenSlot& s) { return scalar(nodeOf(s).localPosition()[s.extra]); }
    static void write(const TweenSlot& s, const glm::vec4& v) {
        Vec3 p = nodeOf(s).localPosition();
        p[s.extra] = v.x;
        nodeOf(s).setLocalPosition(p);
    }
};
struct WorldRotation {
    static glm::vec4 read(const TweenSlot& s) { return quatToVec(nodeOf(s).rotation()); }
    static void write(const TweenSlot& s, const glm::vec4& v) { nodeOf(s).setRotation(vecToQuat(v)); }
};
struct LocalRotation {
    static glm::vec4 read(const TweenSlot& s) { return quatToVec(nodeOf(s).localRotation()); }
    static void write(const TweenSlot& s, const glm::vec4& v) { nodeOf(s).setLocalRotation(vecToQuat(v)); }
};
// Euler angles in degrees, as read back in [0, 360).
struct WorldEuler {
    static glm::vec4 read(const TweenSlot& s) { return glm::vec4(eulerFromQuat(nodeOf(s).rotation()), 0.f); }
    static void write(const TweenSlot& s, const glm::vec4& v) { nodeOf(s).setRotation(quatFromEuler(xyz(v))); }
};
struct LocalEuler {
    static glm::vec4 read(const TweenSlot& s) { return glm::vec4(eulerFromQuat(nodeOf(s).localRotation()), 0.f); }
    static void write(const TweenSlot& s, const glm::vec4& v) { nodeOf(s).setLocalRotation(quatFromEuler(xyz(v))); }
};
struct LocalScale {
    static glm::vec4 read(const TweenSlot& s) { return glm::vec4(nodeOf(s).localScale(), 0.f); }
    static void write(const TweenSlot& s, const glm::vec4& v) { nodeOf(s).setLocalScale(xyz(v)); }
};
struct ElementColor {
    static glm::vec4 read(const TweenSlot& s) { return colorToVec(elementOf(s).color); }
    static void write(const TweenSlot& s, const glm::vec4& v) { elementOf(s).color = vecToColor(v); }
};
// A material slot that does not exist is neither read nor written.
struct MaterialColor {
    static glm::vec4 read(const TweenSlot& s) {
        const Material* m = materialOf(s);
        return m ? colorToVec(m->color) : s.from;
    }
    static void write(const TweenSlot& s, const glm::vec4& v) {
        if (Material* m = materialOf(s)) m->color = vecToColor(v);
    }
};
struct AnchoredPosition {
    static glm::vec4 read(const TweenSlot& s) {
        const Vec2 p = elementOf(s).anchoredPosition;
        return glm::vec4(p.x, p.y, 0.f, 0.f);
    }
    static void write(const TweenSlot& s, const glm::vec4& v) { elementOf(s).anchoredPosition = Vec2(v.x, v.y); }
};
struct FieldOfView {
    static glm::vec4 read(const TweenSlot& s) { return scalar(static_cast<Camera*>(s.object)->fieldOfView); }
    static void write(const TweenSlot& s, const glm::vec4& v) { static_cast<Camera*>(s.object)->fieldOfView = v.x; }
};
// A float of the caller's; none given: nothing is read or written.
struct FloatValue {
    static glm::vec4 read(const TweenSlot& s) { return s.object ? scalar(*static_cast<float*>(s.object)) : s.from; }
    static void write(const TweenSlot& s, const glm::vec4& v) {
        if (s.object) *static_cast<float*>(s.object) = v.x;
    }
};
struct NoValue {
    static glm::vec4 read(const TweenSlot& s) { return s.from; }
    static void write(const TweenSlot&, const glm::vec4&) {}
};

// How the value goes from `from` to `to`: prepare() once the start is read, blend() at eased
// progress, and finish<Value>() writes the end.

struct Straight {
    static void prepare(TweenSlot&, TweenExtras&) {}
    static glm::vec4 blend(const TweenSlot& s, const TweenExtras&, float t) { return lerp(s.from, s.to, t); }
    template <class Value>
    static void finish(const TweenSlot& s, const TweenExtras&) {
        Value::write(s, s.to);
    }
};

// Quaternions the short way round at constant angular speed.
struct Slerp {
    static void prepare(TweenSlot& s, TweenExtras&) {
        Quat q0 = vecToQuat(s.from);
        float cosAngle = glm::dot(q0, vecToQuat(s.to));
        // q and -q are one orientation: flip the start to take the short way and keep the end exact.
        if (cosAngle < 0.f) {
            q0 = -q0;
            cosAngle = -cosAngle;
        }
        s.from = quatToVec(q0);
        if (cosAngle > kSlerpBlendCos) {
            s.paramA = 0.f;
            s.paramB = 0.f;
        } else {
            s.paramA = std::acos(cosAngle);
            s.paramB = 1.f / std::sin(s.paramA);
        }
    }
    static glm::vec4 blend(const TweenSlot& s, const TweenExtras&, float t) {
        if (s.paramB == 0.f) return glm::normalize(lerp(s.from, s.to, t));
        return s.from * (std::sin((1.f - t) * s.paramA) * s.paramB) + s.to * (std::sin(t * s.paramA) * s.paramB);
    }
    template <class Value>
    static void finish(const TweenSlot& s, const TweenExtras&) {
        Value::write(s, s.to);
    }
};

// Swings around the start by `to` (vibrato in `extra`, elasticity in paramA) and comes back to it.
struct PunchSwing {
    static void prepare(TweenSlot&, TweenExtras&) {}
    static glm::vec4 blend(const TweenSlot& s, const TweenExtras&, float t) {
        return glm::vec4(xyz(s.from) + xyz(s.to) * punchWave(t, s.extra, s.paramA), 0.f);
    }
    template <class Value>
    static void finish(const TweenSlot& s, const TweenExtras&) {
        Value::write(s, s.from);
    }
};

// Along the cubic pieces from the start at constant speed: prepare() tables the arc length.
struct BezierPath {
    static void prepare(TweenSlot& s, TweenExtras& ex) {
        const Vec3 start = xyz(s.from);
        ex.pathLengths.clear();
        ex.pathLengths.push_back(0.f);
        float total = 0.f;
        Vec3 previousPiece = start;
        for (const BezierSegment& seg : ex.path) {
            Vec3 last = previousPiece;
            for (int i = 1; i <= kPathSamples; ++i) {
                const Vec3 p = bezier(previousPiece, seg, static_cast<float>(i) / kPathSamples);
                total += glm::length(p - last);
                ex.pathLengths.push_back(total);
                last = p;
            }
            previousPiece = seg.end;
        }
        s.paramA = total;
    }
    static glm::vec4 blend(const TweenSlot& s, const TweenExtras& ex, float t) {
        if (ex.path.empty()) return s.from;
        const std::vector<float>& lengths = ex.pathLengths;
        const float distance = std::clamp(t, 0.f, 1.f) * s.paramA;
        const std::size_t intervals = lengths.size() - 1;
        std::size_t k =
            static_cast<std::size_t>(std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin());
        k = std::clamp<std::size_t>(k, 1, intervals) - 1;
        const float span = lengths[k + 1] - lengths[k];
        const float within = span > 0.f ? std::clamp((distance - lengths[k]) / span, 0.f, 1.f) : 0.f;
        const std::size_t piece = k / kPathSamples;
        const float u = (static_cast<float>(k % kPathSamples) + within) / kPathSamples;
        const Vec3 p0 = piece == 0 ? xyz(s.from) : ex.path[piece - 1].end;
        return glm::vec4(bezier(p0, ex.path[piece], u), 0.f);
    }
    // An empty path leaves the node where it is.
    template <class Value>
    static void finish(const TweenSlot& s, const TweenExtras& ex) {
        if (!ex.path.empty()) Value::write(s, glm::vec4(ex.path.back().end, 0.f));
    }
};

template <class Value, class Way>
constexpr TweenValueRow row() {
    return TweenValueRow{
        [](TweenSlot& s, TweenExtras& ex) {
            s.from = Value::read(s);
            Way::prepare(s, ex);
        },
        [](const TweenSlot& s, const TweenExtras& ex, float eased) { Value::write(s, Way::blend(s, ex, eased)); },
        [](const TweenSlot& s, const TweenExtras& ex) { Way::template finish<Value>(s, ex); },
    };
}

// Every kind gets its row; a kind left out does not compile.
constexpr std::array<TweenValueRow, kTweenKindCount> makeRows() {
    std::array<TweenValueRow, kTweenKindCount> rows{};
    const auto set = [&rows](TweenKind kind, TweenValueRow r) { rows[static_cast<std::size_t>(kind)] = r; };
    set(TweenKind::Move, row<WorldPosition, Straight>());
    set(TweenKind::MoveLocal, row<LocalPosition, Straight>());
    set(TweenKind::MoveAxis, row<WorldAxis, Straight>());
    set(TweenKind::MoveLocalAxis, row<LocalAxis, Straight>());
    set(TweenKind::RotateFast, row<WorldRotation, Slerp>());
    set(TweenKind::RotateLocalFast, row<LocalRotation, Slerp>());
    set(TweenKind::RotateFull, row<WorldEuler, Straight>());
    set(TweenKind::RotateLocalFull, row<LocalEuler, Straight>());
    set(TweenKind::Scale, row<LocalScale, Straight>());
    set(TweenKind::Punch, row<LocalScale, PunchSwing>());
    set(TweenKind::UiColor, row<ElementColor, Straight>());
    set(TweenKind::MaterialColor, row<MaterialColor, Straight>());
    set(TweenKind::AnchoredPosition, row<AnchoredPosition, Straight>());
    set(TweenKind::FieldOfView, row<FieldOfView, Straight>());
    set(TweenKind::Value, row<FloatValue, Straight>());
    set(TweenKind::Path, row<WorldPosition, BezierPath>());
    set(TweenKind::Wait, row<NoValue, Straight>());
    for (const TweenValueRow& r : rows)
        if (!r.begin || !r.progress || !r.end) throw "a tween kind without its row";
    return rows;
}

}  // namespace

constexpr std::array<TweenValueRow, kTweenKindCount> kTweenValueRows = makeRows();

}  // namespace pel
