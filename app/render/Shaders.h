#pragma once
// GLSL sources of the renderer's programs.

#include "app/render/Gl.h"

#include <string>

namespace App::Shaders {

// The version line and precisions: GLSL 3.30 on the desktop, GLSL ES 3.00 in the browser (WebGL2). There the
// shadow map clamps to its edge rather than to a lit border, so SHADOW_EDGE_LIT makes taps beyond it lit.
#ifdef CINEMA_GLES
#define CINEMA_GLSL_HEADER                                                                                   \
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"     \
    "#define SHADOW_EDGE_LIT 1\n"
#else
#define CINEMA_GLSL_HEADER "#version 330 core\n"
#endif

// The source with `defines` (whole lines) put in after its #version line.
inline std::string WithDefines(const char* source, const std::string& defines) {
    std::string text = source;
    const size_t line = text.find('\n');
    return text.insert(line == std::string::npos ? text.size() : line + 1, defines);
}

// The mesh program comes in variants, SHADOW_TAPS being defined before compiling: 0 no shadow, 1 the
// low filter (2x2 filtered taps), 2 the high one (3x3). PALETTE_WIDTH is defined too (MeshBatcher.h).
//
// Lambert with a soft sky term: faces turned from the sun keep their colour instead of going grey,
// which gives the bright, clean look of a mobile arcade game. The light is worked out per vertex: under
// a directional sun a flat face is lit evenly anyway, and the software rasteriser pays for every
// instruction of the fragment shader once per pixel.
inline constexpr const char* MeshVertex = CINEMA_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 10) in float aPart; // of a model's whole: the part the vertex belongs to
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColour;
layout(location = 11) in float iPalette; // a model drawn whole: where its parts' colours start, else -1
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform bool uTwoSided;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform highp sampler2D uPalette; // PALETTE_WIDTH colours a row
out vec4 vBase; // lit by the sky, with the colour's alpha
out vec3 vSun;  // lit by the sun, which the shadow takes away
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix; // orthographic, so its coordinates interpolate linearly
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
void main() {
    vec4 colour = iColour;
    if (iPalette >= 0.0) {
        int i = int(iPalette) + int(aPart);
        colour = texelFetch(uPalette, ivec2(i % PALETTE_WIDTH, i / PALETTE_WIDTH), 0);
        if (colour.a < 1.0) {
            // A part that is not drawn with the others: its triangles go outside the view.
            gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
            vBase = vec4(0.0);
            vSun = vec3(0.0);
#if SHADOW_TAPS > 0
            vShadow = vec3(0.0);
#endif
            return;
        }
    }
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    // A one-sided surface is lit on the side the camera sees; being flat, that side is the same at
    // every vertex.
    if (uTwoSided && dot(n, uEye - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float sky = 0.85 + 0.15 * n.y;
    vBase = vec4(colour.rgb * uAmbient * sky, colour.a);
    vSun = colour.rgb * uLightColour * diffuse;
#if SHADOW_TAPS > 0
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
}
)";

// The sun's shadow takes away only part of the direct light, so shaded ground keeps its colour.
inline constexpr const char* MeshFragment = CINEMA_GLSL_HEADER R"(
in vec4 vBase;
in vec3 vSun;
out vec4 fragColour;
#if SHADOW_TAPS > 0
in vec3 vShadow;
uniform sampler2DShadow uShadowMap; // outside the map it reads as lit
uniform float uShadowTexel;
uniform float uShadowStrength;
float Tap(float x, float y) {
    vec2 at = vShadow.xy + vec2(x, y) * uShadowTexel;
#ifdef SHADOW_EDGE_LIT
    if (any(lessThan(at, vec2(0.0))) || any(greaterThan(at, vec2(1.0)))) return 1.0;
#endif
    return texture(uShadowMap, vec3(at, vShadow.z));
}
#endif
void main() {
    vec3 sun = vSun;
#if SHADOW_TAPS == 1
    float lit = (Tap(-0.5, -0.5) + Tap(0.5, -0.5) + Tap(-0.5, 0.5) + Tap(0.5, 0.5)) * 0.25;
    sun *= 1.0 - uShadowStrength * (1.0 - lit);
#elif SHADOW_TAPS == 2
    float lit = (Tap(-1.0, -1.0) + Tap(0.0, -1.0) + Tap(1.0, -1.0) + Tap(-1.0, 0.0) + Tap(0.0, 0.0) +
                 Tap(1.0, 0.0) + Tap(-1.0, 1.0) + Tap(0.0, 1.0) + Tap(1.0, 1.0)) * (1.0 / 9.0);
    sun *= 1.0 - uShadowStrength * (1.0 - lit);
#endif
    fragColour = vec4(min(vBase.rgb + sun, vec3(1.0)), vBase.a);
}
)";

// Depth only, from the sun.
inline constexpr const char* ShadowVertex = CINEMA_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* ShadowFragment = CINEMA_GLSL_HEADER R"(
void main() {}
)";

