#include "engine/audio/audio_types.hpp"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/type_registry.hpp"

namespace engine::audio {

namespace {

std::vector<std::unique_ptr<Asset>> LoadClip(const std::filesystem::path& file, const std::string& relative) {
    auto clip = std::make_unique<AudioClip>();
    clip->LoadFromFile(file.string());
    std::string name = std::filesystem::path(relative).filename().string();
    clip->SetName(name.substr(0, name.find('.')));
    clip->SetGuid(AssetLibrary::DeriveGuid("audio:" + relative));
    std::vector<std::unique_ptr<Asset>> out;
    out.push_back(std::move(clip));
    return out;
}

} // namespace

void RegisterAudioTypes() {
    TypeRegistry& types = TypeRegistry::Instance();
    constexpr std::string_view ns = "engine::audio";
    types.Register<AudioClip>(ns);
    types.Register<AudioMixer>(ns);
    types.Register<AudioSource>(ns);
    for (const char* extension : {".ogg", ".oga", ".wav"}) AssetLibrary::RegisterFileKind(extension, LoadClip);
}

} // namespace engine::audio
