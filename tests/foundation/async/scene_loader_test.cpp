// SceneLoader: scenes opened from files in each format, progress, the active
// scene, child loaders, refused and failed runs, and the start-up runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/window/headless_display.hpp"
#include "engine/render/render_system.hpp"
#include "foundation/async/scene_loader.hpp"

namespace fs = std::filesystem;

namespace {

using veltrane::attributes::SceneField;
using veltrane::extensions::async::LoadFormat;
using veltrane::extensions::async::SceneLoader;

// Opens real scene files through a running engine and checks what SceneLoader does: which scenes
// end up open and active, which events and progress values it sends, and how refused or failed
// runs end. The fixture writes a content folder, opens "main" and puts a configured loader into
// it; tests then run frames until a condition holds. A Recorder listens to the loader, while the
// captured log confirms formats and warnings. The loader must be configured before its object
// joins the scene, because that is when its start-up runs can begin.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The path is relative to the content root and matches the files written by SetUp, so a bare name
// is enough to list a scene.
SceneField Field(const std::string& name) { return {name, "scenes/" + name + ".json"}; }

std::string NameOf(const engine::Ref<engine::Scene>& scene) { return scene ? scene->GetName() : "(invalid)"; }

// What a loader's events said, in order.
struct Recorder {
    std::vector<std::string> events;
    std::vector<float> progress;

    // The listeners hold a pointer to this recorder, so it must stay in place for as long as the
    // loader can send events.
    void Attach(SceneLoader& loader) {
        loader.OnSceneLoadStart.AddListener([this](engine::Ref<engine::Scene> s) { events.push_back("start " + NameOf(s)); });
        loader.OnChildSceneLoaded.AddListener([this](engine::Ref<engine::Scene> s) { events.push_back("child " + NameOf(s)); });
        loader.OnSceneLoadComplete.AddListener(
            [this](engine::Ref<engine::Scene> s) { events.push_back("complete " + NameOf(s)); });
        loader.OnProgressReport.AddListener([this](float p) { progress.push_back(p); });
    }
};

// A content folder with the scenes "main" (where the loaders go), "a" to
// "d" (one root each), "hub" (a root with a child loader opening "d"), and
// "broken" (not valid JSON).
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before a scene is opened, since hub.json names its component by the
        // string "SceneLoader".
        engine::RegisterEngineTypes();
        veltrane::RegisterSceneLoaderTypes();
        // Process id and test name keep parallel runs apart. A parameterized test's name contains
        // a slash, which makes the root a nested folder; Write creates the missing parents.
        root = fs::temp_directory_path() / ("coralind-scene-loader-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(root);
        Write(root / "scenes" / "main.json", R"({"objects": [{"name": "Start"}]})");
        for (const char* name : {"a", "b", "c", "d"})
            Write(root / "scenes" / (std::string(name) + ".json"),
                  std::string(R"({"objects": [{"name": ")") + name + R"(-root"}]})");
        Write(root / "scenes" / "hub.json", R"({"objects": [
  {"name": "HubLoader", "components": [{"type": "SceneLoader", "fields": {
      "SceneLoadList": [{"m_SceneName": "d", "m_ScenePath": "scenes/d.json"}],
      "LoadFormat": "SimultaneousAsync",
      "LoadOnStart": false}}]},
  {"name": "hub-root"}
]})");
        // The array and the object are left unclosed, so parsing this text fails.
        Write(root / "scenes" / "broken.json", "{\"objects\": [");
        const auto report = library.LoadDirectory(root);
        // Errors from the directory load fail the test, so the broken scene must not be reported
        // here; its failure is expected when a loader opens it.
        for (const auto& e : report.errors) ADD_FAILURE() << e;
        // The source has to be in place before the next line, which looks up "main" through it.
        scenes.SetSource(std::make_shared<engine::SceneFiles>(root, library));
        scenes.LoadScene("main");
    }
    void TearDown() override { fs::remove_all(root); }

    // A loader on a new root object of "main", set up before it is created.
    SceneLoader& AddLoader(const std::function<void(SceneLoader&)>& configure) {
        auto object = std::make_unique<engine::SceneObject>("Loader");
        SceneLoader& loader = *object->AddComponent<SceneLoader>();
        // Attached before the object enters the scene, so that a run started at creation has its
        // first event recorded too.
        recorder.Attach(loader);
        configure(loader);
        // Ownership passes to the scene, and adopting the object brings the loader to life. The
        // returned reference is valid only until "main" is closed.
        scenes.GetSceneByName("main")->AdoptRoot(std::move(object));
        return loader;
    }

    // Runs frames until `done` holds; false if it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // limit turns a run that hangs into a failed assertion.
        for (int i = 0; i < maxFrames && !done(); ++i) engine.RunFrame();
        return done();
    }

    [[nodiscard]] bool IsOpen(const std::string& name) const { return scenes.GetSceneByName(name) != nullptr; }
    [[nodiscard]] std::string ActiveName() { return scenes.ActiveScene().GetName(); }

    // Members are destroyed in reverse order, so the log capture and the library outlive the
    // engine declared after them.
    engine::LogCapture log;
    fs::path root;
    engine::AssetLibrary library;
    engine::Engine engine;
    // Bound to the engine's own scene manager, so it must be declared after the engine.
    engine::SceneManager& scenes = engine.Scenes();
    Recorder recorder;
};

