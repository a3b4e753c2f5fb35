#include "foundation/framegraph/graph_shaders.hpp"

#include <string>

#include "engine/render/shader.hpp"

namespace veltrane::extensions::framegraph {

namespace {

constexpr std::string_view kVertex = R"GLSL(
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = engine_UV;       // interface images: u across, v up from the bottom
    vColor = engine_Color;
    gl_Position = engine_WorldToClip * (engine_ObjectToWorld * vec4(engine_Position, 1.0));
}
)GLSL";

// Shared by both: the inputs and the column look-up. GRAPH_COLUMNS is set
// in front of it.
constexpr std::string_view kFragmentCommon = R"GLSL(
uniform vec4 GraphValues[GRAPH_COLUMNS / 4];
uniform float GraphLength;
uniform float GraphAverage;
uniform float GoodThreshold;
uniform float CautionThreshold;
uniform vec4 GoodColor;
uniform vec4 CautionColor;
uniform vec4 CriticalColor;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;

float Columns() { return clamp(GraphLength, 1.0, float(GRAPH_COLUMNS)); }

float ColumnValue(int column) { return GraphValues[column / 4][column % 4]; }

vec4 ColumnColor(float value) {
    float lower = min(GoodThreshold, CautionThreshold);
    float upper = max(GoodThreshold, CautionThreshold);
    if (value < lower) return GoodColor;
    if (value < upper) return CautionColor;
    return CriticalColor;
}
)GLSL";

// Soft bar tops and average line a pixel wide whatever the image's size,
// faint guide lines at the two thresholds, and a dark wash behind, so the
// graph reads over the bright reef.
constexpr std::string_view kFullFragment = R"GLSL(
float Line(float y, float at, float pixel) {
    return 1.0 - smoothstep(0.5 * pixel, 1.5 * pixel, abs(y - at));
}
void main() {
    float columns = Columns();
    int column = int(clamp(floor(vUv.x * columns), 0.0, columns - 1.0));
    float value = ColumnValue(column);
    float pixel = max(fwidth(vUv.y), 1e-4);
    float bar = 1.0 - smoothstep(value - pixel, value, vUv.y);
    bar *= step(1e-5, value);
    vec4 color = vec4(0.0, 0.0, 0.0, 0.35);
    vec4 barColor = ColumnColor(value);
    barColor.rgb *= mix(0.75, 1.0, vUv.y / max(value, 1e-4));
    color = mix(color, vec4(barColor.rgb, 1.0), bar * barColor.a);
    float guides = max(Line(vUv.y, GoodThreshold, pixel), Line(vUv.y, CautionThreshold, pixel));
    color = mix(color, vec4(1.0, 1.0, 1.0, 0.6), 0.25 * guides * (1.0 - bar));
    if (GraphAverage >= 0.0) color = mix(color, vec4(1.0, 1.0, 1.0, 0.95), Line(vUv.y, GraphAverage, pixel));
    fragColor = color * vColor;
}
)GLSL";

constexpr std::string_view kLightFragment = R"GLSL(
void main() {
    float columns = Columns();
    int column = int(clamp(floor(vUv.x * columns), 0.0, columns - 1.0));
    float value = ColumnValue(column);
    vec4 color = vUv.y <= value ? ColumnColor(value) : vec4(0.0, 0.0, 0.0, 0.35);
    if (GraphAverage >= 0.0 && abs(vUv.y - GraphAverage) <= fwidth(vUv.y)) color = vec4(1.0);
    fragColor = color * vColor;
}
)GLSL";

engine::ShaderPropertyDecl Declare(std::string name, engine::ShaderPropertyType type, glm::vec4 value) {
    engine::ShaderPropertyDecl d;
    d.Name = std::move(name);
    d.Type = type;
    d.Default = value;
    return d;
}

engine::Shader& Make(std::string_view name, int columns, std::string_view fragment) {
    using engine::ShaderPropertyType;
    auto* shader = new engine::Shader(); // lives for the whole run, like the engine's own shaders
    shader->SetName(std::string(name));
    shader->VertexSource = std::string(kVertex);
    shader->FragmentSource =
        "#define GRAPH_COLUMNS " + std::to_string(columns) + "\n" + std::string(kFragmentCommon) + std::string(fragment);
    shader->Properties = {
        Declare("GraphLength", ShaderPropertyType::Float, glm::vec4(static_cast<float>(columns), 0.0f, 0.0f, 0.0f)),
        Declare("GraphAverage", ShaderPropertyType::Float, glm::vec4(-1.0f, 0.0f, 0.0f, 0.0f)),
        Declare("GoodThreshold", ShaderPropertyType::Float, glm::vec4(0.7f, 0.0f, 0.0f, 0.0f)),
        Declare("CautionThreshold", ShaderPropertyType::Float, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)),
        Declare("GoodColor", ShaderPropertyType::Color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)),
        Declare("CautionColor", ShaderPropertyType::Color, glm::vec4(1.0f, 0.92156863f, 0.015686275f, 1.0f)),
        Declare("CriticalColor", ShaderPropertyType::Color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)),
    };
    shader->Blend = engine::BlendMode::AlphaBlend;
    shader->DepthWrite = false;
    shader->DepthTest = false;
    shader->Cull = engine::CullMode::Off;
    shader->RenderQueue = 3000;
    shader->Refresh();
    return *shader;
}

} // namespace

engine::Shader& GraphShaders::Full() {
    static engine::Shader& shader = Make(kFullName, kFullColumns, kFullFragment);
    return shader;
}

engine::Shader& GraphShaders::Light() {
    static engine::Shader& shader = Make(kLightName, kLightColumns, kLightFragment);
    return shader;
}

} // namespace veltrane::extensions::framegraph
