/*
 * Holds the GLSL text of the four built-in material shaders and of the overlay program, and hands
 * them out by name or as views. Material sources have no #version line of their own: the text from
 * ShaderPrelude has to stand in front of them, bringing the version, the vertex inputs and the
 * shared uniforms, lighting and fog functions. FindBuiltinShader and Shader::Fallback both go
 * through AllBuiltins, so the first call to either makes all four Shader objects, and later calls
 * share them. The overlay sources are complete programs and take no prelude.
 */
#include "engine/render/builtin_shaders.hpp"

#include <array>
#include <string>

#include "engine/render/shader.hpp"

namespace engine {

namespace {

// Shared by every shader. Lighting is one directional main light with a
// wrapped diffuse term (light reaches round the curve of a body under water,
// which plain Lambert does not), a sky/ground ambient and a soft highlight.
// The cookie is projected along the light and sampled twice with different
// drifts; where the two layers' bright threads cross, caustics flicker.
constexpr std::string_view kCommon = R"GLSL(
uniform mat4 engine_ObjectToWorld;
uniform mat3 engine_NormalToWorld;
uniform mat4 engine_WorldToView;
uniform mat4 engine_ViewToClip;
uniform mat4 engine_WorldToClip;
uniform vec4 engine_CameraPosition;
uniform vec4 engine_Time;                // seconds, delta seconds, sin(seconds), cos(seconds)
uniform vec4 engine_ScreenSize;          // width, height, 1 / width, 1 / height (pixels of the target)
uniform vec4 engine_MainLightDirection;  // towards the light; w = intensity (0: no light)
uniform vec4 engine_MainLightColor;
uniform vec4 engine_AmbientSky;
uniform vec4 engine_AmbientGround;
uniform vec4 engine_FogColor;
uniform vec4 engine_FogParams;           // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform sampler2D engine_LightCookie;
uniform vec4 engine_LightCookieParams;   // on, 1 / size, drift, strength

float EngineCookie(vec3 worldPos) {
    if (engine_LightCookieParams.x < 0.5) return 1.0;
    vec3 l = normalize(engine_MainLightDirection.xyz);
    vec3 t = normalize(abs(l.y) < 0.99 ? cross(l, vec3(0.0, 1.0, 0.0)) : cross(l, vec3(1.0, 0.0, 0.0)));
    vec3 b = cross(l, t);
    vec2 p = vec2(dot(worldPos, t), dot(worldPos, b)) * engine_LightCookieParams.y;
    float drift = engine_LightCookieParams.z;
    float c1 = texture(engine_LightCookie, p + vec2(drift * 0.031, drift * 0.017)).r;
    float c2 = texture(engine_LightCookie, p * 1.31 + vec2(-drift * 0.023, drift * 0.029)).r;
    return 0.75 + 1.25 * min(c1, c2) * engine_LightCookieParams.w;
}

vec3 EngineLighting(vec3 albedo, vec3 n, vec3 worldPos, vec3 viewDir, float gloss, float causticStrength) {
    vec3 ambient = mix(engine_AmbientGround.rgb, engine_AmbientSky.rgb, n.y * 0.5 + 0.5);
    vec3 color = albedo * ambient;
    if (engine_MainLightDirection.w > 0.0) {
        vec3 l = normalize(engine_MainLightDirection.xyz);
        vec3 light = engine_MainLightColor.rgb * engine_MainLightDirection.w;
        float wrapped = max((dot(n, l) + 0.25) / 1.25, 0.0);
        float cookie = mix(1.0, EngineCookie(worldPos), causticStrength * smoothstep(-0.2, 0.6, n.y));
        color += albedo * light * wrapped * cookie;
        vec3 h = normalize(l + viewDir);
        color += light * pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss * wrapped;
    }
    return color;
}

// Colours up to 0.8 stay as they are; brighter ones roll off smoothly
// towards 1 instead of clipping, so lit caustics keep their shape.
vec3 EngineToneMap(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + over / (1.0 + over * 5.0);
}

vec3 EngineApplyFog(vec3 color, vec3 worldPos) {
    int mode = int(engine_FogParams.x + 0.5);
    if (mode == 0) return color;
    float d = length(engine_CameraPosition.xyz - worldPos);
    float f;
    if (mode == 1)
        f = clamp((engine_FogParams.w - d) / max(engine_FogParams.w - engine_FogParams.z, 1e-4), 0.0, 1.0);
    else if (mode == 2)
        f = exp(-engine_FogParams.y * d);
    else
        f = exp(-(engine_FogParams.y * d) * (engine_FogParams.y * d));
    return mix(engine_FogColor.rgb, color, f);
}
)GLSL";

// GLSL allows nothing but white space and comments ahead of #version, so this head goes before
// kCommon. The location numbers are a contract with whatever feeds the vertices; kOverlayVertex
// repeats 0, 2 and 3 and has to stay in step.
constexpr std::string_view kVertexHead = R"GLSL(#version 330 core
#define ENGINE_VERTEX 1
layout(location = 0) in vec3 engine_Position;
layout(location = 1) in vec3 engine_Normal;
layout(location = 2) in vec2 engine_UV;
layout(location = 3) in vec4 engine_Color;
)GLSL";