struct FormatCase {
    // Serves twice: as the test's suffix and as the format name expected in the log, so it must
    // match the loader's wording.
    const char* name;
    LoadFormat format;
    std::vector<float> progress;
    std::vector<std::string> events;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class SceneLoaderFormatTest : public SceneLoaderTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SceneLoaderFormatTest, OpensEveryListedSceneAndMakesTheChosenOneActive) {
    const FormatCase& c = GetParam();
    SceneLoader& loader = AddLoader([&](SceneLoader& l) {
        l.SceneLoadList = {Field("a"), Field("b")};
        l.NewActiveScene = Field("b");
        l.LoadFormat = c.format;
    });
    EXPECT_FALSE(loader.IsLoading()) << "starts the frame after creation";
    // Waiting for IsLoading to be false is not enough, as it is also false before the run begins.
    // The first recorded event shows that it has started.
    ASSERT_TRUE(RunUntil([&] { return !recorder.events.empty() && !loader.IsLoading(); }));

    EXPECT_TRUE(IsOpen("a"));
    EXPECT_TRUE(IsOpen("b"));
    EXPECT_TRUE(IsOpen("main"));
    // The active scene moves from "main" to "b", the second entry, so taking the first opened
    // scene would not pass.
    EXPECT_EQ(ActiveName(), "b");
    EXPECT_EQ(recorder.events, c.events);
    // The whole sequence is compared. For two scenes loaded with SequentialAsync it is 0 at the
    // start, 0/2 while "a" loads, 1/2 while "b" loads, and 1 at the end.
    EXPECT_EQ(recorder.progress, c.progress);
    EXPECT_TRUE(log->Contains(std::string("Scene: 'main' is loading with format: '") + c.name + "'"));
    EXPECT_TRUE(log->Contains("Scene a is not loaded... Loading", engine::LogLevel::Warning));
    EXPECT_TRUE(log->Contains("Setting scene scenes/b.json as active"));
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SceneLoaderFormatTest,
    ::testing::Values(FormatCase{"Sequential", LoadFormat::Sequential, {0.0f, 1.0f}, {"start main", "child a", "child b", "complete main"}},
                      // One report per scene: each load takes one frame, the pause between reports 25 ms.
                      FormatCase{"SequentialAsync", LoadFormat::SequentialAsync, {0.0f, 0.0f, 0.5f, 1.0f},
                                 {"start main", "child a", "child b", "complete main"}},
                      // No progress beyond the start, and no child events without child loading.
                      FormatCase{"SimultaneousAsync", LoadFormat::SimultaneousAsync, {0.0f}, {"start main", "complete main"}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, ALoaderWhoseScenesAreOpenIsCancelled) {
    scenes.LoadScene("a", engine::LoadSceneMode::Additive);
    scenes.LoadScene("b", engine::LoadSceneMode::Additive);
    // Both listed scenes were opened above, so the run has nothing left to load.
    SceneLoader& loader = AddLoader([](SceneLoader& l) { l.SceneLoadList = {Field("a"), Field("b")}; });
    ASSERT_TRUE(RunUntil([&] { return !recorder.events.empty() && !loader.IsLoading(); }));
    EXPECT_TRUE(log->Contains("Scene: 'main' has all its children loaded so is cancelled"));
    // Not even the opening 0 is reported, because the run is cancelled before progress begins.
    EXPECT_TRUE(recorder.progress.empty());
    // The start and complete events still come as a pair, so a listener waiting for completion is
    // not left hanging.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start main", "complete main"}));
    EXPECT_EQ(ActiveName(), "main");
    // "main", "a" and "b": opening the listed scenes again would give five.
    EXPECT_EQ(scenes.SceneCount(), 3);
}

TEST_F(SceneLoaderTest, SequentialAsyncProgressSkipsScenesAlreadyOpen) {
    scenes.LoadScene("b", engine::LoadSceneMode::Additive);
    SceneLoader& loader = AddLoader([](SceneLoader& l) {
        l.SceneLoadList = {Field("a"), Field("b"), Field("c")};
        l.LoadFormat = LoadFormat::SequentialAsync;
        l.ProgressReportInterval = 0;  // a report every frame
    });
    // Of the three listed scenes "b" is open already, which leaves "a" and "c". Progress is shared
    // out over these two, so "c" starts at 0.5 and not at 2/3.
    EXPECT_EQ(loader.UnloadedSceneCount(), 2);
    ASSERT_TRUE(RunUntil([&] { return !recorder.events.empty() && !loader.IsLoading(); }));
    // 0 at the start, then below 0.5 while "a" loads, from 0.5 while "c" loads, and exactly 1 at the end.
    EXPECT_EQ(recorder.progress, (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f}));
    // The skipped scene sends no child event.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start main", "child a", "child c", "complete main"}));
    EXPECT_TRUE(log->Contains("Scene b is already loaded... Skipping", engine::LogLevel::Warning));
    EXPECT_EQ(scenes.SceneCount(), 4) << "b was not opened twice";
    EXPECT_EQ(loader.UnloadedSceneCount(), 0);
    EXPECT_TRUE(loader.AllScenesLoaded());
}

TEST_F(SceneLoaderTest, AnActiveSceneThatWasNeverOpenedFailsTheRunAfterTheLoads) {
    SceneLoader& loader = AddLoader([](SceneLoader& l) {
        l.SceneLoadList = {Field("a"), Field("b")};
        // "c" has a file but is neither listed nor open, so it cannot be made active when the
        // loads are done.
        l.NewActiveScene = Field("c");
        l.LoadOnStart = false;
    });
    // The mismatch can be asked about beforehand, but it does not stop the run: the listed scenes
    // are still opened.
    EXPECT_TRUE(loader.ActiveSceneWontBeLoaded());
    engine::FrameTask<void> run = loader.LoadScenesAsync();
    ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }));
    // The failure is stored in the task and thrown when the result is read.
    EXPECT_THROW(run.GetResult(), SceneLoader::ActiveSceneNotReadyException);
    EXPECT_TRUE(IsOpen("a"));
    EXPECT_TRUE(IsOpen("b"));
    EXPECT_EQ(ActiveName(), "main");
    EXPECT_FALSE(loader.IsLoading());
    // The complete event is sent for a failed run as well, so it marks the end of a run and not
    // its success.
    EXPECT_EQ(recorder.events.back(), "complete main");
}

