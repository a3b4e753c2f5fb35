// Engine setting commands on a headless renderer: the cases with rules of
// their own (vertical sync, resolution scales, refresh rate, scene search,
// build information, preferences) and the settings this engine lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console_fixture.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/window/headless_display.hpp"
#include "engine/render/render_system.hpp"
#include "foundation/console/build_info_commands.hpp"
#include "foundation/console/scene_commands.hpp"

namespace {

using console_test::ConsoleFixture;

// Puts a headless renderer on the fixture's engine, so that commands typed into the console act on
// a display the tests can read back directly. Each test starts at 1920 x 1080, full screen window,
// 60 Hz.
class EngineSettingCommandsTest : public ConsoleFixture {
protected:
    EngineSettingCommandsTest() {
        // The order matters: Screen.SetResolution 0 picks the 1280 x 720 entry, and the listing
        // prints these indexes. The tests take 1920 x 1080 as the native resolution, the base for
        // all scales.
        display.SetResolutions({{1280, 720, 60.0}, {1920, 1080, 60.0}});
        display.SetResolution(1920, 1080, engine::FullScreenMode::FullScreenWindow, 60.0);
    }

    // A command without a result gives "(nothing)", which keeps it apart from one that returns
    // empty text. Exceptions pass through to the test.
    std::string Run(std::string_view line) { return console.Execute(line).value_or("(nothing)"); }
    // Returns the text of the exception, or "(no error)" when the command succeeds, so that a
    // missing failure shows up in the comparison.
    std::string ErrorOf(std::string_view line) {
        try {
            (void)console.Execute(line);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Must stay above display: members are initialised in declaration order, and display binds to
    // an object reached through renderer. The engine it takes is a base class member and therefore
    // exists already.
    engine::RenderSystem renderer{engine};
    engine::HeadlessDisplay& display = *renderer.GetHeadlessDisplay();
};

TEST_F(EngineSettingCommandsTest, VsyncWritesOneOrZeroAndReadsAboveZero) {
    // A count of 2 is reachable only through the display or the count itself. Reading the switch
    // reports it as true, but writing true sets 1 and does not bring the 2 back.
    display.SetVSyncCount(2);
    EXPECT_EQ(Run("Graphics.Vsync"), "true");
    console.Execute("Graphics.Vsync true");
    EXPECT_EQ(display.VSyncCount(), 1);
    console.Execute("Graphics.Vsync false");
    EXPECT_EQ(Run("Graphics.VsyncCount"), "0");
    EXPECT_EQ(Run("Graphics.Vsync"), "false");
}

TEST_F(EngineSettingCommandsTest, ResolutionScaleFollowsTheNativeResolution) {
    console.Execute("Screen.ResolutionScale 0.5");
    EXPECT_EQ(display.CurrentResolution(), (engine::Resolution{960, 540, 60.0}));
    EXPECT_EQ(display.GetFullScreenMode(), engine::FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Run("Screen.ResolutionScale"), "0.5");
    console.Execute("Screen.ResolutionScale2 0.5,0.25");
    // Scales apply to the native size, not the current one: 1920 * 0.5 is 960 and 1080 * 0.25 is
    // 270. Applied to the current 960 x 540 they would give 480 x 135.
    EXPECT_EQ(display.CurrentResolution(), (engine::Resolution{960, 270, 60.0}));
    EXPECT_EQ(Run("Screen.ResolutionScale2"), "(0.5, 0.25)");
    // Twice the native size would read as 2; the value read is capped at 1.
    display.SetResolution(3840, 2160, engine::FullScreenMode::Windowed, 60.0);
    EXPECT_EQ(Run("Screen.ResolutionScale"), "1") << "never above 1";
}

TEST_F(EngineSettingCommandsTest, SizesOfZeroOrLessAreArgumentErrors) {
    const engine::Resolution before = display.CurrentResolution();
    // 0.0001 is positive, but 1920 * 0.0001 is about 0.19, which leaves no whole pixel. A nan
    // compares false with everything, so a plain "less than or equal to zero" test would not catch
    // it.
    for (std::string_view line : {"Screen.ResolutionScale 0", "Screen.ResolutionScale -1", "Screen.ResolutionScale nan",
                                  "Screen.ResolutionScale 0.0001", "Screen.ResolutionScale2 0.5,0", "Screen.SetResolution 0 720",
                                  "Screen.SetResolution 1280 -5 true 60"}) {
        EXPECT_THROW(console.Execute(line), engine::ArgumentError) << line;
        // A refused command must leave size and rate as they were, with nothing half applied.
        EXPECT_EQ(display.CurrentResolution(), before) << line;
    }
    EXPECT_NE(ErrorOf("Screen.SetResolution 0 720").find("(Parameter 'width')"), std::string::npos);
}

TEST_F(EngineSettingCommandsTest, SizesAndRatesBeyondTheDisplayAndTheGpuAreRefusedWithTheirRange) {
    const engine::Resolution before = display.CurrentResolution();
    struct Case {
        std::string line;
        std::string range;
    };
    const std::vector<Case> cases = {
        {"Screen.SetResolution 100000 100000", "The width must be from 1 to 1920 pixels"},
        {"Screen.SetResolution 1920 1081", "The height must be from 1 to 1080 pixels"},
        {"Screen.SetResolution 2147483647 720 false 60", "The width must be from 1 to 1920 pixels"},
        {"Screen.ResolutionScale 5", "The width must be from 1 to 1920 pixels"},
        {"Screen.ResolutionScale2 1,1.5", "The height must be from 1 to 1080 pixels"},
        {"Screen.RefreshRate 1e300", "The refresh rate must be from 1 to 1000 Hz"},
        {"Screen.RefreshRate -30", "The refresh rate must be from 1 to 1000 Hz"},
        {"Screen.SetResolution 800 600 true 100000", "The refresh rate must be from 1 to 1000 Hz"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(ErrorOf(c.line).find(c.range), std::string::npos) << c.line << ": " << ErrorOf(c.line);
        EXPECT_EQ(display.CurrentResolution(), before) << c.line;
    }
    // A display that lists no modes leaves the limit to the GPU, or headless to a fixed one.
    display.SetResolutions({});
    EXPECT_NE(ErrorOf("Screen.SetResolution 16385 100").find("The width must be from 1 to 16384 pixels"), std::string::npos);
    console.Execute("Screen.SetResolution 16384 100");
    EXPECT_EQ(display.CurrentResolution().width, 16384);
}

TEST_F(EngineSettingCommandsTest, ResolutionOverloadsAndTheRefreshRate) {
    console.Execute("Screen.RefreshRate 30");
    EXPECT_EQ(display.CurrentResolution(), (engine::Resolution{1920, 1080, 30.0}));
    // One argument is an index into the display's list, and the entry brings its own rate, so the
    // 30 Hz set above is gone. Two or more are width, height, full screen and rate.
    console.Execute("Screen.SetResolution 0");
    EXPECT_EQ(display.CurrentResolution(), (engine::Resolution{1280, 720, 60.0}));
    console.Execute("Screen.SetResolution 800 600 false 50");
    EXPECT_EQ(display.CurrentResolution(), (engine::Resolution{800, 600, 50.0}));
    EXPECT_EQ(Run("Screen.FullScreen"), "false");
    console.Execute("Screen.SetNativeResolution");
    EXPECT_EQ(Run("Screen.GetResolution"), "1920 x 1080 @ 60Hz");
    EXPECT_EQ(Run("Screen.GetResolutions"), "[0] 1280 x 720 @ 60Hz\n[1] 1920 x 1080 @ 60Hz");
    // The list has two entries, so 2 is the first index past its end.
    EXPECT_THROW(console.Execute("Screen.SetResolution 2"), engine::RangeError);
}

TEST_F(EngineSettingCommandsTest, FullScreenDelayedWaitsForTheFrameToEnd) {
    console.Execute("Screen.FullScreenDelayed false");
    // The command has returned, but the display is still full screen; the change shows only once
    // frames have run.
    EXPECT_TRUE(display.IsFullScreen());
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_FALSE(display.IsFullScreen());
}

TEST_F(EngineSettingCommandsTest, SettingsThisEngineLacksSayThatByName) {
    // Reading and writing a missing setting fail alike, and the message starts with the full name
    // of the command.
    EXPECT_EQ(ErrorOf("Graphics.LodBias"), "Graphics.LodBias is not supported by this engine");
    EXPECT_EQ(ErrorOf("Graphics.Shadows.ShadowCascade4Split 0.1,0.2,0.3"),
              "Graphics.Shadows.ShadowCascade4Split is not supported by this engine");
    EXPECT_THROW(console.Execute("Graphics.TextureStreaming.RenderersPerFrame"), engine::NotSupportedError);
    console.Execute("Graphics.Rendering.AntiAliasing 4");
    EXPECT_EQ(renderer.AntiAliasing(), 4);
}

TEST_F(EngineSettingCommandsTest, FogAndTimeAreRealSettings) {
    console.Execute("RenderSettings.Fog true");
    console.Execute("RenderSettings.FogMode 1");
    EXPECT_TRUE(renderer.Settings().Fog);
    EXPECT_EQ(renderer.Settings().Mode, engine::FogMode::Linear);
    // 4 names no fog mode, so it is refused instead of being cast to the enumeration.
    EXPECT_THROW(console.Execute("RenderSettings.FogMode 4"), engine::ArgumentOutOfRangeError);
    console.Execute("Time.TimeScale 0.5");
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 0.5f);
    EXPECT_THROW(console.Execute("Time.TimeScale -1"), engine::ArgumentOutOfRangeError);
}

// An empty component that serves only as a type to search for.
class Buoy final : public engine::Component {
    ENGINE_OBJECT(Buoy, engine::Component)
};

TEST_F(EngineSettingCommandsTest, SceneSearchesByNameAndPath) {
    // Registered under tests::scene, while the console command below writes the same namespace as
    // tests.scene.
    engine::TypeRegistry::Instance().Register<Buoy>("tests::scene");
    engine::Scene& scene = engine.Scenes().CreateScene("main");
    // RedBuoy is created before Hidden, which gives them the indexes 0 and 1 that the searches
    // below expect.
    scene.CreateRoot("Reef").CreateChild("RedBuoy").AddComponent<Buoy>();
    engine::SceneObject& hidden = scene.CreateRoot("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Buoy>();

    // Lets commands say plain Buoy. After .Reset at the end the same name no longer resolves, and
    // the argument is refused.
    console.Execute(".Add tests.scene");
    EXPECT_EQ(Run("Scene.GetAll Buoy"), "[0] RedBuoy (Buoy)\n[1] Hidden (Buoy)");
    EXPECT_EQ(Run("Scene.GetByPath Buoy main/[Root]/Reef/ StartsWith"), "RedBuoy (Buoy)");
    EXPECT_EQ(Run("Scene.GetByIndex Buoy 1"), "Hidden (Buoy)");
    // Hidden is inactive and drops out, so only index 0 is left and index 1 is out of range.
    console.Execute("Scene.IncludeInactive false");
    EXPECT_THROW(console.Execute("Scene.GetByIndex Buoy 1"), engine::RangeError);
    // The flag is static and would outlive this test, so it is put back by hand.
    veltrane::extensions::console::SceneCommands::IncludeInactive = true;

    // A name without a match is not an exception: the result reads "null" and the reason goes to
    // the log as an Error.
    EXPECT_EQ(Run("Scene.Get Buoy Green"), "null");
    EXPECT_TRUE(log->Contains("No Buoy with name \"Green\" in search mode \"Contains\" could be found", engine::LogLevel::Error));
    console.Execute("Scene.List Buoy Reef");
    // "Reef" occurs in the path of RedBuoy but not in its own name.
    EXPECT_TRUE(log->Contains("[0] main/[Root]/Reef/RedBuoy"));
    console.Execute(".Reset");
    EXPECT_THROW(console.Execute("Scene.GetAll Buoy"), engine::console::CommandArgumentError);
}

TEST_F(EngineSettingCommandsTest, BuildInfoReadsTheTwoFilesInOrder) {
    Write(StreamingFolder() / "version.txt", "412\n97\n");
    // A missing file does not fail the command; its error takes the place of its contents in the
    // result, after the file that was found.
    EXPECT_EQ(Run("BuildInfo.Version"),
              "version.txt\n    Build Number: 412\n    Build Counter: 97\n"
              "<color=red>git-rev.txt could not be loaded: " +
                  (StreamingFolder() / "git-rev.txt").string() + ": Could not find the file</color>\n");
    Write(StreamingFolder() / "git-rev.txt", "abc123\nmain\nextra\n");
    // The files are read on each call, so the new one shows up at once. Lines beyond the labelled
    // ones are printed as they are.
    EXPECT_NE(Run("BuildInfo.Version").find("git-rev.txt\n    SHA: abc123\n    Branch: main\n    extra\n"), std::string::npos);
}

TEST_F(EngineSettingCommandsTest, BuildInfoComesFromTheFirstFolderThatHoldsEachFile) {
    using veltrane::extensions::console::BuildInfoCommands;
    const std::filesystem::path installed = folder / "installed", built = folder / "built";
    std::filesystem::create_directories(installed);
    Write(built / "version.txt", "0.1.0\n119\n");
    Write(built / "git-rev.txt", "7b1d819\nmain\n");
    const std::filesystem::path folders[] = {installed, built};
    EXPECT_EQ(BuildInfoCommands::VersionFrom(folders), "version.txt\n    Build Number: 0.1.0\n    Build Counter: 119\n"
                                                       "git-rev.txt\n    SHA: 7b1d819\n    Branch: main\n");
    Write(installed / "version.txt", "0.2.0\n120\n");
    EXPECT_TRUE(BuildInfoCommands::VersionFrom(folders).starts_with("version.txt\n    Build Number: 0.2.0\n"))
        << "an installed file comes first";
    std::filesystem::remove(built / "git-rev.txt");
    EXPECT_NE(BuildInfoCommands::VersionFrom(folders).find("<color=red>git-rev.txt could not be loaded: " +
                                                          (installed / "git-rev.txt").string() + ": Could not find the file"),
              std::string::npos);
}

TEST_F(EngineSettingCommandsTest, PreferencesReadMissingKeysAsZeroAndSaveAtOnce) {
    // The shared preferences are pointed at the temporary folder, so DeleteAll below clears
    // nothing but this test's file.
    engine::Preferences::Shared().Open(folder / "prefs.json");
    EXPECT_EQ(Run("Preferences.GetInt Missing"), "0");
    EXPECT_EQ(Run("Preferences.GetString Missing"), "");
    console.Execute("Preferences.SetInt HasSeenGameplayGuide 1");
    // A second object reads the file from disk, so it finds the value only if SetInt has already
    // written it out.
    engine::Preferences reread(folder / "prefs.json");
    EXPECT_EQ(reread.GetInt("HasSeenGameplayGuide"), 1);
    console.Execute("Preferences.DeleteAll");
    EXPECT_EQ(Run("Preferences.HasKey HasSeenGameplayGuide"), "false");
}

} // namespace