// Declares no output, so each fragment source names its own fragColor. The ENGINE_FRAGMENT and
// ENGINE_VERTEX macros let one piece of text tell with #ifdef which stage it is in.
constexpr std::string_view kFragmentHead = R"GLSL(#version 330 core
#define ENGINE_FRAGMENT 1
)GLSL";

// Both texts are joined once, on the first call for either stage, and live until the program ends.
// ShaderPrelude relies on that: it returns a view into them.
const std::string& Prelude(bool vertex) {
    static const std::string vertexPrelude = std::string(kVertexHead) + std::string(kCommon) + "#line 1\n";
    static const std::string fragmentPrelude = std::string(kFragmentHead) + std::string(kCommon) + "#line 1\n";
    return vertex ? vertexPrelude : fragmentPrelude;
}

// Used by the lit, unlit and error shaders, so a change to an output's name or type has to be made
// in their fragment sources too. Tiling scales with xy, then shifts with zw: UV (0.5, 0.5) under
// (2, 2, 0.25, 0) becomes (1.25, 1.0). The normal is not normalised here, because interpolation
// would shorten it again; the lit fragment shader does it.
constexpr std::string_view kSurfaceVertex = R"GLSL(
uniform vec4 Tiling;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = engine_ObjectToWorld * vec4(engine_Position, 1.0);
    vWorldPos = world.xyz;
    vNormal = engine_NormalToWorld * engine_Normal;
    vUv = engine_UV * Tiling.xy + Tiling.zw;
    vColor = engine_Color;
    gl_Position = engine_WorldToClip * world;
}
)GLSL";

// The order of the last steps matters. Emission is added before tone mapping, so strong glow rolls
// off as well: a channel at 1.3 is 0.5 over, giving 0.8 + 0.5 / 3.5, about 0.94. Fog comes after
// it, so distant surfaces reach the exact fog colour. Back faces turn their normal round, so that
// both sides of a thin sheet are lit properly when culling is off.
constexpr std::string_view kLitFragment = R"GLSL(
uniform vec4 BaseColor;
uniform sampler2D BaseMap;
uniform float Glossiness;
uniform vec4 EmissionColor;
uniform float CausticStrength;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 albedo = BaseColor * texture(BaseMap, vUv) * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 viewDir = normalize(engine_CameraPosition.xyz - vWorldPos);
    vec3 color = EngineLighting(albedo.rgb, n, vWorldPos, viewDir, Glossiness, CausticStrength) + EmissionColor.rgb;
    fragColor = vec4(EngineApplyFog(EngineToneMap(color), vWorldPos), albedo.a);
}
)GLSL";

// Skips both lighting and tone mapping, so colours come out just as texture, tint and vertex
// colour multiply. FogAmount blends between the plain and the fogged colour: 0 ignores fog, 1
// takes it in full.
constexpr std::string_view kUnlitFragment = R"GLSL(
uniform vec4 BaseColor;
uniform sampler2D BaseMap;
uniform float FogAmount;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = BaseColor * texture(BaseMap, vUv) * vColor;
    fragColor = vec4(mix(c.rgb, EngineApplyFog(c.rgb, vWorldPos), FogAmount), c.a);
}
)GLSL";

