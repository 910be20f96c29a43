// Private to the render module: GLSL sources of the GL renderer's passes.
#pragma once

#include <initializer_list>
#include <string>

#include "render/FrameData.h"
#include "render/RenderQuality.h"
#include "render/backend/GlApi.h"

namespace engine::render::shaders {

// How a lit program works out the light: per pixel with the soft (9-tap), hard (one-tap) or no
// shadow lookup, or per vertex, without a shadow map, where filling pixels is what a frame costs.
enum class Lighting { Soft, Hard, Unshadowed, PerVertex };
inline constexpr int kLightingCount = 4;

inline Lighting lightingOf(const RenderQuality& q) {
    if (q.vertexLighting) return Lighting::PerVertex;
    return q.shadow == ShadowQuality::Soft   ? Lighting::Soft
           : q.shadow == ShadowQuality::Hard ? Lighting::Hard
                                             : Lighting::Unshadowed;
}

// The light of a surface of colour `base` at a world position with unit normal n: the sun (its share
// given by litFraction, which each stage defines before this), sky and bounce, highlight, rim and
// distance fog. Affine in base, which is what lighting per vertex relies on.
inline constexpr const char* kLighting = R"(
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 shade(vec3 base, vec3 world, vec3 n) {
    vec3 toLight = -uLightDir;
    vec3 toEye = normalize(uCameraPos - world);
    float nDotL = max(dot(n, toLight), 0.0);
    float lit = nDotL > 0.0 ? litFraction(nDotL) : 0.0;
    // Sky above, bounce below: ambient a little brighter on upward faces reads as depth.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 color = base * (ambient + uLightColor * nDotL * lit);
    // Whole powers by multiplying: cheaper than pow's exp2(log2) where the processor shades.
    float h = max(dot(n, normalize(toLight + toEye)), 0.0);
    float h2 = h * h, h8 = h2 * h2 * h2 * h2, h32 = h8 * h8 * h8 * h8;
    float spec = h32 * h8 * 0.25 * lit;
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = edge * edge * edge * 0.18;
    color += uLightColor * spec + (base * 0.5 + 0.5) * uAmbient * rim;
    float fog = clamp((distance(uCameraPos, world) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(color, uFogColor, fog);
}
)";

// A vertex has no shadow lookup: light per vertex goes with blob shadows.
inline constexpr const char* kVertexLitFraction = R"(
float litFraction(float nDotL) { return 1.0; }
)";

// What every lit vertex shader hands kMeshFragment, and the one way it is set from a vertex's
// world position and normal. With VERTEX_LIGHTING the light is worked out here, as the scale and
// offset of the surface colour (the pattern is still laid per pixel).
inline constexpr const char* kLitOutputs = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightClip;
flat out vec4 vPattern;
flat out float vPatternScale;
#ifdef VERTEX_LIGHTING
out vec3 vLightScale;
out vec3 vLightOffset;
#endif
void emitLit(vec4 world, vec3 normal, vec4 color, vec4 pattern, float patternScale) {
    vWorld = world.xyz;
    vNormal = normal;
    vColor = color;
    vPattern = pattern;
    vPatternScale = patternScale;
    vLightClip = uLightViewProj * world;
    gl_Position = uViewProj * world;
#ifdef VERTEX_LIGHTING
    vec3 n = normalize(normal);
    vLightOffset = shade(vec3(0.0), world.xyz, n);
    vLightScale = shade(vec3(1.0), world.xyz, n) - vLightOffset;
#endif
}
)";

// Per-instance attributes shared by the lit and shadow passes: model matrix at 2-5, normal matrix at
// 6-8, colour at 9, pattern (second colour and kind) at 10 and its scale at 11.
inline constexpr const char* kMeshVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iPattern;
layout(location = 11) in float iPatternScale;
void main() {
    emitLit(iModel * vec4(aPosition, 1.0), mat3(iNormal0, iNormal1, iNormal2) * aNormal, iColor, iPattern,
            iPatternScale);
}
)";

// The lit fragment shader's inputs, shadow lookup and patterns; kLighting and kMeshFragmentMain follow.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightClip;
flat in vec4 vPattern;
flat in float vPatternScale;
#ifdef VERTEX_LIGHTING
in vec3 vLightScale;
in vec3 vLightOffset;
#endif
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

// SHADOW_TAPS (defined by the renderer per Lighting): 9 filters the edge over 3x3 texels,
// 1 takes one lookup, 0 draws no shadow from the map (a blob under each skinned model stands in).
float litFraction(float nDotL) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Grazing light needs a larger bias against acne.
    float bias = mix(0.0030, 0.0008, nDotL);
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return sum / 9.0;
#endif
#endif
}

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float valueNoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}

