// The staff lock screen from its template, opened as the game opens it and
// unlocked on the keypad through the event system, as a finger would.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_types.hpp"
#include "foundation/commandline/command_line_arguments.hpp"
#include "foundation/console/application_folders.hpp"
#include "foundation/console/config_commands.hpp"
#include "foundation/foundation_types.hpp"
#include "game/ui/canvas_scaler_enhanced.hpp"
#include "game/ui/keycode_panel.hpp"
#include "game/ui/lock_screen.hpp"
#include "game/ui/popup_dialog.hpp"
#include "game/ui/register_screen_types.hpp"
#include "game/ui/register_ui_types.hpp"

namespace {

namespace fs = std::filesystem;
using project::screens::ui::Lockscreen;
using project::ui::KeycodePanel;
using project::ui::PopupDialog;

// The rate by which RunSeconds turns seconds into frames.
constexpr int kFramesPerSecond = 60;

// Needed before templates are loaded, since their components are looked up by type name. Several
// tests in this program call it, so registering again has to be harmless.
void RegisterTypes() {
    engine::RegisterEngineTypes();
    engine::ui::RegisterUiTypes();
    veltrane::RegisterFoundationTypes();
    project::RegisterUiTypes();
    project::RegisterScreenTypes();
}

// The interface's sprites and presets and the lock screen's template, copied
// from the game's content into a folder of their own.
void CopyLockScreenContent(const fs::path& to) {
    const fs::path content(CORALIND_CONTENT_DIR);
    fs::create_directories(to / "scenes" / "ui");
    fs::copy(content / "ui", to / "ui", fs::copy_options::recursive);
    fs::copy(content / "tween", to / "tween", fs::copy_options::recursive);
    // Just this one scene template is copied, so a fault in another scene cannot show up among the
    // load errors these tests report.
    fs::copy_file(content / "scenes" / "ui" / "lock_screen.template.json", to / "scenes" / "ui" / "lock_screen.template.json");
}

// Each test gets its own content folder, asset library, engine and console. The constructor loads
// the content, builds a canvas with an event system and places one lock screen on it; the tests
// then open that dialog and drive it with injected pointer events.
class LockScreenTest : public ::testing::Test {
protected:
    LockScreenTest() {
        RegisterTypes();
        CopyLockScreenContent(folder / "content");
        const auto report = library.LoadDirectory(folder / "content");
        // A load error fails the test but does not stop the set-up. A template that is missing
        // altogether does, by the exception in PlaceLockScreen.
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        veltrane::extensions::console::ApplicationFolders::SetDataFolder(folder / "content");
        project::RegisterScreenCommands(console);

        // The exhibit's canvas on a smaller screen than the one it is laid out for.
        ui.SetScreenSource([] { return engine::ui::ScreenInfo{1280, 720, 96}; });
        engine::SceneObject& root = engine.Scenes().ActiveScene().CreateRoot("Canvas");
        canvasRect = &root.ReplaceTransform<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* scaler = root.AddComponent<project::ui::CanvasScalerEnhanced>();
        scaler->Mode = engine::ui::ScaleMode::ScaleWithScreenSize;
        scaler->ReferenceResolution = {1920.0f, 1080.0f};
        // 1280 / 1920 and 720 / 1080 are both 2/3, so the canvas scale comes to 2/3 whatever
        // weight is given to width and height.
        scaler->MatchWeight = 0.5f;
        events = engine.Scenes().ActiveScene().CreateRoot("EventSystem").AddComponent<engine::ui::EventSystem>();
        lockRoot = &PlaceLockScreen();
        // One frame runs before the test body, so the placed screen has been through an update
        // before it is opened or tapped.
        engine.RunFrame();
    }
    // The destructor body runs before the members go, so the engine quits while the library, the
    // log and the UI system are still there.
    ~LockScreenTest() override { engine.Quit(); }

    // Makes a new copy of the template at each call, so a test can put a second lock screen beside
    // the first.
    engine::SceneObject& PlaceLockScreen() {
        const auto* tmpl = library.Find<engine::SceneTemplate>("lock_screen");
        if (!tmpl) throw std::runtime_error("the lock screen template did not load");
        return engine::Instantiate(tmpl->Root(), canvasRect);
    }