struct ChildCase {
    const char* name;
    bool inherit;
    // The format name the child loader is expected to log, which differs from the format stored in
    // hub.json when the parent's is inherited.
    const char* childRunsAs;
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

class ChildLoaderTest : public SceneLoaderTest, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildLoaderTest, ChildLoadersRunBeforeTheParentCompletes) {
    const ChildCase& c = GetParam();
    bool childSceneOpenAtCompletion = false;
    SceneLoader& loader = AddLoader([&](SceneLoader& l) {
        l.SceneLoadList = {Field("hub")};
        l.LoadFormat = LoadFormat::SequentialAsync;
        l.LoadChildScenes = true;
        l.ChildScenesInheritLoadFormat = c.inherit;
        // Looks at "d" at the moment of completion. A check after the run could not tell whether
        // the child loader had finished before the parent or later.
        l.OnSceneLoadComplete.AddListener([&](engine::Ref<engine::Scene>) { childSceneOpenAtCompletion = IsOpen("d"); });
    });
    ASSERT_TRUE(RunUntil([&] { return !recorder.events.empty() && !loader.IsLoading(); }));
    EXPECT_TRUE(childSceneOpenAtCompletion);
    // The log shows the format the child really used. With inheritance it is the parent's
    // SequentialAsync, otherwise the SimultaneousAsync from its file.
    EXPECT_TRUE(log->Contains(std::string("Scene: 'hub' is loading with format: '") + c.childRunsAs + "'"));
    auto* child = scenes.GetSceneByName("hub")->Find("HubLoader")->GetComponent<SceneLoader>();
    ASSERT_NE(child, nullptr);
    // Inheritance applies to the run alone; afterwards the child's field must read as it did in
    // the file.
    EXPECT_EQ(child->LoadFormat, LoadFormat::SimultaneousAsync) << "the child keeps its own format";
    EXPECT_FALSE(child->IsLoading());
    // The recorder listens to the parent only, so the child's opening of "d" does not appear.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start main", "child hub", "complete main"}));
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Inheritance, ChildLoaderTest,
                         ::testing::Values(ChildCase{"Inherited", true, "SequentialAsync"},
                                           ChildCase{"OwnFormat", false, "SimultaneousAsync"}),
                         [](const ::testing::TestParamInfo<ChildCase>& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, SequentialLoadingWaitsForChildLoadersOverFrames) {
    bool childSceneOpenAtCompletion = false;
    SceneLoader& loader = AddLoader([&](SceneLoader& l) {
        // The hub comes first, so its child loader has to finish before "a" may be opened.
        l.SceneLoadList = {Field("hub"), Field("a")};
        l.LoadChildScenes = true;
        l.OnChildSceneLoaded.AddListener([&](engine::Ref<engine::Scene> s) {
            // Samples the state when "a" arrives: "d" must be open by then, though it is not in
            // this loader's own list.
            if (NameOf(s) == "a") childSceneOpenAtCompletion = IsOpen("d");
        });
    });
    ASSERT_TRUE(RunUntil([&] { return !recorder.events.empty() && !loader.IsLoading(); }));
    EXPECT_TRUE(childSceneOpenAtCompletion) << "the next entry opened only after the hub's child loader was done";
    EXPECT_TRUE(IsOpen("a"));
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 0u);
}

