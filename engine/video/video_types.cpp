#include "engine/video/video_types.hpp"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_file.hpp"
#include "engine/video/video_player.hpp"

namespace engine::video {

namespace {

std::vector<std::unique_ptr<Asset>> LoadVideoClip(const std::filesystem::path& file, const std::string& relative) {
    auto clip = std::make_unique<VideoClip>();
    clip->LoadFromFile(file.string());
    const std::string name = std::filesystem::path(relative).filename().string();
    clip->SetName(name.substr(0, name.find('.')));
    clip->SetGuid(AssetLibrary::DeriveGuid("video:" + relative));
    std::vector<std::unique_ptr<Asset>> out;
    out.push_back(std::move(clip));
    return out;
}

} // namespace

void RegisterVideoTypes() {
    TypeRegistry& types = TypeRegistry::Instance();
    constexpr std::string_view ns = "engine::video";
    types.Register<VideoClip>(ns);
    types.Register<VideoPlayer>(ns);
    RouteFfmpegLog();
    for (const char* extension : {".webm", ".mkv", ".mp4", ".mov"}) AssetLibrary::RegisterFileKind(extension, LoadVideoClip);
}

} // namespace engine::video
