#include "engine/audio/mixer_gains.hpp"

namespace engine::audio {

MixerGains::MixerGains(std::span<const int> parents)
    : nodes_(std::make_unique<Node[]>(parents.size())), count_(static_cast<int>(parents.size())) {
    for (int i = 0; i < count_; ++i) nodes_[i].parent = parents[static_cast<std::size_t>(i)] < i ? parents[static_cast<std::size_t>(i)] : -1;
}

void MixerGains::SetGain(int group, float gain) noexcept {
    if (group >= 0 && group < count_) nodes_[group].gain.store(gain, std::memory_order_relaxed);
}

float MixerGains::ChainGain(int group) const noexcept {
    float gain = 1.0f;
    // Parents are always earlier groups, so the walk ends.
    for (int g = group; g >= 0 && g < count_; g = nodes_[g].parent) gain *= nodes_[g].gain.load(std::memory_order_relaxed);
    return gain;
}

} // namespace engine::audio