TEST_F(SceneLoaderTest, SequentialLoadingWithoutChildLoadersIsDoneWithinTheCall) {
    SceneLoader& loader = AddLoader([](SceneLoader& l) {
        l.SceneLoadList = {Field("a"), Field("b")};
        l.LoadOnStart = false;
    });
    engine::FrameTask<void> loads = loader.LoadScenesSyncronously();
    // No frame has run since the call, so the task can only be complete if the loads were done
    // inside it.
    EXPECT_TRUE(loads.IsCompleted());
    EXPECT_TRUE(IsOpen("a"));
    EXPECT_TRUE(IsOpen("b"));
}

TEST_F(SceneLoaderTest, ARunStartedWhileOneIsUnderWayIsRefusedAndTheFirstGoesOn) {
    SceneLoader& loader = AddLoader([](SceneLoader& l) {
        l.SceneLoadList = {Field("a"), Field("b")};
        l.LoadFormat = LoadFormat::SequentialAsync;
        // With both flags set the loader starts twice: once at creation, and again in the first
        // frame, while the first run is still going.
        l.LoadOnAwake = true;  // and LoadOnStart, by default
    });
    EXPECT_TRUE(loader.IsLoading()) << "the run started at creation";
    engine.RunFrame();  // the start-up run is refused
    EXPECT_TRUE(log->Contains("Scenes are currently being loaded, cannot start loading scenes", engine::LogLevel::Error));
    EXPECT_TRUE(loader.IsLoading()) << "the refused run left the first one's state alone";
    // A second "start main" here would mean that the refused run had sent events.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start main"}));

    ASSERT_TRUE(RunUntil([&] { return !loader.IsLoading(); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start main", "child a", "child b", "complete main"}));
    EXPECT_EQ(recorder.progress.back(), 1.0f);
}

TEST_F(SceneLoaderTest, AParentReachingABusyChildLoaderFails) {
    // Replaces the hub before it is first opened. The child now starts its own run on waking, so
    // it is busy by the time the parent reaches it.
    Write(root / "scenes" / "hub.json", R"({"objects": [
  {"name": "HubLoader", "components": [{"type": "SceneLoader", "fields": {
      "SceneLoadList": [{"m_SceneName": "d", "m_ScenePath": "scenes/d.json"}],
      "LoadFormat": "SequentialAsync", "LoadOnAwake": true, "LoadOnStart": false}}]}
]})");
    SceneLoader& loader = AddLoader([](SceneLoader& l) {
        l.SceneLoadList = {Field("hub")};
        l.LoadChildScenes = true;
        // The automatic run is turned off so that the test starts the only one and holds its task,
        // from which the failure is read.
        l.LoadOnStart = false;
    });
    engine::FrameTask<void> run = loader.LoadScenesAsync();
    ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }));
    // The child's refusal is passed up and fails the parent's run.
    EXPECT_THROW(run.GetResult(), SceneLoader::ScenesAlreadyLoadingException);
    auto* child = scenes.GetSceneByName("hub")->Find("HubLoader")->GetComponent<SceneLoader>();
    EXPECT_EQ(child->LoadFormat, LoadFormat::SequentialAsync) << "the refused child got its own format back";
    // The parent's failure must not stop the child, so frames go on until the child's own run has
    // ended.
    ASSERT_TRUE(RunUntil([&] { return !child->IsLoading(); }));
    EXPECT_TRUE(IsOpen("d")) << "the child's own run went on";
}