// How much of the second colour shows here (0..1). PATTERN_KIND (defined by the renderer, one program
// per kind as in render::Pattern) leaves only that kind's lines: a software rasterizer runs every
// branch of a choice made per pixel, so seven patterns chosen at run time would each cost every pixel.
float patternAmount(vec3 n) {
#if PATTERN_KIND == 0
    return 0.0;
#else
    vec3 a = abs(n);
    vec2 uv = (a.y >= a.x && a.y >= a.z ? vWorld.xz : a.x >= a.z ? vWorld.zy : vWorld.xy) / vPatternScale;
#if PATTERN_KIND == 1
    return mod(floor(uv.x) + floor(uv.y), 2.0);
#elif PATTERN_KIND == 2
    vec2 f = fract(uv);
    return (min(f.x, f.y) < 0.05 ? 1.0 : 0.0) + 0.12 * hash(floor(uv));
#elif PATTERN_KIND == 3
    float row = floor(uv.y);
    float along = uv.x * 0.25 + hash(vec2(row, 3.0));
    float seam = fract(uv.y) < 0.06 || fract(along) < 0.015 ? 1.0 : 0.0;
    return max(seam, 0.3 * hash(vec2(row, floor(along))));
#elif PATTERN_KIND == 4
    vec2 b = vec2(uv.x + 0.5 * mod(floor(uv.y * 2.0), 2.0), uv.y * 2.0);
    return fract(b.y) < 0.1 || fract(b.x) < 0.05 ? 1.0 : 0.1 * hash(floor(b));
#elif PATTERN_KIND == 5
    return mod(floor(uv.x), 2.0);
#else
    return smoothstep(0.35, 0.75, valueNoise(uv) * 0.65 + valueNoise(uv * 3.7) * 0.35);
#endif
#endif
}
)";

inline constexpr const char* kMeshFragmentMain = R"(
void main() {
    // The pattern's plane needs the normal's direction only.
    vec3 base = mix(vColor.rgb, vPattern.rgb, clamp(patternAmount(vNormal), 0.0, 1.0));
#ifdef VERTEX_LIGHTING
    fragColor = vec4(base * vLightScale + vLightOffset, vColor.a);
#else
    fragColor = vec4(shade(base, vWorld, normalize(vNormal)), vColor.a);
#endif
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// A quad corner at 0, per-instance centre and diameter at 1, colour at 2.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCentreSize.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.25, 0.5, length(vCorner)));
    if (alpha < 0.01) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace engine::render::shaders

namespace engine::render::shaders {

// Skinned models: each vertex blends up to four bone matrices (the pose over the bind pose), then the
// draw's model matrix. The lit one feeds the same fragment shader as the primitives.
inline constexpr const char* kSkinning = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uBones[16];
uniform mat4 uModel;
mat4 skinning() {
    return uBones[aJoints.x] * aWeights.x + uBones[aJoints.y] * aWeights.y + uBones[aJoints.z] * aWeights.z +
           uBones[aJoints.w] * aWeights.w;
}
)";

inline constexpr const char* kSkinnedVertexMain = R"(
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform vec2 uFlashAlpha;
void main() {
    mat4 skin = skinning();
    // Skinned models carry their colours in their vertices, and no pattern.
    emitLit(uModel * (skin * vec4(aPosition, 1.0)), mat3(uModel) * (mat3(skin) * aNormal),
            vec4(mix(aColor.rgb, vec3(1.0), uFlashAlpha.x), uFlashAlpha.y), vec4(0.0), 1.0);
}
)";

inline constexpr const char* kSkinnedShadowVertexMain = R"(
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * (skinning() * vec4(aPosition, 1.0)); }
)";

// A shader's source from its parts, after the version line every source starts with.
inline std::string compose(std::initializer_list<const char*> parts) {
    std::string source = gl::kSourceVersion;
    for (const char* part : parts) source += part;
    return source;
}

// The lines that choose a lit program's lighting and the one pattern it draws.
inline std::string litDefines(Lighting lighting, Pattern pattern) {
    const char* taps = lighting == Lighting::Soft ? "9" : lighting == Lighting::Hard ? "1" : "0";
    std::string lines = std::string("#define SHADOW_TAPS ") + taps + "\n#define PATTERN_KIND " +
                        std::to_string(static_cast<int>(pattern)) + "\n";
    if (lighting == Lighting::PerVertex) lines += "#define VERTEX_LIGHTING\n";
    return lines;
}

inline std::string meshVertex(Lighting lighting) {
    return compose({litDefines(lighting, Pattern::None).c_str(), kVertexLitFraction, kLighting, kLitOutputs,
                    kMeshVertexMain});
}
inline std::string skinnedVertex(Lighting lighting) {
    return compose({litDefines(lighting, Pattern::None).c_str(), kVertexLitFraction, kLighting, kLitOutputs,
                    kSkinning, kSkinnedVertexMain});
}
inline std::string litFragment(Lighting lighting, Pattern pattern) {
    return compose({litDefines(lighting, pattern).c_str(), kMeshFragment, kLighting, kMeshFragmentMain});
}
inline std::string skinnedShadowVertex() {
    return compose({kSkinning, kSkinnedShadowVertexMain});
}

}  // namespace engine::render::shaders
