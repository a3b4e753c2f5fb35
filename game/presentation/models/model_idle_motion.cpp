/*
 * Runs a private clock for an animated model and rebuilds its mesh at that clock's time, at most
 * once per update.
 */
#include "game/presentation/models/model_idle_motion.hpp"

#include "engine/core/engine.hpp"
#include "game/presentation/models/model_catalogue.hpp"
#include "game/presentation/models/procedural_model.hpp"

namespace project::presentation {

// Phase is read here alone, so changing it later does not shift a running clock.
void ModelIdleMotion::OnStart() { clock_ = Phase; }

void ModelIdleMotion::OnUpdate() {
    engine::Engine* engine = GetEngine();
    if (!engine) return;
    // Headless nothing is drawn, and posing is by far the costliest work of
    // an unattended run's frame.
    if (engine->IsHeadless()) return;
    const engine::Time& time = engine->GetTime();
    Advance(static_cast<float>(UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()));
}

void ModelIdleMotion::Advance(float deltaTime) {
    // Speed scales the pose clock but not the wait between poses: with Speed 2, Interval 0.1 and
    // steps of 0.05, every second call poses, 0.2 further on.
    clock_ += deltaTime * Speed;
    sinceLastPose_ += deltaTime;
    if (sinceLastPose_ < Interval) return;
    // Time beyond the interval is dropped, so a long frame does not cause a burst of poses.
    sinceLastPose_ = 0.0f;
    ProceduralModel* model = GetComponent<ProceduralModel>();
    if (!model || !KindMoves(model->Kind)) return;
    poseTime_ = clock_;
    model->Build(poseTime_);
}

void ModelIdleMotion::Describe(engine::TypeBuilder<ModelIdleMotion>& t) {
    t.Field("Speed", &ModelIdleMotion::Speed)
        .Field("Phase", &ModelIdleMotion::Phase)
        .Field("Interval", &ModelIdleMotion::Interval)
        .Field("UseUnscaledTime", &ModelIdleMotion::UseUnscaledTime);
}

} // namespace project::presentation
