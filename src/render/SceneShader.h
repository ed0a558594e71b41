#pragma once

namespace pel {

// The scene program, for the three ways scene geometry arrives: instanced meshes, flat cards
// (quads cut by a mask, instanced or each corner carrying its instance), and vertices already
// moved to the world (the identity model and a plain window come as constant attributes then).
// Both stages follow glslHeader().

inline constexpr const char* kSceneVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvScaleOffset;
layout(location = 9) in vec4 aMaskScaleOffset;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec2 vMaskUv;
out vec4 vColor;
out vec3 vNormal;
flat out mat3 vBasis;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
    vUv = aUv * aUvScaleOffset.xy + aUvScaleOffset.zw;
    vMaskUv = aUv * aMaskScaleOffset.xy + aMaskScaleOffset.zw;
    vColor = aColor;
    vBasis = mat3(model);
    vNormal = vBasis * aNormal;
}
)";

inline constexpr const char* kSceneFragmentShader = R"(
in vec2 vUv;
in vec2 vMaskUv;
in vec4 vColor;
in vec3 vNormal;
flat in mat3 vBasis;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform int uCard;
uniform vec3 uLightDirection;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = vNormal;
    float coverage = 1.0;
    if (uCard != 0) {
        // The mask holds the top surface's normal and a distance field of the outline: the edge
        // stays smooth however far the card is from the camera.
        vec4 mask = texture(uMask, vMaskUv);
        n = vBasis * (mask.rgb * 2.0 - 1.0);
        float w = max(fwidth(mask.a), 0.004);
        coverage = smoothstep(0.5 - w, 0.5 + w, mask.a);
        if (coverage <= 0.0) discard;
    }
    n = normalize(n);
    // Mostly ambient, so a face turned to the camera keeps nearly its own colour; the rest says
    // which way a side faces.
    float light = 0.62 + 0.38 * max(dot(n, uLightDirection), 0.0);
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(c.rgb * light, c.a * coverage);
}
)";

}  // namespace pel
