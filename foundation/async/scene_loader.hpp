// SceneLoader: a component that, when its scene starts, opens a list of
// further scenes next to the open ones (additive loading), optionally runs
// the loaders it finds on the root objects of the scenes it opened, reports
// progress, picks the scene that becomes active, and can close the scene
// that was active when it began.
//
// Load formats:
//   Sequential        each scene in turn, opened at once (within the call);
//   SequentialAsync   each scene in turn over frames, with progress reports
//                     every ProgressReportInterval milliseconds of real time;
//   SimultaneousAsync every load started at once, then waited for together.
//
// A run (LoadScenesAsync) goes: OnSceneLoadStart, one frame's wait, the
// loads, the end of that frame, the new active scene, OnSceneLoadComplete.
// A loader whose scenes are all open already (and whose active scene is
// already the one asked for) skips the loads and the active scene. A loader
// runs one run at a time: a second one fails at once with
// ScenesAlreadyLoadingException and leaves the first one alone. Every run
// that did start ends idle and raises OnSceneLoadComplete, failed or not.
//
// Child loaders (LoadChildScenes): after a scene opens, each SceneLoader on
// one of its root objects runs too (without progress), and the parent waits
// for it; with ChildScenesInheritLoadFormat it runs in the parent's format
// and gets its own back afterwards. In the Sequential format the wait for
// child loaders spans frames (the scenes themselves still open at once), so
// LoadScenesSyncronously returns a task; it has already ended when there
// was nothing to wait for.
//
// A load of a scene that fails (a bad file) fails the run, whatever the
// format. Scenes are matched by name when checking what is open, and opened
// by path. Events carry scenes as references, empty for the invalid scene.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/value_type.hpp"
#include "engine/tasks/frame_task.hpp"
#include "foundation/assets/scene_field.hpp"
#include "foundation/errors.hpp"
#include "foundation/events/events.hpp"

namespace engine {
class SceneManager;
}

namespace veltrane::extensions::async {

enum class LoadFormat : std::int32_t { Sequential = 0, SequentialAsync = 1, SimultaneousAsync = 2 };

class SceneLoader final : public engine::Component {
    ENGINE_OBJECT(SceneLoader, engine::Component)

public:
    using ScenesAlreadyLoadingException = veltrane::ScenesAlreadyLoadingException;
    using ActiveSceneNotReadyException = veltrane::ActiveSceneNotReadyException;
    // Receives progress from 0 to 1; may be empty.
    using ProgressReceiver = std::function<void(float)>;
    using SceneEvent = events::Event<engine::Ref<engine::Scene>>;
    // Root objects of a scene, reused between calls of LoadSceneChildren.
    using RootObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    // --- settings ---------------------------------------------------------------
    std::vector<attributes::SceneField> SceneLoadList;
    // Made active after loading; with an empty path the active scene stays.
    attributes::SceneField NewActiveScene;
    async::LoadFormat LoadFormat = async::LoadFormat::Sequential;
    // When set, Load shows or hides the pointer as CursorVisibilityOnLoad says.
    bool SetCursorVisibilityOnLoad = false;
    bool CursorVisibilityOnLoad = true;
    bool LoadOnAwake = false;  // Load when created
    bool LoadOnStart = true;   // Load when started (the frame after creation)
    bool LoadChildScenes = false;
    bool ChildScenesInheritLoadFormat = true;
    // After Load's run, close the scene that was active when it began.
    bool UnloadCurrentSceneWhenComplete = false;
    // Milliseconds between progress reports in SequentialAsync; below 0 counts as 0.
    std::int32_t ProgressReportInterval = 25;

    events::SingleEvent OnProgressReport;
    SceneEvent OnSceneLoadStart;
    SceneEvent OnChildSceneLoaded;
    SceneEvent OnSceneLoadComplete;

