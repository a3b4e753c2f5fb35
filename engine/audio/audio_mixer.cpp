#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/audio/decibels.hpp"
#include "engine/core/errors.hpp"

namespace engine::audio {

void AudioMixerGroup::Describe(TypeBuilder<AudioMixerGroup>& t) {
    t.Field("Name", &AudioMixerGroup::Name)
        .Field("Parent", &AudioMixerGroup::Parent)
        .Field("Volume", &AudioMixerGroup::Volume)
        .Field("ExposedAs", &AudioMixerGroup::ExposedAs);
}

std::optional<MixerGroupProblem> FindGroupProblem(const std::vector<AudioMixerGroup>& groups) {
    if (groups.empty()) return MixerGroupProblem{0, "a mixer needs at least one group"};
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> exposed;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const AudioMixerGroup& g = groups[i];
        if (g.Name.empty()) return MixerGroupProblem{i, "a group needs a name"};
        if (names.contains(g.Name)) return MixerGroupProblem{i, fmt::format("the group name '{}' is used twice", g.Name)};
        if (i == 0 && !g.Parent.empty())
            return MixerGroupProblem{i, fmt::format("'{}' is the first group, the root, and has no parent", g.Name)};
        if (i > 0 && !g.Parent.empty() && !names.contains(g.Parent))
            return MixerGroupProblem{i, fmt::format("the parent '{}' of '{}' is not a group listed before it", g.Parent, g.Name)};
        if (!std::isfinite(g.Volume) || g.Volume < kSilenceDecibels || g.Volume > kMaxDecibels)
            return MixerGroupProblem{i, fmt::format("the volume of '{}' must lie between {} and {} dB", g.Name,
                                                    kSilenceDecibels, kMaxDecibels)};
        if (!g.ExposedAs.empty() && !exposed.insert(g.ExposedAs).second)
            return MixerGroupProblem{i, fmt::format("the exposed name '{}' is used twice", g.ExposedAs)};
        names.insert(g.Name);
    }
    return std::nullopt;
}

AudioMixer::AudioMixer() {
    groups_.push_back({.Name = "Master", .Parent = {}, .Volume = 0.0f, .ExposedAs = "MasterVolume"});
    Rebuild();
}

void AudioMixer::SetGroups(std::vector<AudioMixerGroup> groups) {
    if (const auto problem = FindGroupProblem(groups)) throw ArgumentError(problem->message, "groups");
    groups_ = std::move(groups);
    Rebuild();
}

void AudioMixer::OnAfterLoad() { Rebuild(); }

void AudioMixer::Rebuild() {
    std::vector<int> parents(groups_.size(), -1);
    for (std::size_t i = 1; i < groups_.size(); ++i) {
        const int parent = groups_[i].Parent.empty() ? 0 : FindGroup(groups_[i].Parent);
        parents[i] = parent >= 0 && static_cast<std::size_t>(parent) < i ? parent : 0;
    }
    // A new block of gains: sounds still playing keep the old one until they end.
    gains_ = std::make_shared<MixerGains>(parents);
    volumes_.resize(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        volumes_[i] = groups_[i].Volume;
        gains_->SetGain(static_cast<int>(i), DecibelsToGain(volumes_[i]));
    }
}

int AudioMixer::FindGroup(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].Name == name) return static_cast<int>(i);
    return -1;
}

int AudioMixer::FindExposed(std::string_view name) const noexcept {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].ExposedAs == name) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    if (std::isnan(decibels)) throw ArgumentOutOfRangeError("value", "NaN", "A volume must be a number of decibels.");
    const int group = FindExposed(name);
    if (group < 0) return false;
    const float clamped = std::clamp(decibels, kSilenceDecibels, kMaxDecibels);
    volumes_[static_cast<std::size_t>(group)] = clamped;
    gains_->SetGain(group, DecibelsToGain(clamped));
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    const int group = FindExposed(name);
    if (group < 0) return std::nullopt;
    return volumes_[static_cast<std::size_t>(group)];
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const AudioMixerGroup& g : groups_)
        if (!g.ExposedAs.empty()) names.push_back(g.ExposedAs);
    return names;
}

void AudioMixer::Describe(TypeBuilder<AudioMixer>& t) { t.Field("Groups", &AudioMixer::groups_); }

} // namespace engine::audio

namespace engine {

void FieldTraits<std::vector<audio::AudioMixerGroup>>::Read(List& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail(j, "expects a list of groups, got " + DescribeJson(j));
    List groups(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        FieldTraits<audio::AudioMixerGroup>::Read(groups[i], j[i], ctx);
    }
    if (const auto problem = audio::FindGroupProblem(groups)) {
        if (problem->index >= groups.size()) ctx.Fail(j, problem->message);
        FieldScope scope(ctx, "[" + std::to_string(problem->index) + "]");
        ctx.Fail(j[problem->index], problem->message);
    }
    v = std::move(groups);
}

Json FieldTraits<std::vector<audio::AudioMixerGroup>>::Write(const List& v) {
    Json out = Json::array();
    for (const auto& g : v) out.push_back(FieldTraits<audio::AudioMixerGroup>::Write(g));
    return out;
}

} // namespace engine