// A soft dark rim on the floor around a standing object's footprint (min x, min z, max x, max z).
// `iLayers` rims lie over each other there.
inline constexpr const char* ContactVertex = CINEMA_GLSL_HEADER R"(
layout(location = 0) in vec4 iArea;
layout(location = 1) in float iLayers;
uniform mat4 uViewProj;
uniform float uHeight;
uniform float uSpread;
out vec2 vLocal;
flat out vec2 vHalf;
flat out float vLayers;
void main() {
    vLayers = iLayers;
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec2 centre = (iArea.xy + iArea.zw) * 0.5;
    vHalf = (iArea.zw - iArea.xy) * 0.5;
    vLocal = corner * (vHalf + uSpread);
    gl_Position = uViewProj * vec4(centre.x + vLocal.x, uHeight, centre.y + vLocal.y, 1.0);
}
)";

inline constexpr const char* ContactFragment = CINEMA_GLSL_HEADER R"(
in vec2 vLocal;
flat in vec2 vHalf;
flat in float vLayers;
uniform float uSpread;
uniform float uStrength;
out vec4 fragColour;
void main() {
    vec2 q = abs(vLocal) - vHalf;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
    float a = 1.0 - smoothstep(-0.25 * uSpread, uSpread, outside);
    float one = uStrength * a * a;
    // What is left of the light under n rims is what one leaves, n times over.
    fragColour = vec4(0.0, 0.0, 0.0, vLayers == 1.0 ? one : 1.0 - pow(1.0 - one, vLayers));
}
)";

inline constexpr const char* VideoVertex = CINEMA_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vUv;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
    vUv = aPosition.xy + 0.5;
}
)";

// A stand-in movie: drifting colour bands with glowing blobs, a vignette and a faint flicker.
inline constexpr const char* VideoFragment = CINEMA_GLSL_HEADER R"(
in vec2 vUv;
uniform float uTime;
uniform float uSeed;
uniform float uAlpha;
out vec4 fragColour;
void main() {
    vec2 uv = vUv;
    float t = uTime;
    vec3 bands = 0.5 + 0.5 * cos(6.2831 * (vec3(0.0, 0.33, 0.67) + uv.x * 0.5 + uv.y * 0.3 + t * 0.12 + uSeed * 0.37));
    float glow = 0.0;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        vec2 c = 0.5 + 0.32 * vec2(sin(t * (0.6 + fi * 0.23) + fi * 2.1 + uSeed), cos(t * (0.45 + fi * 0.31) + fi * 1.3));
        vec2 d = (uv - c) * vec2(1.6, 1.0);
        glow += 0.012 / (dot(d, d) + 0.012);
    }
    vec3 colour = mix(bands * 0.55 + 0.1, vec3(1.0, 0.96, 0.85), clamp(glow * 0.35, 0.0, 1.0));
    vec2 e = uv - 0.5;
    colour *= 1.0 - dot(e, e) * 0.9;
    colour *= 0.94 + 0.06 * sin(t * 23.0 + uSeed);
    fragColour = vec4(colour, uAlpha);
}
)";

inline constexpr const char* ParticleVertex = CINEMA_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
uniform float uPixelsPerUnit;
out vec4 vColour;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    gl_PointSize = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.001), 1.0, 256.0);
    vColour = aColour;
}
)";

inline constexpr const char* ParticleFragment = CINEMA_GLSL_HEADER R"(
in vec4 vColour;
out vec4 fragColour;
void main() {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r = dot(d, d);
    if (r > 1.0) discard;
    fragColour = vec4(vColour.rgb, vColour.a * smoothstep(1.0, 0.55, r));
}
)";

// One program for every 2D element: mode 0 is a rounded box (or ring) given by its distance field,
// mode 1 a glyph sampled from the font's distance-field atlas.
inline constexpr const char* UiVertex = CINEMA_GLSL_HEADER R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vParams;
out vec4 vOutline;
flat out int vMode;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColour = aColour;
    vParams = aParams;
    vOutline = aOutline;
    vMode = int(aMode + 0.5);
}
)";

inline constexpr const char* UiFragment = CINEMA_GLSL_HEADER R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vParams;
in vec4 vOutline;
flat in int vMode;
uniform sampler2D uFont;
out vec4 fragColour;
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (vMode == 0) {
        float d = RoundBox(vUv, vParams.xy, vParams.z);
        if (vParams.w > 0.0) d = abs(d + vParams.w * 0.5) - vParams.w * 0.5;
        fragColour = vec4(vColour.rgb, vColour.a * clamp(0.5 - d, 0.0, 1.0));
        return;
    }
    float d = texture(uFont, vUv).r;
    float w = vParams.y;
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (vOutline.a > 0.0) {
        float o = smoothstep(vParams.x - w, vParams.x + w, d);
        fragColour = mix(vec4(vOutline.rgb, vOutline.a * o), vColour, fill);
    } else {
        fragColour = vec4(vColour.rgb, vColour.a * fill);
    }
}
)";

} // namespace App::Shaders
