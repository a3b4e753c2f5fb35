// From ModelSettings to a mesh: picks the builder of the kind, and answers
// what the rest of the presentation needs to know about a kind.
#pragma once

#include <cstdint>

#include "engine/render/mesh.hpp"
#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

// The mesh of `settings` posed at `time` seconds of idle motion (0 is the
// resting pose; kinds that do not move ignore it).
[[nodiscard]] engine::MeshData BuildModel(const ModelSettings& settings, float time = 0.0f);
// The same into `out`, reusing the memory of `builder` and `out`: for
// models posed every frame. With `paint` false the colours are left as
// placeholders (see MeshBuilder::SetPainting); the vertices come in the same
// order at every time, so the colours of another pose fit them.
void BuildModelInto(const ModelSettings& settings, float time, MeshBuilder& builder, engine::MeshData& out, bool paint = true);

// Whether the kind's pose changes with time.
[[nodiscard]] bool KindMoves(ModelKind kind) noexcept;

// A generated picture a kind is drawn with, through its renderer's values.
enum class ModelSurface : std::int32_t { Plain = 0, Sand = 1 };
[[nodiscard]] ModelSurface SurfaceOf(ModelKind kind) noexcept;

} // namespace project::presentation
