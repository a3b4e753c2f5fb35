// The two shaders that draw a frame-time graph in one interface image:
// "FrameGraph/Full" (up to 512 columns, soft edges, guide lines at the
// thresholds) and "FrameGraph/Light" (up to 128 columns, flat bars, for slow
// graphics chips). Both are made in code on first use and live for the run.
//
// What a material with either shader reads (graph_shader_binding.hpp writes it):
//   GraphValues       vec4[kFullColumns / 4] (Light: [kLightColumns / 4]):
//                     column heights 0..1, four to an element, column i in
//                     GraphValues[i / 4][i % 4]; column 0 is drawn at the left
//   GraphLength       float, the number of columns across the image
//   GraphAverage      float, the height of the average line; -1: no line
//   GoodThreshold, CautionThreshold
//                     floats 0..1
//   GoodColor, CautionColor, CriticalColor
//                     colours
// Colouring: a column lower than the lower threshold takes the good colour,
// one from it to below the higher threshold the caution colour, one at or
// above the higher threshold the critical colour. So thresholds of
// (good 1, caution 0.9) paint a GPU-time graph green below 90 % of the
// budget, yellow to 100 % and red over budget; thresholds of -1 paint every
// column in the critical colour. The image's own colour tints the result.
#pragma once

#include <string_view>

namespace engine {
class Shader;
}

namespace veltrane::extensions::framegraph {

namespace GraphShaders {

inline constexpr int kFullColumns = 512;
inline constexpr int kLightColumns = 128;
inline constexpr std::string_view kFullName = "FrameGraph/Full";
inline constexpr std::string_view kLightName = "FrameGraph/Light";

[[nodiscard]] engine::Shader& Full();
[[nodiscard]] engine::Shader& Light();

} // namespace GraphShaders

} // namespace veltrane::extensions::framegraph
