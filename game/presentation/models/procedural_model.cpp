/*
 * Keeps one mesh in step with a component's public fields and on show in the object's renderer.
 * Creation builds the resting pose, and later calls to Build pose the same mesh again through
 * builder_ and scratch_. The colours of the last painted build are kept with the settings they
 * were painted for, and the two together decide whether the next build paints or reuses them.
 */
#include "game/presentation/models/procedural_model.hpp"

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/renderer.hpp"
#include "game/presentation/models/generated_textures.hpp"
#include "game/presentation/models/model_catalogue.hpp"

namespace project::presentation {

ProceduralModel::ProceduralModel() = default;
ProceduralModel::~ProceduralModel() = default;

ModelSettings ProceduralModel::Settings() const {
    ModelSettings s;
    s.kind = Kind;
    s.seed = static_cast<std::uint32_t>(Seed);
    s.detail = Detail;
    s.palette.reserve(Palette.size());
    for (const engine::Color& c : Palette) s.palette.emplace_back(c.r, c.g, c.b, c.a);
    s.size = Size;
    s.count = Count;
    s.octopus = Octopus;
    return s;
}

void ProceduralModel::Build(float time) {
    if (!mesh_) {
        mesh_ = std::make_unique<engine::Mesh>();
        mesh_->SetName(GetName());
    }
    try {
        const ModelSettings settings = Settings();
        // Empty colours_ mean that nothing has been painted yet or that the last build failed. The
        // comparison alone would not do, since built_ starts with default settings that the fields
        // may equal.
        const bool repaint = colours_.empty() || !(settings == built_);
        BuildModelInto(settings, time, builder_, scratch_, repaint);
        if (repaint) {
            colours_ = scratch_.colors;
            built_ = settings;
        } else if (colours_.size() == scratch_.colors.size()) {
            // Colours carry over by vertex index, so a spot painted on vertex 12 stays on vertex
            // 12 wherever the pose moves it.
            scratch_.colors = colours_;
        } else {
            // A pose with other vertices than the painted one: paint it afresh.
            BuildModelInto(settings, time, builder_, scratch_, true);
            colours_ = scratch_.colors;
        }
        mesh_->SwapData(scratch_);
    } catch (const engine::Error& e) {
        // A bad setting in one model must not take the scene down with it.
        engine::Log::Error(fmt::format("[ProceduralModel] '{}' could not build its {}: {}", GetName(), engine::EnumName(Kind), e.what()),
                           this);
        scratch_.Clear();
        // Makes the next Build paint again, even with unchanged settings.
        colours_.clear();
        mesh_->SetData({});
    }
    engine::MeshRenderer& renderer = RendererOfObject();
    if (renderer.SharedMesh.Get() != mesh_.get()) {
        renderer.SharedMesh = mesh_.get();
        ApplySurface(renderer);
    }
}

void ProceduralModel::OnCreate() { Build(0.0f); }

void ProceduralModel::OnDestroy() {
    // A renderer that has since been given another mesh keeps it; only a pointer to this
    // component's own mesh is cleared, before that mesh is freed.
    if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && renderer->SharedMesh.Get() == mesh_.get())
        renderer->SharedMesh = nullptr;
}

engine::MeshRenderer& ProceduralModel::RendererOfObject() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) return *renderer;
    return *GetSceneObject().AddComponent<engine::MeshRenderer>();
}

void ProceduralModel::ApplySurface(engine::MeshRenderer& renderer) const {
    if (SurfaceOf(Kind) != ModelSurface::Sand) return;
    engine::MaterialPropertyBlock block;
    // Read first, so that properties already set on the renderer survive the write below.
    renderer.GetPropertyBlock(block);
    block.SetTexture("BaseMap", &SharedSandTexture());
    renderer.SetPropertyBlock(block);
}

void ProceduralModel::Describe(engine::TypeBuilder<ProceduralModel>& t) {
    t.Field("Kind", &ProceduralModel::Kind)
        .Field("Seed", &ProceduralModel::Seed)
        .Field("Detail", &ProceduralModel::Detail)
        .Field("Palette", &ProceduralModel::Palette)
        .Field("Size", &ProceduralModel::Size)
        .Field("Count", &ProceduralModel::Count)
        .Field("Octopus", &ProceduralModel::Octopus)
        .Method("Build", &ProceduralModel::Build);
}

} // namespace project::presentation