// Particles arrive as four vertices per particle, all at its centre: UV is
// the corner (0..1), normal.x the size and normal.y the spin in radians.
// The quad opens out in the vertex shader along the camera's right and up.
constexpr std::string_view kParticleVertex = R"GLSL(
out vec2 vCorner;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vec3 centre = (engine_ObjectToWorld * vec4(engine_Position, 1.0)).xyz;
    vec3 right = vec3(engine_WorldToView[0][0], engine_WorldToView[1][0], engine_WorldToView[2][0]);
    vec3 up = vec3(engine_WorldToView[0][1], engine_WorldToView[1][1], engine_WorldToView[2][1]);
    vec2 c = engine_UV * 2.0 - 1.0;
    float s = sin(engine_Normal.y);
    float k = cos(engine_Normal.y);
    vec2 r = vec2(c.x * k - c.y * s, c.x * s + c.y * k);
    vec3 world = centre + (right * r.x + up * r.y) * (engine_Normal.x * 0.5);
    vCorner = c;
    vUv = engine_UV;
    vColor = engine_Color;
    vWorldPos = world;
    gl_Position = engine_WorldToClip * vec4(world, 1.0);
}
)GLSL";

// Rim 0: a soft dot (plankton, motes); Rim 1: a bubble, a bright thin rim
// with a highlight towards the light above.
constexpr std::string_view kParticleFragment = R"GLSL(
uniform vec4 BaseColor;
uniform sampler2D BaseMap;
uniform float Rim;
in vec2 vCorner;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    float dotShape = pow(1.0 - d, 1.5);
    float ring = smoothstep(0.68, 0.9, d) * (1.0 - smoothstep(0.9, 1.0, d));
    float highlight = 1.0 - smoothstep(0.0, 0.3, length(vCorner - vec2(-0.35, 0.4)));
    float bubble = clamp(ring + highlight * 0.9 + 0.07, 0.0, 1.0);
    vec4 c = BaseColor * vColor * texture(BaseMap, vUv);
    fragColor = vec4(EngineApplyFog(c.rgb, vWorldPos), c.a * mix(dotShape, bubble, Rim));
}
)GLSL";

// Opaque magenta that reads no texture, light or fog, so nothing in the scene's settings can tint
// or hide it.
constexpr std::string_view kErrorFragment = R"GLSL(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)GLSL";

// Maps pixels to clip space through the reciprocals in engine_ScreenSize.zw: on a target 1920
// wide, x = 960 gives 960 / 1920 * 2 - 1 = 0, the middle. Pixel y = 0 lands on -1, the bottom
// edge. The incoming z is dropped, so it has no say in what covers what.
constexpr std::string_view kOverlayVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 engine_Position;
layout(location = 2) in vec2 engine_UV;
layout(location = 3) in vec4 engine_Color;
uniform vec4 engine_ScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = engine_UV;
    vColor = engine_Color;
    gl_Position = vec4(engine_Position.xy * engine_ScreenSize.zw * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// Coverage pages (glyph atlases) are one channel: red is the alpha.
constexpr std::string_view kOverlayFragment = R"GLSL(#version 330 core
uniform sampler2D engine_OverlayTexture;
uniform float engine_OverlayCoverage;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(engine_OverlayTexture, vUv);
    fragColor = vColor * mix(t, vec4(1.0, 1.0, 1.0, t.r), engine_OverlayCoverage);
}
)GLSL";

// Without a value the default is all zeros, as BaseMap has below. Colours and Tiling are
// multiplied in the shaders, so they need an explicit default or they would come out black or
// squeeze every UV into one point.
ShaderPropertyDecl Property(std::string name, ShaderPropertyType type, glm::vec4 value = glm::vec4(0.0f)) {
    ShaderPropertyDecl d;
    d.Name = std::move(name);
    d.Type = type;
    d.Default = value;
    return d;
}

// The number travels in x of the vec4 default, with the other three components zero. Nothing here
// clamps it, so pass a value inside the limits.
ShaderPropertyDecl RangeProperty(std::string name, float value, float lowest, float highest) {
    ShaderPropertyDecl d = Property(std::move(name), ShaderPropertyType::Range, glm::vec4(value, 0.0f, 0.0f, 0.0f));
    d.Limits = {lowest, highest};
    return d;
}

