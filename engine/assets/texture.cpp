#include "engine/assets/texture.hpp"

#include <stb_image.h>

#include <limits>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/regular_file.hpp"

namespace engine {

void Texture::LoadFromFile(const std::string& path) {
    const RegularFileRead read = ReadRegularFile(path, kMaxFileBytes);
    if (!read.Ok()) throw FileSystemError(path, read.Reason());
    const auto* bytes = reinterpret_cast<const stbi_uc*>(read.text.data());
    if (read.text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw FormatError(fmt::format("{}: the file is too large to be a picture", path));
    const int length = static_cast<int>(read.text.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) {
        const char* reason = stbi_failure_reason();
        throw FormatError(fmt::format("{}: not a picture this engine can read ({})", path, reason ? reason : "unknown"));
    }
    // The header's size is checked before the decoder allocates for it.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || std::int64_t{w} * h > kMaxPixels)
        throw FormatError(fmt::format("{}: a picture of {} x {} pixels is larger than the limit of {} pixels a side and {} "
                                      "pixels in all",
                                      path, w, h, kMaxSide, kMaxPixels));
    int dw = 0, dh = 0;
    stbi_uc* data = stbi_load_from_memory(bytes, length, &dw, &dh, &channels, 4);
    if (!data || dw != w || dh != h) {
        if (data) stbi_image_free(data);
        const char* reason = stbi_failure_reason();
        throw FormatError(fmt::format("{}: the picture is damaged and cannot be decoded ({})", path, reason ? reason : "unknown"));
    }
    pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    path_ = path;
    width_ = w;
    height_ = h;
    ++version_;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0) throw ArgumentOutOfRangeError("width", std::to_string(width));
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw ArgumentError("The pixel data must hold width * height * 4 bytes.", "rgba");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

void Sprite::Describe(TypeBuilder<Sprite>& t) {
    t.Field("Texture", &Sprite::SourceTexture)
        .Field("Rect", &Sprite::Rect)
        .Field("Border", &Sprite::Border)
        .Field("PixelsPerUnit", &Sprite::PixelsPerUnit)
        .Field("Pivot", &Sprite::Pivot);
}

glm::vec4 Sprite::PixelRect() const {
    if (Rect.z > 0.0f && Rect.w > 0.0f) return Rect;
    const Texture* t = SourceTexture.Get();
    return t ? glm::vec4(0.0f, 0.0f, static_cast<float>(t->Width()), static_cast<float>(t->Height())) : glm::vec4(0.0f);
}

glm::vec2 Sprite::Size() const {
    const glm::vec4 r = PixelRect();
    return {r.z, r.w};
}

} // namespace engine
