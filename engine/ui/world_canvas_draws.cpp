#include "engine/ui/world_canvas_draws.hpp"

#include <string_view>

#include "engine/core/scene_object.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {

constexpr std::string_view kVertex = R"GLSL(
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = engine_UV;
    vColor = engine_Color;
    gl_Position = engine_WorldToClip * (engine_ObjectToWorld * vec4(engine_Position, 1.0));
}
)GLSL";

constexpr std::string_view kFragment = R"GLSL(
uniform vec4 BaseColor;
uniform sampler2D BaseMap;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = BaseColor * texture(BaseMap, vUv) * vColor; }
)GLSL";

const ShaderPropertyId kWorldBaseMap = ShaderPropertyToId("BaseMap");

Shader& WorldInterfaceShader() {
    static Shader* shader = [] {
        auto* s = new Shader(); // lives for the whole run, like the built-in shaders
        s->SetName("Interface/World");
        s->VertexSource = std::string(kVertex);
        s->FragmentSource = std::string(kFragment);
        ShaderPropertyDecl color;
        color.Name = "BaseColor";
        color.Type = ShaderPropertyType::Color;
        color.Default = glm::vec4(1.0f);
        ShaderPropertyDecl map;
        map.Name = "BaseMap";
        map.Type = ShaderPropertyType::Texture;
        s->Properties = {color, map};
        s->Blend = BlendMode::AlphaBlend;
        s->DepthWrite = false;
        s->Cull = CullMode::Off;
        s->RenderQueue = 3000;
        s->Refresh();
        return s;
    }();
    return *shader;
}

// Every four vertices become one quad of two triangles, and a remainder below four is left out.
// With 8 vertices already in the mesh, the next quad has first = 8 and the indices 8, 9, 10, 10,
// 11, 8.
void AppendQuads(const UiDrawItem& item, MeshData& data) {
    const std::uint32_t quads = item.vertexCount / 4;
    for (std::uint32_t q = 0; q < quads; ++q) {
        const auto first = static_cast<std::uint32_t>(data.positions.size());
        for (int i = 0; i < 4; ++i) {
            const UiVertex& v = item.vertices[static_cast<std::size_t>(q) * 4 + static_cast<std::size_t>(i)];
            data.positions.push_back(v.position);
            // Turns v over, so 0.25 becomes 0.75.
            data.uvs.emplace_back(v.uv.x, 1.0f - v.uv.y);
            const Color c = v.color * item.tint;
            data.colors.emplace_back(c.r, c.g, c.b, c.a);
        }
        data.indices.insert(data.indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
}

} // namespace

Material& WorldInterfaceMaterial() {
    static Material* material = [] {
        auto* m = new Material(WorldInterfaceShader()); // lives for the whole run
        m->SetName("World Interface Material");
        return m;
    }();
    return *material;
}

// The pool only grows when a build needs more runs than it holds. Each run is allocated on its
// own, so growing the vector does not move the meshes and blocks that draws already point at.
WorldCanvasDraws::Run& WorldCanvasDraws::NextRun() {
    if (used_ == runs_.size()) {
        runs_.push_back(std::make_unique<Run>());
        runs_.back()->mesh.SetName("World Canvas Run");
    }
    Run& run = *runs_[used_++];
    // A reused run still holds its last contents; without clearing, old quads would be drawn again
    // and an untextured run would keep an old texture.
    run.data.Clear();
    run.block.Clear();
    return run;
}

void WorldCanvasDraws::Build(const UiDrawList& list, GlyphPageUploads& glyphs, std::vector<SceneDraw>& out) {
    used_ = 0;
    for (const UiCanvasBatch& batch : list.batches) {
        if (batch.space != CanvasSpace::World || batch.itemCount == 0) continue;
        const std::size_t firstDraw = out.size();
        Bounds bounds;
        bool hasBounds = false;
        Run* run = nullptr;
        const UiDrawItem* runItem = nullptr;
        const auto finish = [&] {
            if (!run) return;
            run->mesh.SwapData(run->data);
            const Bounds& b = run->mesh.GetBounds();
            if (hasBounds) {
                bounds.Encapsulate(b);
            } else {
                bounds = b;
                hasBounds = true;
            }
            Material* material = runItem->material ? runItem->material : &WorldInterfaceMaterial();
            out.push_back({{&run->mesh, material, &run->block, glm::mat4(1.0f)}, {}, 0, batch.sortOrder});
            run = nullptr;
        };
        for (std::uint32_t i = 0; i < batch.itemCount; ++i) {
            const UiDrawItem& item = list.items[batch.firstItem + i];
            if (item.tint.a <= 0.0f || item.vertexCount < 4) continue;
            if (run && (item.texture != runItem->texture || item.material != runItem->material)) finish();
            if (!run) {
                run = &NextRun();
                runItem = &item;
                if (item.texture.IsGlyphPage())
                    run->block.SetTexture(kWorldBaseMap, &glyphs.Picture(*item.texture.atlas, item.texture.atlasPage));
                else if (item.texture.texture)
                    run->block.SetTexture(kWorldBaseMap, item.texture.texture);
            }
            AppendQuads(item, run->data);
        }
        finish();
        const int layer = batch.canvas ? batch.canvas->GetSceneObject().Layer() : 0;
        for (std::size_t d = firstDraw; d < out.size(); ++d) {
            out[d].bounds = bounds;
            out[d].layer = layer;
        }
    }
}

} // namespace engine::ui
