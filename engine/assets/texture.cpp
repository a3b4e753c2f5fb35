#include "engine/assets/texture.hpp"

#include <stb_image.h>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"

namespace engine {

void Texture::LoadFromFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        const char* reason = stbi_failure_reason();
        throw FormatError(fmt::format("{}: not a picture this engine can read ({})", path, reason ? reason : "unknown"));
    }
    path_ = path;
    width_ = w;
    height_ = h;
    pixels_.clear();
    decoded_ = false;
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
    ++version_;
}

void Texture::SwapPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width < 0 || height < 0) throw ArgumentOutOfRangeError("width", std::to_string(width));
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw ArgumentError("The pixel data must hold width * height * 4 bytes.", "rgba");
    width_ = width;
    height_ = height;
    pixels_.swap(rgba);
    decoded_ = true;
    ++version_;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (decoded_) return pixels_;
    decoded_ = true;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = path_.empty() ? nullptr : stbi_load(path_.c_str(), &w, &h, &channels, 4);
    if (!data || w != width_ || h != height_) {
        if (data) stbi_image_free(data);
        Log::Error(fmt::format("Texture '{}' could not be decoded from '{}'", GetName(), path_), this);
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
        for (std::size_t i = 0; i < pixels_.size(); i += 4) {
            pixels_[i] = 255;
            pixels_[i + 2] = 255;
            pixels_[i + 3] = 255;
        }
        return pixels_;
    }
    pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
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
    if (Rect.z > 0.0f && Rect.w > 0.0f) return Rect;
    const Texture* t = SourceTexture.Get();
    return t ? glm::vec4(0.0f, 0.0f, static_cast<float>(t->Width()), static_cast<float>(t->Height())) : glm::vec4(0.0f);
}

glm::vec2 Sprite::Size() const {
    const glm::vec4 r = PixelRect();
    return {r.z, r.w};
}

} // namespace engine