    // Throws with the path in the message, so an object renamed in the template is reported by
    // name instead of ending in a null dereference.
    [[nodiscard]] engine::SceneObject& Find(const std::string& path) const {
        engine::SceneObject* object = lockRoot->Find(path);
        if (!object) throw std::runtime_error("no " + path + " in the lock screen");
        return *object;
    }
    [[nodiscard]] PopupDialog& Dialog() const { return *lockRoot->GetComponent<PopupDialog>(); }
    // The true takes in inactive objects, so the panel is found while its dialog is still closed.
    [[nodiscard]] KeycodePanel& Panel() const { return *lockRoot->GetComponentInChildren<KeycodePanel>(true); }
    [[nodiscard]] engine::ui::InputField& Field() const { return *Panel().inputField; }
    [[nodiscard]] std::string Display() const { return Panel().CodeDisplay->Text; }

    // Opened as the game's lock-screen prompt opens it: no title, no
    // message, no time limit, pausing the game, one empty label.
    engine::FrameTask<int> Open() {
        engine::FrameTask<int> task = Dialog().DisplayDialogAsync("", "", std::chrono::milliseconds::max(), true, {}, {}, "");
        // Half a second is 31 frames, which lets the dialog arrive before the first tap. The task
        // is still pending when it is handed back and ends once the dialog has been answered and
        // has closed.
        RunSeconds(0.5);
        return task;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // The cast drops any fraction and one frame is added, so at least the asked time passes: 0.5 s
    // gives 30 + 1 = 31 frames.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * kFramesPerSecond) + 1); }

    // A finger down and up on the middle of the object, then a frame.
    void Tap(const std::string& path) {
        const engine::ui::RectTransform& rect = *engine::ui::RectOf(Find(path));
        // The centre is in the rect's own coordinates. Transforming it gives the point on the
        // screen, so the tap lands in the middle whatever the pivot or the canvas scale.
        const glm::vec2 point(rect.TransformPoint(glm::vec3(rect.GetRect().Center(), 0.0f)));
        // Down and up are queued on the same pointer id and point before the frame runs, so
        // together they make one click.
        events->InjectPointerDown(0, point);
        events->InjectPointerUp(0, point);
        engine.RunFrame();
    }
    void TypeOnKeypad(const std::string& digits) {
        // The digit completes the object's name, so '7' taps Key7. Every digit costs one frame,
        // which counts towards any time being measured.
        for (char digit : digits) Tap(std::string("Dialog/Panel/Keypad/Key") + digit);
    }

    // The order matters, since members are destroyed from the last to the first. The UI system is
    // built on the engine and goes before it, the engine goes before the library whose assets its
    // scene uses, and the folder goes last.
    engine::test::TemporaryFolder folder;
    engine::LogCapture log;
    engine::AssetLibrary library;
    engine::Engine engine;
    engine::ui::UiSystem ui{engine};
    engine::console::Console console;
    engine::ui::RectTransform* canvasRect = nullptr;
    engine::ui::EventSystem* events = nullptr;
    engine::SceneObject* lockRoot = nullptr;
};

// Goes through one whole visit: a wrong code, the locked keypad while the message shows, a cleared
// entry, then the right code and the closing dialog.
TEST_F(LockScreenTest, AWrongCodeShowsItsMessageForTwoSecondsAndTheRightOneUnlocks) {
    int successes = 0;
    Panel().OnSuccess.AddListener([&] { ++successes; });
    engine::FrameTask<int> unlocked = Open();
    ASSERT_TRUE(Dialog().IsOpen());
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f) << "the lock screen pauses the game";
    // Kept before anything goes wrong, to compare with once the error colour has been taken back.
    const engine::Color normal = Field().TargetGraphic->GetColor();

    TypeOnKeypad("1234");
    EXPECT_EQ(Field().Text(), "1234");
    // The mask is a string, not a char, so it may take several bytes. Four copies are joined
    // instead of repeating one byte.
    const std::string& mask = Panel().MaskCharacter;
    EXPECT_EQ(Display(), mask + mask + mask + mask) << "the code is shown masked";
    Tap("Dialog/Panel/Keypad/Enter");
    EXPECT_EQ(Field().Text(), "Wrong passcode");
    // The message is shown as it is: the display masks a code but not this text, although both
    // come from the same field.
    EXPECT_EQ(Display(), "Wrong passcode");
    EXPECT_EQ(Field().TargetGraphic->GetColor(), Panel().errorColor);
    TypeOnKeypad("99");
    EXPECT_EQ(Field().Text(), "Wrong passcode") << "the keypad takes no keys while the message shows";

