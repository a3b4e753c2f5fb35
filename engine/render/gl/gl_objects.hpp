// Move-only owners of OpenGL objects: each holds one GL name and deletes it
// when it dies, so every object the device makes has exactly one owner and
// is freed exactly once. They must die while their context is current,
// which the device guarantees by owning them all and dying before the window.
#pragma once

#include <utility>

#include <epoxy/gl.h>

namespace engine::gl {

template <void (*Delete)(GLuint)>
class Name {
public:
    Name() noexcept = default;
    explicit Name(GLuint name) noexcept : name_(name) {}
    ~Name() { Reset(); }
    Name(Name&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Name& operator=(Name&& other) noexcept {
        if (this != &other) {
            Reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;

    [[nodiscard]] GLuint Get() const noexcept { return name_; }
    explicit operator bool() const noexcept { return name_ != 0; }
    void Reset() noexcept {
        if (name_ != 0) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace detail {
inline void DeleteTexture(GLuint n) { glDeleteTextures(1, &n); }
inline void DeleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void DeleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void DeleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void DeleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void DeleteQuery(GLuint n) { glDeleteQueries(1, &n); }
inline void DeleteProgram(GLuint n) { glDeleteProgram(n); }
inline void DeleteShader(GLuint n) { glDeleteShader(n); }
} // namespace detail

using TextureName = Name<detail::DeleteTexture>;
using BufferName = Name<detail::DeleteBuffer>;
using VertexArrayName = Name<detail::DeleteVertexArray>;
using FramebufferName = Name<detail::DeleteFramebuffer>;
using RenderbufferName = Name<detail::DeleteRenderbuffer>;
using QueryName = Name<detail::DeleteQuery>;
using ProgramName = Name<detail::DeleteProgram>;
using ShaderName = Name<detail::DeleteShader>;

[[nodiscard]] inline TextureName MakeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return TextureName(n);
}
[[nodiscard]] inline BufferName MakeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return BufferName(n);
}
[[nodiscard]] inline VertexArrayName MakeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArrayName(n);
}
[[nodiscard]] inline FramebufferName MakeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return FramebufferName(n);
}
[[nodiscard]] inline RenderbufferName MakeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return RenderbufferName(n);
}
[[nodiscard]] inline QueryName MakeQuery() {
    GLuint n = 0;
    glGenQueries(1, &n);
    return QueryName(n);
}

} // namespace engine::gl
