#include "engine/render/shader_validator.hpp"

#include <mutex>
#include <string>

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include "engine/render/shader.hpp"

namespace engine {

namespace {

constexpr int kGlslVersion = 330;

// The first error of a front-end log: "ERROR: 0:12: 'x' : undeclared identifier".
// Lines count from the shader's own source: the prelude ends in "#line 1".
ShaderProblem FirstError(ShaderStage stage, const char* log) {
    ShaderProblem problem{stage, 0, {}};
    std::string_view text(log ? log : "");
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.starts_with("ERROR: ")) continue;
        line.remove_prefix(7);
        // "<string>:<line>: message", when the error has a place.
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second != std::string_view::npos) {
            int number = 0;
            bool digits = second > first + 1;
            for (std::size_t i = first + 1; i < second && digits; ++i) {
                digits = line[i] >= '0' && line[i] <= '9';
                if (digits) number = number * 10 + (line[i] - '0');
            }
            if (digits) {
                problem.line = number;
                line.remove_prefix(second + 1);
            }
        }
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        // The front end names no token for some errors: "'' :  syntax error".
        if (line.starts_with("'' :")) line.remove_prefix(4);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
        problem.message = std::string(line);
        return problem;
    }
    problem.message = text.empty() ? "the shader does not build" : std::string(log);
    return problem;
}

void StartFrontEnd() {
    static std::once_flag once;
    // Never finalised: the front end's tables live as long as the process.
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

} // namespace

std::string_view ShaderStageName(ShaderStage stage) noexcept {
    switch (stage) {
    case ShaderStage::Vertex: return "vertex";
    case ShaderStage::Fragment: return "fragment";
    case ShaderStage::Link: return "link";
    }
    return "link";
}

std::optional<ShaderProblem> ValidateShaderSources(std::string_view vertexSource, std::string_view fragmentSource) {
    StartFrontEnd();
    const std::string vertex = std::string(ShaderPrelude(true)) + std::string(vertexSource);
    const std::string fragment = std::string(ShaderPrelude(false)) + std::string(fragmentSource);
    glslang::TShader vertexShader(EShLangVertex);
    glslang::TShader fragmentShader(EShLangFragment);
    const struct {
        glslang::TShader& shader;
        const std::string& text;
        EShLanguage language;
        ShaderStage stage;
    } stages[] = {{vertexShader, vertex, EShLangVertex, ShaderStage::Vertex},
                  {fragmentShader, fragment, EShLangFragment, ShaderStage::Fragment}};
    for (const auto& s : stages) {
        const char* text = s.text.c_str();
        const int length = static_cast<int>(s.text.size());
        s.shader.setStringsWithLengths(&text, &length, 1);
        // Plain OpenGL GLSL, as a driver takes it: no SPIR-V rules.
        s.shader.setEnvInput(glslang::EShSourceGlsl, s.language, glslang::EShClientNone, 0);
        if (!s.shader.parse(GetDefaultResources(), kGlslVersion, ECoreProfile, false, false, EShMsgDefault))
            return FirstError(s.stage, s.shader.getInfoLog());
    }
    glslang::TProgram program;
    program.addShader(&vertexShader);
    program.addShader(&fragmentShader);
    if (!program.link(EShMsgDefault)) return FirstError(ShaderStage::Link, program.getInfoLog());
    return std::nullopt;
}

} // namespace engine
