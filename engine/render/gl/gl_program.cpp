/*
 * Compiles and links a vertex and fragment shader pair, then queries the linked program for what
 * it takes as input. Build runs the stages in order and, on the first failure, returns a Program
 * without a GL name and leaves the driver's log in the error string. On success it hands the name
 * to Inspect, which sorts the active uniforms into engine inputs and material properties, gives
 * samplers their texture units and uniform blocks their binding points.
 */
#include "engine/render/gl/gl_program.hpp"

#include <string>

namespace engine::gl {

namespace {

// Indexed by EngineUniform, so the order here must match that enum; Inspect uses the position of a
// matching name as the slot in engine_ and engineUnits_.
constexpr std::array<std::string_view, static_cast<int>(EngineUniform::Count)> kEngineNames = {
    "engine_ObjectToWorld",  "engine_NormalToWorld",   "engine_WorldToView",       "engine_ViewToClip",
    "engine_WorldToClip",    "engine_CameraPosition",  "engine_Time",              "engine_ScreenSize",
    "engine_MainLightDirection", "engine_MainLightColor", "engine_AmbientSky",     "engine_AmbientGround",
    "engine_FogColor",       "engine_FogParams",       "engine_LightCookie",       "engine_LightCookieParams",
    "engine_OverlayTexture", "engine_OverlayCoverage",
};

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, and reports 0 when there is no log; the buffer
    // keeps at least one byte, and the loop below trims the nulls and newlines from the end.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

ShaderName Compile(GLenum stage, std::string_view source, std::string& error) {
    ShaderName shader(glCreateShader(stage));
    const GLchar* text = source.data();
    // A string_view need not end in a null, so the length is passed explicitly.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader.Get(), 1, &text, &length);
    glCompileShader(shader.Get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + InfoLog(shader.Get(), false);
        return {};
    }
    return shader;
}

bool IsSampler(GLenum type) { return type == GL_SAMPLER_2D; }

} // namespace

Program Program::Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
    Program p;
    ShaderName vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return p;
    ShaderName fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) return p;
    ProgramName program(glCreateProgram());
    glAttachShader(program.Get(), vs.Get());
    glAttachShader(program.Get(), fs.Get());
    glLinkProgram(program.Get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    // An attached shader is only marked for deletion, so detaching lets vs and fs be freed when
    // this function returns.
    glDetachShader(program.Get(), vs.Get());
    glDetachShader(program.Get(), fs.Get());
    if (ok != GL_TRUE) {
        error = "link: " + InfoLog(program.Get(), true);
        return p;
    }
    p.name_ = std::move(program);
    // Inspect reads name_, so the move must come first.
    p.Inspect();
    return p;
}

void Program::Inspect() {
    engine_.fill(-1);
    engineUnits_.fill(-1);
    const GLuint program = name_.Get();
    // glUniform1i writes to the program in use, so it must be bound before sampler units are set.
    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    GLint nextUnit = 0;
    char buffer[256];
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
        std::string name(buffer, static_cast<std::size_t>(length));
        const GLint location = glGetUniformLocation(program, name.c_str());
        if (location < 0) continue; // a member of a uniform block
        bool isArray = false;
        // GL reports an array by its first element: "tint[0]" is stored as "tint", with size
        // holding the element count.
        if (name.size() > 3 && name.ends_with("[0]")) {
            name.resize(name.size() - 3);
            isArray = true;
        }
        GLint unit = -1;
        if (IsSampler(type)) {
            // Units follow the order of active uniforms: a sampler, a vector and a sampler get 0,
            // -1 and 1.
            unit = nextUnit++;
            glUniform1i(location, unit);
        }
        bool engineInput = false;
        for (std::size_t e = 0; e < kEngineNames.size(); ++e)
            if (name == kEngineNames[e]) {
                engine_[e] = location;
                engineUnits_[e] = unit;
                engineInput = true;
            }
        // Unrecognised names with the engine_ prefix are kept out of the material properties too.
        if (engineInput || name.starts_with("engine_")) continue;
        properties_.push_back({ShaderPropertyToId(name), location, type, size, isArray, unit});
    }
    GLint blocks = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint b = 0; b < blocks; ++b) {
        GLsizei length = 0;
        glGetActiveUniformBlockName(program, static_cast<GLuint>(b), sizeof buffer, &length, buffer);
        // Bindings equal block indices, so the same block may have different bindings in two
        // programs.
        const auto binding = static_cast<GLuint>(b);
        glUniformBlockBinding(program, static_cast<GLuint>(b), binding);
        blocks_.push_back({ShaderPropertyToId(std::string_view(buffer, static_cast<std::size_t>(length))), binding});
    }
    // No program stays bound afterwards, so one must be bound again before drawing.
    glUseProgram(0);
}

} // namespace engine::gl
