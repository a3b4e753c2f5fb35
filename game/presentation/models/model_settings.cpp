#include "game/presentation/models/model_settings.hpp"

#include <algorithm>
#include <cmath>

namespace project::presentation {

void OctopusShape::Describe(engine::TypeBuilder<OctopusShape>& t) {
    t.Field("MantleLength", &OctopusShape::MantleLength)
        .Field("MantleWidth", &OctopusShape::MantleWidth)
        .Field("MantleTilt", &OctopusShape::MantleTilt)
        .Field("MantlePoint", &OctopusShape::MantlePoint)
        .Field("ArmLength", &OctopusShape::ArmLength)
        .Field("ArmThickness", &OctopusShape::ArmThickness)
        .Field("ArmCurl", &OctopusShape::ArmCurl)
        .Field("ArmWave", &OctopusShape::ArmWave)
        .Field("ArmLift", &OctopusShape::ArmLift)
        .Field("ArmTrail", &OctopusShape::ArmTrail)
        .Field("Mottling", &OctopusShape::Mottling)
        .Field("Papillae", &OctopusShape::Papillae)
        .Field("MotionAmount", &OctopusShape::MotionAmount);
}

int ModelSettings::Segments(int base) const noexcept {
    // The clamp bounds the cost of extreme details. A base of 36 at detail 0.5 gives 18; a base of
    // 8 at 0.1 rounds to 1 and is raised to 3.
    const float scaled = static_cast<float>(base) * std::clamp(detail, 0.1f, 8.0f);
    return std::max(3, static_cast<int>(std::lround(scaled)));
}

} // namespace project::presentation
