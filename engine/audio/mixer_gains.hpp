// Internal: the gains of a mixer's groups as the sound thread reads them.
// The main thread stores each group's amplitude factor; the sound thread
// multiplies a voice's group with its parents up to the root, every buffer.
// Lock-free: one relaxed atomic per group; the tree never changes shape.
#pragma once

#include <atomic>
#include <memory>
#include <span>

namespace engine::audio {

class MixerGains {
public:
    // parents[i] is the parent of group i (-1 for the root), always an
    // earlier group.
    explicit MixerGains(std::span<const int> parents);

    void SetGain(int group, float gain) noexcept;
    // The product of the group's gain and its ancestors'; 1 for a group
    // that does not exist.
    [[nodiscard]] float ChainGain(int group) const noexcept;
    [[nodiscard]] int Count() const noexcept { return count_; }

private:
    struct Node {
        std::atomic<float> gain{1.0f};
        int parent = -1;
    };
    std::unique_ptr<Node[]> nodes_;
    int count_ = 0;
};

} // namespace engine::audio
