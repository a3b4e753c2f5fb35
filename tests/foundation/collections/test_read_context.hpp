// A read context for reading single field values in tests: failures throw
// with the field path, deferred references wait until the test resolves them.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value_type.hpp"

namespace veltrane::testing {

class TestReadContext final : public engine::ReadContext {
public:
    struct Deferred {
        std::string written; // the reference as written in the file
        std::function<void(engine::Object*)> assign;
    };

    [[noreturn]] void Fail(const engine::Json&, std::string_view message) override {
        std::string path;
        for (const auto& f : fields_) path += (path.empty() || f.starts_with("[") ? "" : "/") + f;
        throw std::runtime_error(path + ": " + std::string(message));
    }
    void DeferReference(const engine::Json& at, const engine::TypeInfo&,
                        std::function<void(engine::Object*)> assign) override {
        deferred_.push_back({at.is_string() ? at.get<std::string>() : at.dump(), std::move(assign)});
    }
    void PushField(std::string_view name) override { fields_.emplace_back(name); }
    void PopField() override { fields_.pop_back(); }

    [[nodiscard]] std::size_t DeferredCount() const noexcept { return deferred_.size(); }
    // Hands each deferred reference the object `find` gives for its text.
    void ResolveAll(const std::function<engine::Object*(const std::string&)>& find) {
        for (auto& d : deferred_) d.assign(find(d.written));
        deferred_.clear();
    }

private:
    std::vector<std::string> fields_;
    std::vector<Deferred> deferred_;
};

} // namespace veltrane::testing
