#include "game/presentation/models/model_catalogue.hpp"

#include "engine/core/errors.hpp"
#include "game/presentation/models/coral_builders.hpp"
#include "game/presentation/models/crustacean_builders.hpp"
#include "game/presentation/models/fish_builders.hpp"
#include "game/presentation/models/octopus_builder.hpp"
#include "game/presentation/models/prop_builders.hpp"
#include "game/presentation/models/scenery_builders.hpp"
#include "game/presentation/models/shellfish_builders.hpp"
#include "game/presentation/models/weed_builders.hpp"

namespace project::presentation {

namespace {

void Build(const ModelSettings& s, float t, MeshBuilder& m) {
    switch (s.kind) {
    case ModelKind::SeaFloor: BuildSeaFloor(m, s); return;
    case ModelKind::Rock: BuildRock(m, s); return;
    case ModelKind::BranchingCoral: BuildBranchingCoral(m, s); return;
    case ModelKind::FanCoral: BuildFanCoral(m, s); return;
    case ModelKind::MoundCoral: BuildMoundCoral(m, s); return;
    case ModelKind::Sponge: BuildSponge(m, s); return;
    case ModelKind::Anemone: BuildAnemone(m, s); return;
    case ModelKind::Urchin: BuildUrchin(m, s); return;
    case ModelKind::Kelp: BuildKelp(m, s); return;
    case ModelKind::Weed: BuildWeed(m, s); return;
    case ModelKind::SkyDome: BuildSkyDome(m, s); return;
    case ModelKind::LightShafts: BuildLightShafts(m, s); return;
    case ModelKind::SeaSurface: BuildSeaSurface(m, s, t); return;
    case ModelKind::Pebbles: BuildPebbles(m, s); return;
    case ModelKind::Octopus: BuildOctopus(m, s, t); return;
    case ModelKind::ShoreCrab: BuildShoreCrab(m, s, t); return;
    case ModelKind::Prawn: BuildPrawn(m, s, t); return;
    case ModelKind::Mussels: BuildMussels(m, s); return;
    case ModelKind::VelvetCrab: BuildVelvetCrab(m, s, t); return;
    case ModelKind::EdibleCrab: BuildEdibleCrab(m, s, t); return;
    case ModelKind::QueenScallop: BuildQueenScallop(m, s, t); return;
    case ModelKind::HermitCrab: BuildHermitCrab(m, s, t); return;
    case ModelKind::Shanny: BuildShanny(m, s, t); return;
    case ModelKind::Lobster: BuildLobster(m, s, t); return;
    case ModelKind::Conger: BuildConger(m, s, t); return;
    case ModelKind::Moray: BuildMoray(m, s, t); return;
    case ModelKind::Grouper: BuildGrouper(m, s, t); return;
    case ModelKind::Dolphin: BuildDolphin(m, s, t); return;
    case ModelKind::Catshark: BuildCatshark(m, s, t); return;
    case ModelKind::SpiderCrab: BuildSpiderCrab(m, s, t); return;
    case ModelKind::Boat: BuildBoat(m, s); return;
    case ModelKind::Tanker: BuildTanker(m, s); return;
    case ModelKind::GhostNet: BuildGhostNet(m, s); return;
    case ModelKind::Sun: BuildSun(m, s); return;
    case ModelKind::OilSlick: BuildOilSlick(m, s); return;
    case ModelKind::Plankton: BuildPlankton(m, s); return;
    }
    throw engine::ArgumentOutOfRangeError("kind", std::to_string(static_cast<int>(s.kind)), "There is no model of this kind.");
}

} // namespace

// A new builder has painting switched on, so this mesh has its real colours.
engine::MeshData BuildModel(const ModelSettings& settings, float time) {
    MeshBuilder builder;
    Build(settings, time, builder);
    return builder.Finish();
}

// The builder must come in empty, or its earlier contents become part of this mesh. FinishInto
// empties it again, so the same one can be passed for every pose.
void BuildModelInto(const ModelSettings& settings, float time, MeshBuilder& builder, engine::MeshData& out, bool paint) {
    builder.SetPainting(paint);
    Build(settings, time, builder);
    // The builder outlives this call, so painting goes back on and does not stay off for its next
    // use.
    builder.SetPainting(true);
    builder.FinishInto(out);
}

// A new kind that moves must be added here by hand: the default answers false, and ModelIdleMotion
// then never poses it.
bool KindMoves(ModelKind kind) noexcept {
    switch (kind) {
    case ModelKind::SeaSurface:
    case ModelKind::Octopus:
    case ModelKind::ShoreCrab:
    case ModelKind::Prawn:
    case ModelKind::VelvetCrab:
    case ModelKind::EdibleCrab:
    case ModelKind::QueenScallop:
    case ModelKind::HermitCrab:
    case ModelKind::Shanny:
    case ModelKind::Lobster:
    case ModelKind::Conger:
    case ModelKind::Moray:
    case ModelKind::Grouper:
    case ModelKind::Dolphin:
    case ModelKind::Catshark:
    case ModelKind::SpiderCrab: return true;
    default: return false;
    }
}

ModelSurface SurfaceOf(ModelKind kind) noexcept { return kind == ModelKind::SeaFloor ? ModelSurface::Sand : ModelSurface::Plain; }

} // namespace project::presentation
