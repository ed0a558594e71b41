/*
 * Supplies the GLSL text that turns the interface vertices into smooth-edged pixels. The version
 * line must come first, then the defines, then a stage's body, since the fragment body uses the
 * OUTLINE_ and PAINT_ names without declaring them. The vertex stage maps pixels to clip space and
 * passes the rest through; the fragment stage clips, works out how much of the pixel the outline
 * covers, and multiplies that into the alpha.
 */
#pragma once
#include <string>

#include "render/DrawList.h"

namespace pel {

// The interface program. Shapes are drawn from their distance function, so rounded corners,
// ellipses and rings need no geometry of their own and stay smooth at any size. Both stages
// follow glslHeader() and interfaceShaderDefines().

// The outline and paint numbers as the shader names them, from the enums the builder writes.
inline std::string interfaceShaderDefines() {
    const auto define = [](const char* name, auto value) {
        return std::string("#define ") + name + " " + std::to_string(static_cast<int>(value)) + "\n";
    };
    // Plain rectangles and plain colour need no names: the shader gives any other outline full
    // coverage and any other paint the bare vertex colour.
    return define("OUTLINE_ROUNDED_RECT", UiOutline::RoundedRect) + define("OUTLINE_ELLIPSE", UiOutline::Ellipse) +
           define("OUTLINE_RING", UiOutline::Ring) + define("OUTLINE_STAR", UiOutline::Star) +
           define("PAINT_SPRITE", UiPaint::Sprite) + define("PAINT_GLYPH", UiPaint::Glyph);
}

// On a screen of 800 by 600, pixel (400, 300) lands at (0, 0) in clip space and pixel (0, 0) at
// (-1, -1). Shape and clip are flat because a quad's vertices all carry the same values, and the
// numbers that select a branch must arrive unblended.
inline constexpr const char* kInterfaceVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocalHalf;
layout(location = 4) in vec3 aShape;
layout(location = 5) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
flat out vec3 vShape;
flat out vec4 vClip;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLocalHalf = aLocalHalf;
    vShape = aShape;
    vClip = aClip;
}
)";

// Distances are in pixels, negative inside, and coverage is 0.5 minus the distance, clamped to
// 0..1, so an edge fades over about a pixel. For half size (50, 20) and radius 8, the point (50,
// 0) has distance 0 and coverage 0.5, while the corner (50, 20) has distance 11.3 - 8 = 3.3 and is
// cut away. The clip test uses window pixels, so a clip rectangle stays upright when its item is
// turned.
inline constexpr const char* kInterfaceFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLocalHalf;
flat in vec3 vShape;  // outline, paint, corner radius or ring thickness
flat in vec4 vClip;
uniform sampler2D uSprite;
uniform sampler2D uFont;
layout(location = 0) out vec4 fragColor;
float ellipseDistance(vec2 p, vec2 halfSize) {
    return (length(p / max(halfSize, vec2(0.001))) - 1.0) * min(halfSize.x, halfSize.y);
}
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w)
        discard;
    int outline = int(vShape.x + 0.5);
    int paint = int(vShape.y + 0.5);
    float param = vShape.z;
    vec2 p = vLocalHalf.xy;
    vec2 halfSize = vLocalHalf.zw;
    float coverage = 1.0;
    if (outline == OUTLINE_ROUNDED_RECT) {
        float r = min(param, min(halfSize.x, halfSize.y));
        vec2 q = abs(p) - halfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (outline == OUTLINE_ELLIPSE) {
        coverage = clamp(0.5 - ellipseDistance(p, halfSize), 0.0, 1.0);
    } else if (outline == OUTLINE_RING) {
        float thickness = max(param, 1.0);
        float outer = clamp(0.5 - ellipseDistance(p, halfSize), 0.0, 1.0);
        float inner = clamp(0.5 - ellipseDistance(p, max(halfSize - thickness, vec2(0.001))), 0.0, 1.0);
        coverage = outer * (1.0 - inner);
    } else if (outline == OUTLINE_STAR) {
        // Five points, one straight up: fold the plane into one tenth of the star and measure
        // against the edge from a point to the inner corner beside it.
        float r = min(halfSize.x, halfSize.y);
        vec2 q = vec2(abs(p.x), p.y);
        float sector = 6.2831853 / 5.0;
        float a = atan(q.x, q.y);
        a = mod(a + sector * 0.5, sector) - sector * 0.5;
        q = length(q) * vec2(abs(sin(a)), cos(a));
        vec2 tip = vec2(0.0, r);
        vec2 inner = 0.45 * r * vec2(sin(sector * 0.5), cos(sector * 0.5));
        vec2 e = inner - tip;
        vec2 w = q - tip;
        vec2 nearest = tip + e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        float side = e.x * w.y - e.y * w.x;  // positive outside the edge
        float d = length(q - nearest) * sign(side);
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    vec4 c = vColor;
    if (paint == PAINT_GLYPH) c.a *= texture(uFont, vUv).r;
    else if (paint == PAINT_SPRITE) c *= texture(uSprite, vUv);
    c.a *= coverage;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace pel
