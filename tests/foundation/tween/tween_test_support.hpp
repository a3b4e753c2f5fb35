// Shared by the tween preset tests: an engine stepped frame by frame, a
// content folder of its own per test, and a journal asset that stored
// listeners of preset files can call. Types live in a named namespace
// because several test files share them and the registry refuses two types
// of one name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/core/type_registry.hpp"
#include "foundation/tween/register_tween_types.hpp"

namespace tween_test {

// Notes what stored listeners tell it.
class Journal final : public engine::Asset {
    ENGINE_OBJECT(Journal, engine::Asset)

public:
    std::vector<std::string> lines;
    void Note(std::string line) { lines.push_back(std::move(line)); }
    static void Describe(engine::TypeBuilder<Journal>& t) { t.Method("Note", &Journal::Note); }
};

inline void RegisterTweenTestTypes() {
    engine::RegisterEngineTypes();
    veltrane::RegisterTweenTypes();
    engine::TypeRegistry::Instance().Register<Journal>("tween_test");
}

// A content folder of its own for each test, removed afterwards.
class ContentFolder : public engine::test::TemporaryFolder {
public:
    // A journal asset named "journal" for stored listeners to call.
    void WriteJournal() const { Write("journal.asset.json", R"({"type": "Journal", "name": "journal"})"); }
};

// Loads `root` into a new library; any file left out fails the test.
inline std::unique_ptr<engine::AssetLibrary> LoadContent(const std::filesystem::path& root) {
    auto library = std::make_unique<engine::AssetLibrary>();
    const auto report = library->LoadDirectory(root);
    for (const auto& error : report.errors) ADD_FAILURE() << error;
    return library;
}

// A headless engine on the virtual clock whose first frame, which has no
// length, has already run: every RunFrame after it moves time 1/60 s on.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineTest() {
        RegisterTweenTestTypes();
        engine.RunFrame();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // Frames for `seconds` of time, rounded to the nearest frame.
    void RunFor(float seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    engine::Engine engine;
};

} // namespace tween_test