class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<LoadFormat> {};

TEST_P(BrokenSceneTest, ASceneThatFailsToLoadFailsTheRun) {
    SceneLoader& loader = AddLoader([](SceneLoader& l) {
        // The broken scene comes first, with a good one after it. Nothing is asserted about
        // whether "a" opens.
        l.SceneLoadList = {Field("broken"), Field("a")};
        l.LoadFormat = GetParam();
        l.LoadOnStart = false;
    });
    engine::FrameTask<void> run = loader.LoadScenesAsync();
    ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }));
    EXPECT_THROW(run.GetResult(), engine::Error);
    EXPECT_FALSE(IsOpen("broken"));
    EXPECT_FALSE(loader.IsLoading());
    // The run closes with its complete event in all three formats, despite the error.
    EXPECT_EQ(recorder.events.back(), "complete main");
}

INSTANTIATE_TEST_SUITE_P(Formats, BrokenSceneTest,
                         ::testing::Values(LoadFormat::Sequential, LoadFormat::SequentialAsync, LoadFormat::SimultaneousAsync));

TEST_F(SceneLoaderTest, TheSceneActiveAtTheStartIsClosedWhenAsked) {
    // The returned reference is dropped on purpose: the loader sits in "main", which this run
    // closes, so it must not be touched afterwards.
    AddLoader([](SceneLoader& l) {
        l.SceneLoadList = {Field("a")};
        l.NewActiveScene = Field("a");
        l.UnloadCurrentSceneWhenComplete = true;
    });
    // Waits for the scene to go instead of asking the loader, which is destroyed along with it.
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("main"); }));
    EXPECT_EQ(ActiveName(), "a");
    EXPECT_EQ(scenes.SceneCount(), 1);
    // One more frame gives work left over from the destroyed loader a chance to log an error
    // before the check.
    engine.RunFrame();
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 0u) << "the loader went with its scene, quietly";
}

TEST_F(SceneLoaderTest, LoadCanSetThePointersVisibility) {
    // The fixture has no renderer, so the test makes one to have a display whose cursor can be
    // inspected.
    engine::RenderSystem renderer(engine);
    ASSERT_NE(renderer.GetHeadlessDisplay(), nullptr);
    // The cursor must start out visible, or the final check would pass without the loader doing a
    // thing.
    ASSERT_TRUE(renderer.GetHeadlessDisplay()->CursorVisible());
    AddLoader([](SceneLoader& l) {
        l.SceneLoadList = {Field("a")};
        l.SetCursorVisibilityOnLoad = true;
        l.CursorVisibilityOnLoad = false;
    });
    engine.RunFrame();
    EXPECT_FALSE(renderer.GetHeadlessDisplay()->CursorVisible());
}

TEST_F(SceneLoaderTest, WithoutARunningEngineOnlyTheEditorCouldLoad) {
    // This object is not adopted by a scene, so its loader has no running engine behind it and
    // reports edit mode.
    auto detached = std::make_unique<engine::SceneObject>("Template");
    SceneLoader& loader = *detached->AddComponent<SceneLoader>();
    loader.SceneLoadList = {Field("a")};
    ASSERT_TRUE(loader.IsEditMode());
    engine::FrameTask<void> run = loader.LoadScenesAsync();
    // The refusal arrives through an already completed task; the call itself does not throw and no
    // frame is needed.
    ASSERT_TRUE(run.IsCompleted());
    try {
        run.GetResult();
        FAIL() << "loaded without an engine";
    } catch (const veltrane::EditorOnlyException& e) {
        EXPECT_EQ(e.MethodName(), "LoadScenesEditor");
    }
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_FALSE(IsOpen("a"));
}

TEST_F(SceneLoaderTest, ChildrenOfASceneThatIsNotOpenAreAnArgumentError) {
    SceneLoader& loader = AddLoader([](SceneLoader& l) { l.LoadOnStart = false; });
    // The file for "c" exists, but the scene was not opened, so there are no loaders in it to run.
    engine::FrameTask<void> children = loader.LoadSceneChildren("scenes/c.json");
    ASSERT_TRUE(children.IsCompleted());
    try {
        children.GetResult();
        FAIL() << "ran the loaders of a closed scene";
    } catch (const veltrane::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "scene");
        EXPECT_STREQ(e.what(), "Scene is not valid (Parameter 'scene')");
    }
}

} // namespace