    // The two taps took 2 frames and this runs 115, so 117 frames or 1.95 s have passed since
    // Enter. The 13 frames of the next wait bring it to 130, beyond the 120 that make two seconds.
    RunSeconds(1.9);
    EXPECT_EQ(Field().Text(), "Wrong passcode") << "two seconds of real time, though the game is paused";
    RunSeconds(0.2);
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(Display(), "");
    EXPECT_EQ(Field().TargetGraphic->GetColor(), normal);
    EXPECT_TRUE(Dialog().IsOpen()) << "a wrong code never unlocks";
    EXPECT_EQ(successes, 0);

    TypeOnKeypad("52");
    // Without a working Clear, the two digits just typed would stand in front of the code entered
    // next and spoil it.
    Tap("Dialog/Panel/Keypad/Clear");
    EXPECT_EQ(Field().Text(), "");
    TypeOnKeypad("5271");
    Tap("Dialog/Panel/Keypad/Enter");
    // The success event fires with the tap on Enter, while the task completes only later, when the
    // dialog has closed.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Field().Text(), "") << "emptied for the next time";
    // Leaves time for the fade-out, which comes before the task's result.
    RunSeconds(1.0);
    ASSERT_TRUE(unlocked.IsCompleted());
    EXPECT_EQ(unlocked.GetResult(), 0);
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f) << "the game runs again";
}

TEST_F(LockScreenTest, TheCloseButtonNeverUnlocks) {
    ASSERT_NE(Dialog().ExistingButton.Get(), nullptr) << "the layout's close button is the dialog's";
    // Taken from the dialog and not by a path, so the test presses the very button that the dialog
    // would listen to.
    engine::SceneObject& close = Dialog().ExistingButton->GetSceneObject();
    const engine::ui::RectTransform& closeRect = *engine::ui::RectOf(close);
    engine::FrameTask<int> unlocked = Open();
    EXPECT_FALSE(close.ActiveInHierarchy()) << "switched off while locked";

    // Worked out here because Tap needs a path. The same point serves both presses, as the button
    // does not move.
    const glm::vec2 point(closeRect.TransformPoint(glm::vec3(closeRect.GetRect().Center(), 0.0f)));
    events->InjectPointerDown(0, point);
    events->InjectPointerUp(0, point);
    // The first press meets an inactive button. The second meets an active one, so it shows that
    // the dialog does not listen to the button and does not merely hide it.
    close.SetActive(true); // even switched back on by someone, it does not answer
    RunFrames(2);
    events->InjectPointerDown(0, point);
    events->InjectPointerUp(0, point);
    // As long as the wait after the right code below, so an answer from the close button would
    // have completed the task by now.
    RunSeconds(1.0);
    EXPECT_FALSE(unlocked.IsCompleted());
    EXPECT_TRUE(Dialog().IsOpen());

    TypeOnKeypad("5271");
    // Shows that injected taps do reach the lock screen, so the silence of the close button is not
    // due to lost input.
    EXPECT_EQ(Field().Text(), "5271");
    Tap("Dialog/Panel/Keypad/Enter");
    RunSeconds(1.0);
    EXPECT_TRUE(unlocked.IsCompleted()) << "only the code opens it";
}

