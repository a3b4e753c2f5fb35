#include "engine/core/type_info.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/euler.hpp"

namespace engine {

std::string FieldRange::Describe() const { return fmt::format("from {} to {}", min, max); }

bool FieldInfo::Answers(std::string_view key) const {
    return name == key || std::find(aliases.begin(), aliases.end(), key) != aliases.end();
}

namespace {
std::string OutOfRange(const FieldRange& range, std::string_view got) {
    return fmt::format("expects a number {}, got {}", range.Describe(), got);
}
} // namespace

std::optional<std::string> FieldInfo::CheckRange(double value) const {
    if (!range || range->Contains(value)) return std::nullopt;
    return OutOfRange(*range, fmt::format("{}", value));
}

void FieldInfo::Read(void* self, const Json& json, ReadContext& ctx) const {
    // Checked on the written number, before it is narrowed to the field's type.
    if (range && json.is_number() && !range->Contains(json.get<double>())) ctx.Fail(json, OutOfRange(*range, DescribeJson(json)));
    type->Read(address(self), json, ctx);
}

std::string TypeInfo::FullName() const {
    return namespace_.empty() ? std::string(name_) : namespace_ + "::" + std::string(name_);
}

bool TypeInfo::IsA(const TypeInfo& other) const noexcept {
    // Comparing addresses is enough because TypeOf keeps a single TypeInfo per type.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const noexcept {
    // Current names are tried on all fields before any alias, so a field named "Speed" wins over
    // an earlier field that merely lists "Speed" as an old name.
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    for (const FieldInfo& f : fields_)
        if (f.Answers(name)) return &f;
    return nullptr;
}

Json TypeInfo::WriteFields(const void* instance) const {
    Json out = Json::object();
    for (const FieldInfo& f : fields_) out[f.name] = f.type->Write(f.address(const_cast<void*>(instance)));
    return out;
}

std::string DescribeJson(const Json& json) {
    std::string text = json.dump();
    constexpr std::size_t kLimit = 60;
    // The limit applies to the dumped text, quotes included: a plain 58-character string still
    // fits, a longer one is cut to 60 bytes plus the dots.
    if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
    const char* kind = json.is_string() ? "string " : json.is_array() ? "list " : json.is_object() ? "object " : "";
    return kind + text;
}

void FieldTraits<glm::quat>::Read(glm::quat& v, const Json& j, ReadContext& ctx) {
    glm::vec3 degrees;
    // Fills x, y and z through the pointer to x. On bad input Fail leaves before `v` is assigned,
    // so the old rotation stays.
    detail::ReadFloats<3>(&degrees.x, j, ctx, "Euler angles in degrees [x, y, z]");
    v = QuaternionFromEuler(degrees);
}

Json FieldTraits<glm::quat>::Write(const glm::quat& v) {
    const glm::vec3 e = EulerFromQuaternion(v);
    return Json::array({e.x, e.y, e.z});
}


void FieldTraits<Color>::Read(Color& v, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            std::uint8_t bytes[4] = {0, 0, 0, 255};
            bool ok = true;
            for (std::size_t i = 1; i < s.size() && ok; i += 2) {
                const int hi = ascii::HexDigit(s[i]), lo = ascii::HexDigit(s[i + 1]);
                ok = hi >= 0 && lo >= 0;
                if (ok) bytes[(i - 1) / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
            }
            if (ok) {
                v = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
                return;
            }
        }
        ctx.Fail(j, "expects a colour as \"#RRGGBB\" or \"#RRGGBBAA\", got " + DescribeJson(j));
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            c[i] = detail::ReadFinite<float>(j[i], ctx, "a colour channel");
        }
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.Fail(j, "expects a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got " + DescribeJson(j));
}

Json FieldTraits<Color>::Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }

} // namespace engine
