#include "engine/assets/texture.hpp"

#include <stb_image.h>

#include <limits>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/regular_file.hpp"
#include "engine/log/log.hpp"

namespace engine {

Texture::Decoded Texture::Decode(const std::string& path) {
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
    Decoded decoded{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
    stbi_image_free(data);
    return decoded;
}

void Texture::LoadFromFile(const std::string& path) {
    Decoded decoded = Decode(path);
    pixels_ = std::move(decoded.rgba);
    path_ = path;
    width_ = decoded.width;
    height_ = decoded.height;
    decoded_ = true;
    fromFile_ = true;
    ++version_;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0) throw ArgumentOutOfRangeError("width", std::to_string(width));
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw ArgumentError("The pixel data must hold width * height * 4 bytes.", "rgba");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    decoded_ = true;
    fromFile_ = false;
    ++version_;
}

void Texture::ReleasePixels() const noexcept {
    if (!fromFile_ || !decoded_) return;
    std::vector<std::uint8_t>().swap(pixels_);
    decoded_ = false;
}

void Texture::SwapPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width < 0 || height < 0) throw ArgumentOutOfRangeError("width", std::to_string(width));
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw ArgumentError("The pixel data must hold width * height * 4 bytes.", "rgba");
    width_ = width;
    height_ = height;
    pixels_.swap(rgba);
    decoded_ = true;
    fromFile_ = false;
    ++version_;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (decoded_) return pixels_;
    decoded_ = true;
    try {
        Decoded again = Decode(path_);
        if (again.width == width_ && again.height == height_) {
            pixels_ = std::move(again.rgba);
            return pixels_;
        }
        Log::Error(fmt::format("Texture '{}': '{}' changed size since it was loaded", GetName(), path_), this);
    } catch (const Error& error) {
        Log::Error(fmt::format("Texture '{}' could not be decoded again: {}", GetName(), error.what()), this);
    }
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = 255;
        pixels_[i + 2] = 255;
        pixels_[i + 3] = 255;
    }
    return pixels_;
}

void Sprite::Describe(TypeBuilder<Sprite>& t) {
    t.Field("Texture", &Sprite::SourceTexture)
        .Field("Rect", &Sprite::Rect)
        .Field("Border", &Sprite::Border)
        .Field("PixelsPerUnit", &Sprite::PixelsPerUnit)
        .Field("Pivot", &Sprite::Pivot);
}

glm::vec4 Sprite::PixelRect() const {
    // Both sides must be positive, otherwise the whole texture is used, or a zero rectangle when
    // there is none.
    if (Rect.z > 0.0f && Rect.w > 0.0f) return Rect;
    const Texture* t = SourceTexture.Get();
    return t ? glm::vec4(0.0f, 0.0f, static_cast<float>(t->Width()), static_cast<float>(t->Height())) : glm::vec4(0.0f);
}

glm::vec2 Sprite::Size() const {
    const glm::vec4 r = PixelRect();
    return {r.z, r.w};
}

} // namespace engine
