/*
 * Runs a list of additive scene loads as frame tasks and turns their outcome into events, progress
 * reports and a new active scene. Load adds the pointer setting and the closing of the old scene
 * around LoadScenesAsync, which guards the run and hands it to RunListedLoads, and that picks one
 * of three format tasks. Those formats may descend through LoadSceneChildren and RunChildLoader
 * into the LoadScenesAsync of other loaders, so runs can nest. Errors are carried past waits and
 * engine callbacks as exception pointers, so that clean-up comes first and the failure still
 * reaches whoever awaits the run.
 */
#include "foundation/async/scene_loader.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include <fmt/format.h>

#include "engine/core/async_operation.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_phase.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/log/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tasks/error_text.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/operation_wait.hpp"
#include "engine/tasks/waits.hpp"
#include "foundation/async/scene_manager_extensions.hpp"

namespace veltrane::extensions::async {

namespace {

using attributes::SceneField;

// An engine load that ended without opening its scene fails the run: the
// scene the caller asked for is not there.
void ThrowIfFailed(const engine::AsyncOperation& load) {
    // An empty error text counts as success, so this is only meaningful once the operation is
    // done; both callers wait for IsDone first.
    if (!load.Error().empty()) throw engine::Error(load.Error());
}

} // namespace

// --- state ---------------------------------------------------------------------------

engine::SceneManager& SceneLoader::RunningScenes() const {
    engine::Engine* running = GetEngine();
    if (!running) throw InvalidOperationError("A SceneLoader needs a running engine to open scenes.");
    return running->Scenes();
}

// Answers false without an engine, where RunningScenes would throw, so the state queries also work
// in edit mode: UnloadedSceneCount then gives the full length of the list.
bool SceneLoader::IsOpen(const std::string& sceneName) const {
    engine::Engine* running = GetEngine();
    return running && SceneManagerExtensions::IsSceneLoaded(running->Scenes(), sceneName);
}

bool SceneLoader::ActiveSceneInLoadList() const noexcept {
    return std::any_of(SceneLoadList.begin(), SceneLoadList.end(),
                       [&](const SceneField& s) { return s.ScenePath() == NewActiveScene.ScenePath(); });
}

bool SceneLoader::AllScenesLoaded() const {
    if (!ActiveSceneNull()) {
        engine::Engine* running = GetEngine();
        // The count is tested before ActiveScene is asked for, because asking with no scene open
        // would make one.
        if (!running || running->Scenes().SceneCount() == 0) return false;
        if (running->Scenes().ActiveScene().ScenePath() != NewActiveScene.ScenePath()) return false;
    }
    // True for an empty list. If every listed scene is open but another scene is active, the check
    // above has already returned false, so the run goes on, skips the entries and still switches
    // the active scene.
    return std::all_of(SceneLoadList.begin(), SceneLoadList.end(), [&](const SceneField& s) { return IsOpen(s.SceneName()); });
}

// Counts entries, not distinct scenes: a list of A, A, B with none of them open gives 3.
int SceneLoader::UnloadedSceneCount() const {
    return static_cast<int>(
        std::count_if(SceneLoadList.begin(), SceneLoadList.end(), [&](const SceneField& s) { return !IsOpen(s.SceneName()); }));
}

bool SceneLoader::CheckSceneLoadedScene(const SceneField& scene) const {
    // Asked once and kept, so that the logged text and the returned answer agree.
    const bool open = IsOpen(scene.SceneName());
    engine::Log::Warning(open ? "Scene " + scene.SceneName() + " is already loaded... Skipping"
                              : "Scene " + scene.SceneName() + " is not loaded... Loading",
                         this);
    return open;
}

void SceneLoader::ReportProgress(float progress) {
    if (!IsEditMode()) OnProgressReport.Invoke(progress);
}

// The exception passes through the catch in LoadScenesAsync, so an edit-mode run also clears its
// flag and raises OnSceneLoadComplete before it fails.
void SceneLoader::LoadScenesEditor() { throw EditorOnlyException("LoadScenesEditor"); }

// --- start-up and fire-and-forget runs ---------------------------------------------------------

void SceneLoader::OnCreate() {
    if (LoadOnAwake) Load();
}

void SceneLoader::OnStart() {
    // With LoadOnAwake set as well, a run may still be under way here; LoadScenesAsync then
    // refuses this one and the refusal ends up in the log.
    if (LoadOnStart) Load();
}

void SceneLoader::StartLoggingFailures(engine::FrameTask<void> run) {
    // The handler keeps a reference instead of `this` because the run may fail after the loader is
    // gone; Get then gives null, not a dangling pointer.
    const engine::Ref<SceneLoader> self(this);
    engine::Forget(std::move(run), [self](std::exception_ptr error) {
        engine::Log::Error("Loading scenes failed: " + engine::ErrorText(error), self.Get());
    });
}

void SceneLoader::Load() { StartLoggingFailures(LoadAsync()); }

// Goes straight to LoadScenesAsync, so unlike Load it neither sets the pointer nor closes a scene
// afterwards.
void SceneLoader::LoadScenesAsyncButton() {
    StartLoggingFailures(LoadScenesAsync([this](float p) { ReportProgress(p); }));
}

engine::FrameTask<void> SceneLoader::LoadAsync() {
    if (SetCursorVisibilityOnLoad && GetEngine())
        if (engine::RenderSystem* renderer = engine::RenderSystem::Of(*GetEngine()))
            renderer->GetDisplay().SetCursorVisible(CursorVisibilityOnLoad);
    // Remembered before the run, since the run may make another scene active. As a reference it
    // reads as null if that scene is closed in the meantime, and the unload below is then skipped.
    engine::Ref<engine::Scene> previouslyActive;
    if (GetEngine() && GetEngine()->Scenes().SceneCount() > 0) previouslyActive = &GetEngine()->Scenes().ActiveScene();

    // The progress receiver is only called from this loader's own run, which
    // ends with the loader.
    co_await LoadScenesAsync([this](float p) { ReportProgress(p); });

    // A failed run throws out of the await above and never gets here, so the previous scene stays
    // open when its replacement did not load.
    if (!UnloadCurrentSceneWhenComplete) co_return;
    // Closing the scene this loader lives in ends this task with the loader.
    if (engine::Scene* previous = previouslyActive.Get())
        co_await engine::WaitForOperation(RunningScenes().UnloadSceneAsync(*previous));
}

// --- one run ---------------------------------------------------------------------------------

engine::FrameTask<void> SceneLoader::LoadScenesAsync(ProgressReceiver progress) {
    // Refused before anything is touched: the run in progress keeps its state.
    if (currentlyLoadingTask) throw ScenesAlreadyLoadingException();
    // Set before the start event is raised, so a listener that tries to start this loader again is
    // refused.
    currentlyLoadingTask = true;

    engine::Ref<engine::Scene> ownScene;
    if (engine::Engine* running = GetEngine())
        ownScene = SceneManagerExtensions::GetLoadedSceneContainingObject(running->Scenes(), GetSceneObject());
    std::exception_ptr failure;
    try {
        // Raised inside the try, so that a throwing listener cannot leave the loader marked as
        // loading.
        OnSceneLoadStart.Invoke(ownScene);
        co_await RunListedLoads(ownScene, std::move(progress));
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the event: a listener of OnSceneLoadComplete finds the loader idle and may
    // start the next run from there.
    currentlyLoadingTask = false;
    OnSceneLoadComplete.Invoke(ownScene);
    if (failure) std::rethrow_exception(failure);
}

engine::FrameTask<void> SceneLoader::RunListedLoads(engine::Ref<engine::Scene> ownScene, ProgressReceiver progress) {
    if (!IsEditMode()) co_await engine::NextFrame();

    const std::string ownName = ownScene ? ownScene->GetName() : std::string();
    engine::Log::Info(fmt::format("Scene: '{}' is loading with format: '{}'", ownName, engine::EnumName(LoadFormat)), this);
    // Returns before the first progress report, so a run with nothing to do reports no progress at
    // all; the caller still raises OnSceneLoadComplete.
    if (AllScenesLoaded()) {
        engine::Log::Info("Scene: '" + ownName + "' has all its children loaded so is cancelled", this);
        co_return;
    }
    if (progress) progress(0.0f);

    if (IsEditMode()) {
        LoadScenesEditor();
        co_return;
    }
    // The format is read here, after the frame's wait, and not when the run is started.
    // RunChildLoader relies on its temporary format still being in place at this point.
    switch (LoadFormat) {
    case async::LoadFormat::SimultaneousAsync: co_await LoadScenesSimultaneousAsync(); break;
    case async::LoadFormat::SequentialAsync: co_await LoadScenesSequentialAync(progress); break;
    case async::LoadFormat::Sequential:
        co_await LoadScenesSyncronously();
        if (progress) progress(1.0f);
        break;
    default:
        // Reached when the field holds a number outside the enum; a value of 3 is reported as "3".
        throw ArgumentOutOfRangeError("LoadFormat", std::to_string(static_cast<std::int32_t>(LoadFormat)));
    }

    co_await engine::Yield(engine::FramePhase::EndOfFrame);

    if (NewActiveScene.IsNull()) {
        engine::Log::Info("Scene " + NewActiveScene.ScenePath() + " is null and cannot be set as active", this);
        co_return;
    }
    engine::Log::Info("Setting scene " + NewActiveScene.ScenePath() + " as active", this);
    engine::SceneManager& scenes = RunningScenes();
    // Searches all open scenes by name, so the target need not be in SceneLoadList as long as
    // something has opened it. If it is not open the run fails, though the listed scenes stay
    // loaded.
    engine::Scene* target = scenes.GetSceneByName(NewActiveScene.SceneName());
    if (!target) throw ActiveSceneNotReadyException();
    scenes.SetActiveScene(*target);
}

// --- the three formats ---------------------------------------------------------------------------

engine::FrameTask<void> SceneLoader::LoadScenesSyncronously() {
    engine::SceneManager& scenes = RunningScenes();
    // A copy: the list may be edited while child loaders are waited for.
    const std::vector<SceneField> list = SceneLoadList;
    for (const SceneField& entry : list) {
        if (!CheckSceneLoadedScene(entry)) {
            scenes.LoadScene(entry.ScenePath(), engine::LoadSceneMode::Additive);
            OnChildSceneLoaded.Invoke(engine::Ref<engine::Scene>(scenes.GetSceneByPath(entry.ScenePath())));
        }
        // Also done for an entry that was open already, whereas the two asynchronous formats pass
        // over such entries entirely.
        if (LoadChildScenes) co_await LoadSceneChildren(entry.ScenePath());
    }
}

engine::FrameTask<void> SceneLoader::LoadScenesSequentialAync(ProgressReceiver progress) {
    engine::SceneManager& scenes = RunningScenes();
    const std::vector<SceneField> list = SceneLoadList;
    // Never 0 as a divisor: a scene closed by someone else mid-run adds a load.
    const float count = static_cast<float>(std::max(UnloadedSceneCount(), 1));
    const std::chrono::milliseconds interval(std::max<std::int32_t>(ProgressReportInterval, 0));
    int done = 0;
    // One buffer for all entries. It lives in this task, which awaits each LoadSceneChildren call,
    // and so outlives its use there.
    RootObjectList rootObjects;
    for (const SceneField& entry : list) {
        // Checked on each turn and not once up front, so a scene opened meanwhile by a child
        // loader or by an earlier duplicate entry is not loaded twice.
        if (CheckSceneLoadedScene(entry)) continue;
        const std::string path = entry.ScenePath();
        const std::shared_ptr<engine::AsyncOperation> load = scenes.LoadSceneAsync(path, engine::LoadSceneMode::Additive);
        // Runs inside the engine's scene step: a listener's error is kept for this run instead.
        const auto listenerFailure = std::make_shared<std::exception_ptr>();
        // Captures the path by value, the loader as a reference and the error slot as a shared
        // pointer, because the load may finish after this task and its locals are gone.
        load->OnCompleted([self = engine::Ref<SceneLoader>(this), &scenes, path, listenerFailure] {
            engine::Scene* scene = scenes.GetSceneByPath(path);
            SceneLoader* loader = self.Get();
            if (!loader || !scene) return;
            try {
                loader->OnChildSceneLoaded.Invoke(engine::Ref<engine::Scene>(scene));
            } catch (...) {
                *listenerFailure = std::current_exception();
            }
        });
        while (!load->IsDone()) {
            // Each load fills an equal share. With count 4, done 1 and the current load at 0.5,
            // this reports 0.25 + 0.125 = 0.375.
            if (progress) progress(static_cast<float>(done) / count + load->Progress() / count);
            co_await engine::Delay(interval, engine::TimeKind::Realtime);
        }
        // A load error takes precedence over a listener's; either one stops the run before this
        // scene's child loaders start.
        ThrowIfFailed(*load);
        if (*listenerFailure) std::rethrow_exception(*listenerFailure);
        if (LoadChildScenes) co_await LoadSceneChildren(path, &rootObjects);
        ++done;
    }
    // Needed because skipped entries never advance `done`: for the list A, A the count is 2 but
    // only one load runs, so the reports above stop at 0.5 or below.
    if (progress) progress(1.0f);
}

engine::FrameTask<void> SceneLoader::LoadScenesSimultaneousAsync() {
    engine::SceneManager& scenes = RunningScenes();
    // Shared with the completion handlers, which may outlive this task when
    // the loader goes while its loads are still under way.
    struct Pending {
        std::vector<std::shared_ptr<engine::AsyncOperation>> loads;
        std::vector<engine::FrameTask<void>> children;
        std::exception_ptr listenerFailure;
    };
    const auto pending = std::make_shared<Pending>();
    const std::vector<SceneField> list = SceneLoadList;
    for (const SceneField& entry : list) {
        if (CheckSceneLoadedScene(entry)) continue;
        const std::string path = entry.ScenePath();
        std::shared_ptr<engine::AsyncOperation> load = scenes.LoadSceneAsync(path, engine::LoadSceneMode::Additive);
        if (LoadChildScenes) {
            // Runs inside the engine's scene step: nothing may escape it.
            load->OnCompleted([self = engine::Ref<SceneLoader>(this), weak = std::weak_ptr<Pending>(pending), &scenes, path] {
                SceneLoader* loader = self.Get();
                // The pointer is weak because Pending owns the loads and each load holds its
                // handler; a strong one would close a ring. If the lock fails, the task that would
                // await the children is gone, so none are started.
                const std::shared_ptr<Pending> state = weak.lock();
                engine::Scene* scene = scenes.GetSceneByPath(path);
                if (!loader || !state || !scene) return;
                try {
                    loader->OnChildSceneLoaded.Invoke(engine::Ref<engine::Scene>(scene));
                } catch (...) {
                    // Keeps the first listener error and drops later ones, since the run can
                    // rethrow only one.
                    if (!state->listenerFailure) state->listenerFailure = std::current_exception();
                }
                // Started here but awaited at the end of the run, so child loaders of different
                // scenes may overlap. Their failures stay in their tasks until then.
                state->children.push_back(loader->LoadSceneChildren(scene));
            });
        }
        pending->loads.push_back(std::move(load));
    }

    // Both lists are checked afresh each time, because handlers add children as loads finish. With
    // nothing to load both are empty and the condition holds at once.
    co_await engine::WaitUntil([&pending] {
        return std::all_of(pending->loads.begin(), pending->loads.end(), [](const auto& l) { return l->IsDone(); }) &&
               std::all_of(pending->children.begin(), pending->children.end(), [](const auto& c) { return c.IsCompleted(); });
    });

    // Errors are looked at only after everything has ended, so one bad scene does not cut the
    // others short. The first failed load in list order wins, then a listener's error, then a
    // child's.
    for (const auto& load : pending->loads) ThrowIfFailed(*load);
    if (pending->listenerFailure) std::rethrow_exception(pending->listenerFailure);
    // These tasks are complete already; awaiting them brings out any exception they hold.
    for (auto& child : pending->children) co_await std::move(child);
}

// --- child loaders ----------------------------------------------------------------------------------

engine::FrameTask<void> SceneLoader::LoadSceneChildren(std::string scenePath, RootObjectList* rootObjects) {
    // Not a coroutine itself: it resolves the path at once and passes on the other overload's
    // task. A missing engine and an unopened scene both become null, which that overload rejects.
    engine::Engine* running = GetEngine();
    return LoadSceneChildren(running ? running->Scenes().GetSceneByPath(scenePath) : nullptr, rootObjects);
}

engine::FrameTask<void> SceneLoader::LoadSceneChildren(engine::Scene* scene, RootObjectList* rootObjects) {
    if (!scene) throw ArgumentError("Scene is not valid", "scene");
    RootObjectList ownList;
    RootObjectList& roots = rootObjects ? *rootObjects : ownList;
    // The roots are copied as references because child loaders run between steps and may add or
    // destroy objects, which would upset a walk over the scene's own list. Clearing a reused list
    // keeps its capacity.
    roots.clear();
    roots.reserve(scene->RootCount());
    for (const auto& root : scene->RootObjects()) roots.emplace_back(root.get());

    for (const engine::Ref<engine::SceneObject>& root : roots) {
        engine::SceneObject* object = root.Get();
        if (!object) continue;  // gone while an earlier child loader ran
        // Runs at most one loader per root object and does not look at descendants.
        if (SceneLoader* child = object->GetComponent<SceneLoader>()) co_await RunChildLoader(*child);
    }
}

engine::FrameTask<void> SceneLoader::RunChildLoader(SceneLoader& child) {
    if (!ChildScenesInheritLoadFormat) {
        co_await child.LoadScenesAsync();
        co_return;
    }
    // The child may be destroyed while its run is awaited, so it is reached through this reference
    // afterwards and not through the parameter.
    const engine::Ref<SceneLoader> childRef(&child);
    const async::LoadFormat ownFormat = child.LoadFormat;
    child.LoadFormat = LoadFormat;
    std::exception_ptr failure;
    try {
        co_await child.LoadScenesAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    // Restored on success and failure alike, which is why the exception is held back until after
    // this line.
    if (SceneLoader* stillThere = childRef.Get()) stillThere->LoadFormat = ownFormat;
    if (failure) std::rethrow_exception(failure);
}

// Lists the settings, the events and the two parameterless entry points under their registered
// names; currentlyLoadingTask is left out because it only describes a run in progress.
void SceneLoader::Describe(engine::TypeBuilder<SceneLoader>& t) {
    t.Field("SceneLoadList", &SceneLoader::SceneLoadList)
        .Field("NewActiveScene", &SceneLoader::NewActiveScene)
        .Field("LoadFormat", &SceneLoader::LoadFormat)
        .Field("SetCursorVisibilityOnLoad", &SceneLoader::SetCursorVisibilityOnLoad)
        .Field("CursorVisibilityOnLoad", &SceneLoader::CursorVisibilityOnLoad)
        .Field("LoadOnAwake", &SceneLoader::LoadOnAwake)
        .Field("LoadOnStart", &SceneLoader::LoadOnStart)
        .Field("LoadChildScenes", &SceneLoader::LoadChildScenes)
        .Field("ChildScenesInheritLoadFormat", &SceneLoader::ChildScenesInheritLoadFormat)
        .Field("UnloadCurrentSceneWhenComplete", &SceneLoader::UnloadCurrentSceneWhenComplete)
        .Field("ProgressReportInterval", &SceneLoader::ProgressReportInterval)
        .Field("OnProgressReport", &SceneLoader::OnProgressReport)
        .Field("OnSceneLoadStart", &SceneLoader::OnSceneLoadStart)
        .Field("OnChildSceneLoaded", &SceneLoader::OnChildSceneLoaded)
        .Field("OnSceneLoadComplete", &SceneLoader::OnSceneLoadComplete)
        .Method("Load", &SceneLoader::Load)
        .Method("LoadScenesAsyncButton", &SceneLoader::LoadScenesAsyncButton);
}

} // namespace veltrane::extensions::async

namespace veltrane {

void RegisterSceneLoaderTypes() {
    engine::TypeRegistry::Instance().Register<extensions::async::SceneLoader>("veltrane::extensions::async");
}

} // namespace veltrane
