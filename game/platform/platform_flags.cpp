#include "game/platform/platform_flags.hpp"

namespace engine {

namespace {

project::PlatformFlags ReadOneSet(const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) return static_cast<project::PlatformFlags>(j.get<std::int64_t>());
    for (const auto& e : EnumTraits<project::PlatformFlags>::Entries)
        if (j.is_string() && e.name == j.get_ref<const std::string&>()) return e.value;
    std::string names;
    for (const auto& e : EnumTraits<project::PlatformFlags>::Entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    ctx.Fail(j, "expects a platform (" + names + "), a number of platform bits, or a list of them; got " + DescribeJson(j));
    return project::PlatformFlags::None; // not reached: Fail throws
}

} // namespace

void FieldTraits<project::PlatformFlags>::Read(project::PlatformFlags& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) {
        v = ReadOneSet(j, ctx);
        return;
    }
    project::PlatformFlags all = project::PlatformFlags::None;
    for (const Json& item : j) all = all | ReadOneSet(item, ctx);
    v = all;
}

Json FieldTraits<project::PlatformFlags>::Write(project::PlatformFlags v) {
    for (const auto& e : EnumTraits<project::PlatformFlags>::Entries)
        if (e.value == v) return std::string(e.name);
    return static_cast<std::int64_t>(v);
}

} // namespace engine
