// A small dialog written as a scene file: it loads, lays itself out on a
// scaled canvas, and its buttons and field work as a visitor would use them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_types.hpp"

namespace fs = std::filesystem;

namespace {

// The tests depend on the numbers in here. The dialog is 800 wide with 20 of padding on each side,
// leaving 760 for its rows, and its height of 0 is replaced by the ContentFitter. Objects refer to
// each other by full path, as in TextLabel and the OnClick targets, so renaming one means changing
// those paths and the lookups in the tests. Ok and Later store the same listener and differ in
// Interactable.
constexpr const char* kDialogScene = R"({
  "objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "transform": {"type": "RectTransform"},
     "components": [
       {"type": "Canvas"},
       {"type": "CanvasScaler", "fields": {"ScaleMode": "ScaleWithScreenSize", "ReferenceResolution": [1920, 1080],
                                           "MatchWidthOrHeight": 0.5}}],
     "children": [
       {"name": "Dialog", "transform": {"type": "RectTransform", "SizeDelta": [800, 0]},
        "components": [
          {"type": "Image", "fields": {"Color": "#203040E0"}},
          {"type": "CanvasGroup"},
          {"type": "VerticalLayoutGroup", "fields": {"Padding": {"Left": 20, "Right": 20, "Top": 20, "Bottom": 20},
                                                     "Spacing": 10, "ShareSpareHeight": false}},
          {"type": "ContentFitter", "fields": {"VerticalFit": "Preferred"}}],
        "children": [
          {"name": "Title", "transform": {"type": "RectTransform"},
           "components": [{"type": "Label", "fields": {"Text": "<b>DID YOU KNOW?</b>", "FontSize": 40,
                                                       "Alignment": "UpperCenter"}}]},
          {"name": "Message", "transform": {"type": "RectTransform"},
           "components": [{"type": "Label", "fields": {"Text": "An octopus has three hearts.", "FontSize": 28}}]},
          {"name": "Code", "transform": {"type": "RectTransform"},
           "components": [
             {"type": "Image"},
             {"type": "LayoutElement", "fields": {"PreferredHeight": 60}},
             {"type": "InputField", "fields": {"TextLabel": "Canvas/Dialog/Code/Text", "Text": "52", "MaxCharacters": 4}}],
           "children": [
             {"name": "Text", "transform": {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [-20, 0]},
              "components": [{"type": "Label", "fields": {"FontSize": 30, "Color": "#000000"}}]}]},
          {"name": "Buttons", "transform": {"type": "RectTransform"},
           "components": [{"type": "HorizontalLayoutGroup", "fields": {"Spacing": 20}},
                          {"type": "LayoutElement", "fields": {"PreferredHeight": 80}}],
           "children": [
             {"name": "Ok", "transform": {"type": "RectTransform"},
              "components": [
                {"type": "Image"},
                {"type": "Button", "fields": {"OnClick": [{"target": "Canvas/Dialog", "method": "SetActive", "argument": false}]}}],
              "children": [
                {"name": "Label", "transform": {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                 "components": [{"type": "Label", "fields": {"Text": "OK", "Alignment": "MiddleCenter", "RaycastTarget": false}}]}]},
             {"name": "Later", "transform": {"type": "RectTransform"},
              "components": [
                {"type": "Image"},
                {"type": "Button", "fields": {"Interactable": false,
                                              "OnClick": [{"target": "Canvas/Dialog", "method": "SetActive", "argument": false}]}}]}]}]}]}
  ]
})";

// Builds its own engine and UI system rather than using the shared fixture, because the scene has
// to pass through real files, the asset library and the scene loader.
class DialogSceneTest : public ::testing::Test {
protected:
    // The order matters: types are registered before anything names them, the file is written
    // before the directory is loaded, and the screen size is set before the scene comes up. The
    // closing frame lets the scaler and the layouts run, so tests can read sizes and positions at
    // once.
    void SetUp() override {
        engine::RegisterEngineTypes();
        engine::ui::RegisterUiTypes();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so leftovers are removed first.
        root = fs::temp_directory_path() / ("coralind-ui-dialog-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the library reads it.
        std::ofstream(root / "scenes" / "main.json") << kDialogScene;
        const auto report = library.LoadDirectory(root);
        // A failed assertion leaves SetUp here and the test body is not run; the scene pointer
        // would still be null.
        ASSERT_TRUE(report.errors.empty()) << report.errors.front();
        // Both sides are two thirds of the 1920 by 1080 reference, so the canvas scale is 2/3
        // whatever the match weight.
        ui.SetScreenSource([] { return engine::ui::ScreenInfo{1280, 720, 96}; });
        engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(root, library));
        scene = &engine.Scenes().LoadScene("main");
        engine.RunFrame();
    }
    void TearDown() override {
        // Quits while the library and the UI system still exist, since members are destroyed only
        // after TearDown.
        engine.Quit();
        fs::remove_all(root);
    }

    // Both steps are dereferenced unchecked, so the path must name an object that exists and has a
    // RectTransform.
    engine::ui::RectTransform& Rect(const char* path) { return *engine::ui::RectOf(*scene->Find(path)); }
    // Where a rectangle's centre is on the screen.
    glm::vec2 Center(const char* path) {
        engine::ui::RectTransform& r = Rect(path);
        return glm::vec2(r.TransformPoint(glm::vec3(r.GetRect().Center(), 0.0f)));
    }
    // Corner 1 is the upper left one, and world y grows upwards, so a larger value is higher on
    // the screen.
    float Top(const char* path) { return Rect(path).WorldCorners()[1].y; }
    void Tap(glm::vec2 point) {
        events().InjectPointerDown(0, point);
        events().InjectPointerUp(0, point);
    }
    // Looked up on each call because the event system belongs to the loaded scene and does not
    // exist before SetUp has loaded it.
    engine::ui::EventSystem& events() { return *ui.CurrentEventSystem(); }

