// Gentle idle movement for a ProceduralModel on the same object: arms that
// curl and uncurl, fins and tails that beat, antennae that sway. Every frame
// it poses the model again at its own clock, which runs at Speed times the
// game's time from Phase seconds on; a model whose kind does not move is
// left alone. A headless engine draws nothing, so there it poses nothing.
//
// Posing rebuilds the model's mesh, a few thousand vertices: cheap for the
// handful of animals on screen, not meant for every rock of a reef. Set
// Interval above 0 to pose less often than every frame (seconds between
// poses).
#pragma once

#include "engine/core/component.hpp"

namespace project::presentation {

class ProceduralModel;

class ModelIdleMotion final : public engine::Component {
    ENGINE_OBJECT(ModelIdleMotion, engine::Component)

public:
    float Speed = 1.0f;
    float Phase = 0.0f;
    float Interval = 0.0f;
    bool UseUnscaledTime = false;

    // The pose time last given to the model.
    [[nodiscard]] float PoseTime() const noexcept { return poseTime_; }
    // Advances this motion by `deltaTime` seconds of its own clock and
    // poses the model when the interval has passed; what OnUpdate does with
    // the frame's time when the engine draws.
    void Advance(float deltaTime);

    void OnStart() override;
    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<ModelIdleMotion>& t);

private:
    float clock_ = 0.0f;
    float sinceLastPose_ = 0.0f;
    float poseTime_ = 0.0f;
};

} // namespace project::presentation
