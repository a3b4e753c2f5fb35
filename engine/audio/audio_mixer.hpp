// AudioMixer: a data asset with a tree of named groups, each with a volume
// in decibels, some of them exposed as named parameters that code and the
// console set ("MusicVolume" = -12). A sound source sends its sounds to one
// group; what it plays is scaled by that group's volume and every parent's,
// on the sound thread, so a change is heard within one mixing buffer.
//
//   {"type": "AudioMixer", "name": "Main Mixer", "fields": {"Groups": [
//       {"Name": "Master", "ExposedAs": "MasterVolume"},
//       {"Name": "Music", "Parent": "Master", "Volume": -4, "ExposedAs": "MusicVolume"}]}}
//
// The first group is the root and has no parent; every other group's
// parent is an earlier group (the root when left out). Names are unique and
// not empty, and so are the exposed names; volumes lie in [-80, 20] dB. A
// file that breaks any of this is refused, naming the group. A mixer made
// in code starts with one group, "Master", exposed as "MasterVolume".
//
// Main thread only, apart from Gains(), which the sound thread reads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/audio/mixer_gains.hpp"

namespace engine::audio {

struct AudioMixerGroup {
    static constexpr std::string_view TypeName = "AudioMixerGroup";
    std::string Name;
    std::string Parent;
    float Volume = 0.0f;
    // The exposed parameter that sets Volume; empty for none.
    std::string ExposedAs;

    static void Describe(TypeBuilder<AudioMixerGroup>& t);
};

// What is wrong with a group list, or nothing: the index of the group at
// fault (the list's size when the list itself is wrong) and why.
struct MixerGroupProblem {
    std::size_t index = 0;
    std::string message;
};
[[nodiscard]] std::optional<MixerGroupProblem> FindGroupProblem(const std::vector<AudioMixerGroup>& groups);

class AudioMixer final : public Asset {
    ENGINE_OBJECT(AudioMixer, Asset)

public:
    AudioMixer();

    [[nodiscard]] const std::vector<AudioMixerGroup>& Groups() const noexcept { return groups_; }
    // Replaces the groups (and resets every volume to the new list's).
    // Throws ArgumentError ("groups") with FindGroupProblem's message.
    void SetGroups(std::vector<AudioMixerGroup> groups);
    // By exact name; -1 when there is none.
    [[nodiscard]] int FindGroup(std::string_view name) const noexcept;

    // Sets an exposed parameter, clamped to [-80, 20] dB. False when the
    // mixer exposes no parameter of that name (nothing changes). Throws
    // ArgumentOutOfRangeError ("value") for NaN.
    bool SetFloat(std::string_view name, float decibels);
    // The exposed parameter's value in dB, or nothing when there is none.
    [[nodiscard]] std::optional<float> GetFloat(std::string_view name) const;
    // The exposed names, in group order.
    [[nodiscard]] std::vector<std::string> ExposedParameters() const;

    // The gains the sound thread reads; shared so that a sound still
    // playing keeps them alive.
    [[nodiscard]] const std::shared_ptr<MixerGains>& Gains() const noexcept { return gains_; }

    void OnAfterLoad() override;
    static void Describe(TypeBuilder<AudioMixer>& t);

private:
    void Rebuild();
    [[nodiscard]] int FindExposed(std::string_view name) const noexcept;

    std::vector<AudioMixerGroup> groups_;
    std::vector<float> volumes_; // the current volume of each group, in dB
    std::shared_ptr<MixerGains> gains_;
};

} // namespace engine::audio

// A group list is read as a list of groups and then checked as a whole.
template <>
struct engine::FieldTraits<std::vector<engine::audio::AudioMixerGroup>> {
    using List = std::vector<engine::audio::AudioMixerGroup>;
    static std::string Name() { return "list<AudioMixerGroup>"; }
    static void Read(List& v, const Json& j, ReadContext& ctx);
    static Json Write(const List& v);
};