    fs::path root;
    engine::AssetLibrary library;
    engine::Engine engine;
    // Must stay below the engine it is built from. Members are destroyed in reverse order, so the
    // UI system goes first, then the engine, then the library.
    engine::ui::UiSystem ui{engine};
    // Not owned; it points at the scene loaded through the engine in SetUp.
    engine::Scene* scene = nullptr;
};

TEST_F(DialogSceneTest, LaysItselfOutOnTheScaledCanvas) {
    EXPECT_NEAR(scene->Find("Canvas")->GetComponent<engine::ui::Canvas>()->ScaleFactor(), 2.0f / 3.0f, 1e-5f);
    // 1280 pixels / (2/3) gives 1920 units, the reference width.
    EXPECT_NEAR(Rect("Canvas").Size().x, 1920.0f, 1e-2f);
    // Size is in canvas units and the corners are in pixels, so the width has to be multiplied by
    // the scale before the two compare.
    EXPECT_NEAR(Rect("Canvas/Dialog").Size().x * 2.0f / 3.0f,
                Rect("Canvas/Dialog").WorldCorners()[2].x - Rect("Canvas/Dialog").WorldCorners()[1].x, 1e-2f)
        << "800 units wide, drawn 533 pixels wide";
    EXPECT_GT(Top("Canvas/Dialog/Title"), Top("Canvas/Dialog/Message"));
    EXPECT_GT(Top("Canvas/Dialog/Message"), Top("Canvas/Dialog/Code"));
    EXPECT_GT(Top("Canvas/Dialog/Code"), Top("Canvas/Dialog/Buttons"));
    // The label heights depend on the font and are read back; 60 and 80 are the PreferredHeight
    // values in the scene.
    const float content = Rect("Canvas/Dialog/Title").Size().y + Rect("Canvas/Dialog/Message").Size().y + 60 + 80;
    // 40 is the top and bottom padding, and four rows have three gaps of 10, so the dialog is 70
    // taller than its content.
    EXPECT_NEAR(Rect("Canvas/Dialog").Size().y, 40 + 3 * 10 + content, 1e-2f) << "fitted around its content";
    // Two buttons share the 760 inside the padding, less one gap of 20: 370 each.
    EXPECT_NEAR(Rect("Canvas/Dialog/Buttons/Ok").Size().x, (760 - 20) / 2.0f, 1e-2f);
    // The Text label has no text of its own in the scene, so the "52" was put there by the input
    // field.
    EXPECT_EQ(scene->Find("Canvas/Dialog/Code/Text")->GetComponent<engine::ui::Label>()->Text, "52");
}

TEST_F(DialogSceneTest, TheFieldTakesTypingAndTheButtonsAnswer) {
    auto* field = scene->Find("Canvas/Dialog/Code")->GetComponent<engine::ui::InputField>();
    Tap(Center("Canvas/Dialog/Code"));
    // Typed after the existing "52", so only "71" still fits into MaxCharacters of 4 and the rest
    // is dropped.
    events().InjectText("7155");
    EXPECT_EQ(field->Text(), "5271") << "four characters at most";

    // Later's stored listener would hide the dialog if it fired, so the dialog staying active
    // shows that no click came through. The press still ends the editing of the field.
    Tap(Center("Canvas/Dialog/Buttons/Later"));
    EXPECT_TRUE(scene->Find("Canvas/Dialog")->ActiveSelf()) << "not interactable";
    EXPECT_FALSE(field->IsEditing()) << "the press moved the selection away";
    // Must come last, as it hides the dialog that the earlier steps need.
    Tap(Center("Canvas/Dialog/Buttons/Ok/Label")); // the label lets the press through to the button
    EXPECT_FALSE(scene->Find("Canvas/Dialog")->ActiveSelf());
}

TEST_F(DialogSceneTest, ACopiedButtonJoinsTheRowAndAnswersOnItsOwn) {
    engine::SceneObject& ok = *scene->Find("Canvas/Dialog/Buttons/Ok");
    engine::SceneObject& copy = engine::Instantiate(ok, &Rect("Canvas/Dialog/Buttons"));
    // The copy sits beside the original under the same parent, so it needs a name of its own for a
    // path to tell them apart.
    copy.SetName("Copy");
    int copyClicks = 0;
    // Added to the copy only, so the count shows which button was pressed. The stored listener was
    // not added here and can only have come from copying.
    copy.GetComponent<engine::ui::Button>()->OnClick.AddListener([&] { ++copyClicks; });
    // The row has to be laid out again before the copy's width and centre mean anything.
    engine.RunFrame();
    // Three buttons have two gaps of 20 between them: 720 / 3 = 240 each.
    EXPECT_NEAR(Rect("Canvas/Dialog/Buttons/Ok").Size().x, (760 - 40) / 3.0f, 1e-2f) << "three in the row now";
    Tap(Center("Canvas/Dialog/Buttons/Copy"));
    EXPECT_EQ(copyClicks, 1);
    EXPECT_FALSE(scene->Find("Canvas/Dialog")->ActiveSelf()) << "the stored listener came along";
}

} // namespace