Shader* Make(std::string name, std::string_view vertex, std::string_view fragment, std::vector<ShaderPropertyDecl> properties) {
    auto* shader = new Shader(); // lives for the whole run, like the built-in it stands for
    shader->SetName(std::move(name));
    shader->VertexSource = std::string(vertex);
    shader->FragmentSource = std::string(fragment);
    shader->Properties = std::move(properties);
    // Called last, so that Refresh finds the name, both sources and the properties in place.
    shader->Refresh();
    return shader;
}

// Plain pointers to objects that are never deleted here. A new member also has to join the list in
// FindBuiltinShader, or it cannot be found by name.
struct Builtins {
    Shader* lit;
    Shader* unlit;
    Shader* particle;
    Shader* error;
};

// The function static makes the set exactly once, even when several threads ask first at the same
// time. Nothing called while it is being built, Refresh included, may come back to
// FindBuiltinShader or Shader::Fallback: entering a static's initialisation again from within is
// undefined behaviour.
const Builtins& AllBuiltins() {
    static const Builtins builtins = [] {
        const glm::vec4 white(1.0f);
        // Scale 1 and offset 0: UVs pass through unchanged.
        const glm::vec4 tiling(1.0f, 1.0f, 0.0f, 0.0f);
        Builtins b{};
        // Each name repeats a uniform in kSurfaceVertex or kLitFragment letter for letter; rename
        // both together.
        b.lit = Make("Standard/Lit", kSurfaceVertex, kLitFragment,
                     {Property("BaseColor", ShaderPropertyType::Color, white), Property("BaseMap", ShaderPropertyType::Texture),
                      Property("Tiling", ShaderPropertyType::Vector, tiling), RangeProperty("Glossiness", 0.2f, 0.0f, 1.0f),
                      Property("EmissionColor", ShaderPropertyType::Color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)),
                      RangeProperty("CausticStrength", 1.0f, 0.0f, 1.0f)});
        b.unlit = Make("Standard/Unlit", kSurfaceVertex, kUnlitFragment,
                       {Property("BaseColor", ShaderPropertyType::Color, white), Property("BaseMap", ShaderPropertyType::Texture),
                        Property("Tiling", ShaderPropertyType::Vector, tiling), RangeProperty("FogAmount", 1.0f, 0.0f, 1.0f)});
        // No Tiling here, since kParticleVertex passes the corner UV straight on. Rim starts at 0,
        // the soft dot.
        b.particle = Make("Standard/Particle", kParticleVertex, kParticleFragment,
                          {Property("BaseColor", ShaderPropertyType::Color, white), Property("BaseMap", ShaderPropertyType::Texture),
                           RangeProperty("Rim", 0.0f, 0.0f, 1.0f)});
        // The fragment's alpha fades towards the edge of the dot, which shows only with blending.
        b.particle->Blend = BlendMode::AlphaBlend;
        // With depth writes on, the faint parts of a near particle would hide those drawn behind
        // it later.
        b.particle->DepthWrite = false;
        // The quad is built in the vertex shader to face the camera, so there is no back worth
        // culling, and its winding does not matter.
        b.particle->Cull = CullMode::Off;
        b.particle->RenderQueue = 3000;
        // Tiling is declared because kSurfaceVertex reads it; the flat colour looks the same
        // whatever its value.
        b.error = Make("Hidden/Error", kSurfaceVertex, kErrorFragment, {Property("Tiling", ShaderPropertyType::Vector, tiling)});
        return b;
    }();
    return builtins;
}

} // namespace

std::string_view ShaderPrelude(bool vertex) noexcept { return Prelude(vertex); }

// The match is exact and case-sensitive, and "Hidden/Error" can be found like the others. Callers
// get the shared object itself, so a change made through the pointer shows wherever that shader is
// used.
Shader* FindBuiltinShader(std::string_view name) {
    const Builtins& b = AllBuiltins();
    for (Shader* s : {b.lit, b.unlit, b.particle, b.error})
        if (s->GetName() == name) return s;
    return nullptr;
}

// The same object that FindBuiltinShader returns for "Hidden/Error". It is never null, as Make
// always returns a new Shader.
Shader& Shader::Fallback() { return *AllBuiltins().error; }

// Compile these two as they are: each starts with its own #version, which could not follow the
// prelude's.
std::string_view OverlayVertexSource() noexcept { return kOverlayVertex; }
std::string_view OverlayFragmentSource() noexcept { return kOverlayFragment; }

} // namespace engine