    // --- state --------------------------------------------------------------------
    [[nodiscard]] bool IsLoading() const noexcept { return currentlyLoadingTask; }
    // NewActiveScene's path is empty or white space.
    [[nodiscard]] bool ActiveSceneNull() const noexcept { return NewActiveScene.IsNull(); }
    // Some entry of SceneLoadList has NewActiveScene's path.
    [[nodiscard]] bool ActiveSceneInLoadList() const noexcept;
    // No active scene is asked for, or it is not in the list (an authoring warning).
    [[nodiscard]] bool ActiveSceneWontBeLoaded() const noexcept { return ActiveSceneNull() || !ActiveSceneInLoadList(); }
    // False while an active scene is asked for and another is active;
    // otherwise whether every listed scene is open.
    [[nodiscard]] bool AllScenesLoaded() const;
    // Listed scenes that are not open.
    [[nodiscard]] int UnloadedSceneCount() const;
    // Not running in an engine (a template, say).
    [[nodiscard]] bool IsEditMode() const noexcept { return GetEngine() == nullptr; }

    // --- loading ------------------------------------------------------------------
    // Starts a run with OnProgressReport as its progress receiver and does
    // not wait for it; a failure goes to the log. See UnloadCurrentSceneWhenComplete.
    void Load();
    // One run (see the note at the top).
    engine::FrameTask<void> LoadScenesAsync(ProgressReceiver progress = {});
    // A run reporting to OnProgressReport, not waited for; for the console
    // and the inspector.
    void LoadScenesAsyncButton();

    // The three formats; LoadScenesAsync picks one.
    engine::FrameTask<void> LoadScenesSyncronously();
    engine::FrameTask<void> LoadScenesSequentialAync(ProgressReceiver progress);
    engine::FrameTask<void> LoadScenesSimultaneousAsync();

    // Runs the loaders on the root objects of an open scene, one after the
    // other. A scene that is not open fails with ArgumentError "Scene is not
    // valid" ("scene"). `rootObjects`, when given, is cleared and filled with
    // the scene's root objects; it must outlive the task.
    engine::FrameTask<void> LoadSceneChildren(std::string scenePath, RootObjectList* rootObjects = nullptr);
    engine::FrameTask<void> LoadSceneChildren(engine::Scene* scene, RootObjectList* rootObjects = nullptr);

    // Whether the scene (by name) is open, with a warning saying which.
    bool CheckSceneLoadedScene(const attributes::SceneField& scene) const;
    // Raises OnProgressReport while running in an engine.
    void ReportProgress(float progress);
    // Loading without a running engine needs the editor, which this program
    // does not have: always fails with EditorOnlyException.
    void LoadScenesEditor();

    void OnCreate() override;
    void OnStart() override;

    static void Describe(engine::TypeBuilder<SceneLoader>& t);

private:
    engine::FrameTask<void> LoadAsync();
    engine::FrameTask<void> RunListedLoads(engine::Ref<engine::Scene> ownScene, ProgressReceiver progress);
    engine::FrameTask<void> RunChildLoader(SceneLoader& child);
    void StartLoggingFailures(engine::FrameTask<void> run);
    [[nodiscard]] engine::SceneManager& RunningScenes() const;
    [[nodiscard]] bool IsOpen(const std::string& sceneName) const;

    bool currentlyLoadingTask = false;
};

} // namespace veltrane::extensions::async

namespace veltrane {
// Registers SceneLoader with the engine's type registry, so scene files may
// name it. Called once at start-up, before the first scene loads; calling
// it again does nothing.
void RegisterSceneLoaderTypes();
} // namespace veltrane

template <>
struct engine::EnumTraits<veltrane::extensions::async::LoadFormat> {
    using LoadFormat = veltrane::extensions::async::LoadFormat;
    static constexpr std::array Entries{EnumEntry<LoadFormat>{"Sequential", LoadFormat::Sequential},
                                        EnumEntry<LoadFormat>{"SequentialAsync", LoadFormat::SequentialAsync},
                                        EnumEntry<LoadFormat>{"SimultaneousAsync", LoadFormat::SimultaneousAsync}};
};