// Sends the command along every route it can take here, in good and bad forms, then checks the
// panels, the log, the console history and at last the keypad.
TEST_F(LockScreenTest, TheConsoleSetsTheCodeOfEveryLockScreenAndNeverShowsIt) {
    engine::SceneObject& spare = PlaceLockScreen();
    // Switched off before any frame has run with it, so the command has to find panels that have
    // never been active during an update.
    spare.SetActive(false);
    engine.RunFrame();

    console.Submit(".Passcode 8642");
    // Lines as a configuration would hold them: a plain code, an empty one, and one split by a
    // space, which counts as two arguments. The last two must leave the code as it was.
    veltrane::extensions::console::ConfigCommands::InvokeCommands({".Passcode 8642", ".Passcode \"\"", ".Passcode 86 42"});
    // The first element stands for the program's name. The values after -Exec carry their own
    // quotes, and the second has one argument too many.
    veltrane::CommandLineArguments arguments({"coralind", "-Exec", "\".Passcode 8642\"", "\".Passcode 8642 13579\""});
    veltrane::extensions::console::ConfigCommands::InvokeAutoExec(arguments);
    // Wrong calls are the likeliest to be quoted in an error message, so one with a surplus
    // argument and one with none are sent as well.
    console.Submit(".Passcode \"8642\" 13579");
    console.Submit(".Passcode");

    for (const KeycodePanel* panel : {&Panel(), spare.GetComponentInChildren<KeycodePanel>(true)})
        EXPECT_EQ(panel->Passcode.value, "8642") << "inactive lock screens too";
    EXPECT_TRUE(log->Contains("> .Passcode ***")) << "the echo is masked";
    // Looks for the code, the surplus argument and the split code, so a rejected line may not
    // appear in the log either.
    for (const engine::LogEntry& entry : log->Entries()) {
        EXPECT_EQ(entry.message.find("8642"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("13579"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("86 42"), std::string::npos) << entry.message;
    }
    // The history keeps the command's name and the space after it, but nothing that was typed as
    // its argument.
    for (const std::string& line : console.History().Lines()) EXPECT_EQ(line, ".Passcode ");
    EXPECT_TRUE(log->Contains("The passcode cannot be empty", engine::LogLevel::Error)) << "an empty code is refused";

    engine::FrameTask<int> unlocked = Open();
    TypeOnKeypad("5271");
    Tap("Dialog/Panel/Keypad/Enter");
    EXPECT_EQ(Field().Text(), "Wrong passcode") << "the default no longer unlocks";
    // Waits out the message, since the keypad drops keys while it shows and the new code would be
    // lost.
    RunSeconds(2.1);
    TypeOnKeypad("8642");
    Tap("Dialog/Panel/Keypad/Enter");
    RunSeconds(1.0);
    EXPECT_TRUE(unlocked.IsCompleted());
}

TEST_F(LockScreenTest, APasscodeTheKeypadCannotTypeIsRefusedAndTheOldOneStays) {
    EXPECT_EQ(Panel().KeypadKeys(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}));
    const std::string tooLong(KeycodePanel::MAX_PASSCODE_LENGTH + 1, '7');
    const std::string binary("12\0" "34", 5);
    for (const std::string& code : {std::string("abc"), std::string("12a4"), std::string("-1"), std::string("12 34"),
                                    std::string("\xEF\xBC\x91\xEF\xBC\x92"), binary, tooLong, std::string(100000, '1')}) {
        EXPECT_THROW(Panel().GetComponentInParent<Lockscreen>(true)->SetPasscode(code), engine::ArgumentError)
            << code.size() << " characters";
        console.Submit(".Passcode \"" + code + "\"");
    }
    EXPECT_EQ(Panel().Passcode.value, KeycodePanel::DEFAULT_PASSCODE) << "nothing changed";
    EXPECT_TRUE(log->Contains("The passcode must be typed on the keypad's keys (1 2 3 4 5 6 7 8 9 0)",
                              engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("The passcode can have at most 16 characters", engine::LogLevel::Error));
    for (const engine::LogEntry& entry : log->Entries()) EXPECT_EQ(entry.message.find("12a4"), std::string::npos);

    const std::string longest(KeycodePanel::MAX_PASSCODE_LENGTH, '9');
    console.Submit(".Passcode " + longest);
    EXPECT_EQ(Panel().Passcode.value, longest) << "the longest code the keypad can type is taken";
    engine::FrameTask<int> unlocked = Open();
    TypeOnKeypad(longest);
    Tap("Dialog/Panel/Keypad/Enter");
    RunSeconds(1.0);
    EXPECT_TRUE(unlocked.IsCompleted()) << "and it unlocks";
}

TEST_F(LockScreenTest, TheConsoleReadsAndSetsTheTexts) {
    (void)console.Execute(".TitleText \"Closed for cleaning\"");
    (void)console.Execute(".MessageText \"Back at two o'clock.\"");
    // With an argument the command sets the text; without one it returns it.
    EXPECT_EQ(console.Execute(".TitleText"), "Closed for cleaning");
    const engine::FrameTask<int> shown = Open();
    // The text appears as it was typed. Titles given to the dialog when it opens are put in
    // capitals, but one set from the console is not.
    EXPECT_EQ(Find("Dialog/Panel/Title").GetComponent<engine::ui::Label>()->Text, "Closed for cleaning")
        << "the prompt's empty title leaves it";
    EXPECT_EQ(Find("Dialog/Panel/Message").GetComponent<engine::ui::Label>()->Text, "Back at two o'clock.");
    // Unlike the two text commands, this one treats a missing argument as an error, so there is no
    // form of it that returns the code.
    EXPECT_THROW((void)console.Execute(".Passcode"), engine::console::CommandArgumentError) << "it cannot be read";
}

// Staff texts of any length stay inside their boxes: they shrink, then wrap,
// and only text that cannot fit even at the smallest size is cut with "…".
struct StaffTexts {
    const char* name;
    std::string title;
    std::string message;
    bool fitsWhole;
};

void PrintTo(const StaffTexts& c, std::ostream* out) { *out << c.name; }

class LockScreenTexts : public LockScreenTest, public ::testing::WithParamInterface<StaffTexts> {
protected:
    static engine::ui::Rect ScreenRect(const engine::ui::RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    static bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_P(LockScreenTexts, FitInsideTheirBoxes) {
    const StaffTexts& c = GetParam();
    Lockscreen& lockscreen = *lockRoot->GetComponent<Lockscreen>();
    lockscreen.SetTitleText(c.title);
    lockscreen.SetMessageText(c.message);
    const engine::FrameTask<int> shown = Open();

    const engine::ui::RectTransform& code = *engine::ui::RectOf(Find("Dialog/Panel/Code"));
    std::vector<engine::ui::Rect> boxes{ScreenRect(code)};
    for (engine::ui::Label* label : {lockscreen.Title.Get(), lockscreen.Message.Get()}) {
        SCOPED_TRACE(label->GetSceneObject().GetName());
        const engine::TextLayoutResult& laid = label->LaidOut();
        const float scale = label->PixelScale();
        EXPECT_LE(laid.height, label->GetRectTransform()->Size().y * scale + 0.5f) << "runs out of its box";
        EXPECT_LE(laid.width, label->GetRectTransform()->Size().x * scale + 0.5f);
        EXPECT_GE(laid.fontSize / scale, label->MinFontSize - 0.5f) << "still readable";
        EXPECT_EQ(laid.truncated, !c.fitsWhole);
        const engine::ui::Rect box = ScreenRect(*label->GetRectTransform());
        for (const engine::ui::Rect& other : boxes) EXPECT_FALSE(Overlap(box, other)) << "boxes overlap";
        boxes.push_back(box);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Staff, LockScreenTexts,
    ::testing::Values(
        StaffTexts{"Short", "Back soon!", "The reef is having a little rest.", true},
        StaffTexts{"NineteenCharacterTitle", "Closed for cleaning",
                   "The tank is being cleaned this morning. The octopus is fine and will be back after lunch. "
                   "Please ask at the front desk if you have any questions.",
                   true},
        StaffTexts{"LongerStill", "Closed for maintenance today",
                   "We are sorry: this exhibit is closed while our team looks after the reef tank. The octopus "
                   "and its neighbours are doing well. Please come back tomorrow, or ask a member of staff about "
                   "our daily talks in the main hall.",
                   true},
        StaffTexts{"FarTooLong", std::string(30, 'W') + " " + std::string(30, 'W'),
                   [] {
                       std::string text;
                       for (int i = 0; i < 60; ++i) text += "The reef is closed today. ";
                       return text;
                   }(),
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LockScreenTest, TheEditingCallsLeaveAnEmptyFieldAlone) {
    const engine::FrameTask<int> shown = Open();
    int changes = 0;
    // The listener counts changes, so an edit that does nothing must also raise no event;
    // comparing texts alone would not show that.
    Field().OnTextChanged.AddListener([&](const std::string&) { ++changes; });
    Panel().Backspace();
    Panel().Clear();
    EXPECT_EQ(changes, 0);

    Panel().SetInputFieldText("527");
    // Caret and anchor both stand behind the third character, so nothing is selected and the next
    // key is added at the end instead of replacing text.
    EXPECT_EQ(Field().Caret(), 3);
    EXPECT_EQ(Field().SelectionAnchor(), 3);
    Panel().ClickKey("1");
    EXPECT_EQ(Field().Text(), "5271");
    Panel().Backspace();
    EXPECT_EQ(Field().Text(), "527");
    Panel().Clear();
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(Field().Caret(), 0);
    // Setting an empty text on a field that is already empty must leave the display blank, with no
    // stray mask character.
    Panel().SetInputFieldText("");
    EXPECT_EQ(Display(), "");
}

// The pairs differ in the last or first character, in length either way, in case or by a trailing
// space. Two empty texts match, so refusing an empty code is left to the callers.
TEST(PasscodeMatchesTest, ComparesEveryCharacterExactly) {
    const struct {
        const char* entered;
        const char* passcode;
        bool matches;
    } cases[] = {
        {"5271", "5271", true},   {"5270", "5271", false}, {"6271", "5271", false}, {"527", "5271", false},
        {"52711", "5271", false}, {"", "5271", false},     {"", "", true},          {"abc", "ABC", false},
        {"5271 ", "5271", false}, {"\u25CF", "\u25CF", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(project::ui::PasscodeMatches(c.entered, c.passcode), c.matches) << c.entered << " / " << c.passcode;
        // Swapping the arguments makes each of the two in turn the shorter one, so the comparison
        // may not depend on the length of one side.
        EXPECT_EQ(project::ui::PasscodeMatches(c.passcode, c.entered), c.matches) << "either way round";
    }
    // The literal is split because \071 would be read as one octal escape, the digit 9. The length
    // of 5 is given because a string built from the pointer alone would end at the zero byte and
    // equal the passcode.
    EXPECT_FALSE(project::ui::PasscodeMatches(std::string("52\0" "71", 5), "52")) << "a zero byte is a character too";
}

// Two templates hold the same passcode, once as a number, which cannot be loaded, and once as
// text, which can. The value must stay out of the error, the log and the written fields.
TEST(SecretTextTest, IsNeverWrittenOutOrQuotedInALoadError) {
    RegisterTypes();
    engine::test::TemporaryFolder folder;
    fs::create_directories(folder / "scenes");
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the folder is loaded.
    std::ofstream(folder / "scenes" / "bad_panel.template.json")
        << R"({"guid": "bad-panel", "object": {"name": "Panel", "components": [{"type": "KeycodePanel", "fields": {"Passcode": 864213}}]}})";
    std::ofstream(folder / "scenes" / "good_panel.template.json")
        << R"({"guid": "good-panel", "object": {"name": "Panel", "components": [{"type": "KeycodePanel", "fields": {"Passcode": "864213"}}]}})";
    // Set up before loading, so that whatever the loader logs is caught.
    engine::LogCapture log;
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(folder.Path());
    // Exactly one error means that the good template loaded although the one beside it failed.
    ASSERT_EQ(report.errors.size(), 1u);
    // The error still has to name the template, so that it can be found without its value being
    // quoted.
    EXPECT_NE(report.errors.front().find("bad_panel"), std::string::npos) << report.errors.front();
    EXPECT_EQ(report.errors.front().find("864213"), std::string::npos) << report.errors.front();
    for (const engine::LogEntry& entry : log->Entries()) EXPECT_EQ(entry.message.find("864213"), std::string::npos);

    const auto* good = library.Find<engine::SceneTemplate>("good_panel");
    ASSERT_NE(good, nullptr);
    const auto* panel = good->Root().GetComponent<KeycodePanel>();
    // The panel itself holds the real value; just the written form hides it.
    EXPECT_EQ(panel->Passcode.value, "864213");
    EXPECT_EQ(panel->GetType().WriteFields(panel).dump().find("864213"), std::string::npos) << "listings see ***";
}

} // namespace
