// The single-line input field: typing through the event system, editing
// keys and selections, limits, ending an edit, and its caret.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::Key;
using engine::ui::InputField;
using engine::ui::Label;

// Builds a field with a background image and two child labels, one for the typed text and one for
// the placeholder. Three listeners log what the field reports, so a test can check the order and
// number of events as well as the resulting text.
class InputFieldTest : public ui_test::UiFixture {
protected:
    InputFieldTest() {
        RectTransform& rect = ui_test::AddRect(canvasRect->GetSceneObject(), "Field", {400, 60});
        SceneObject& object = rect.GetSceneObject();
        background = object.AddComponent<engine::ui::Image>();
        RectTransform& textRect = ui_test::AddRect(object, "Text", {380, 50});
        text = textRect.GetSceneObject().AddComponent<Label>();
        RectTransform& placeholderRect = ui_test::AddRect(object, "Placeholder", {380, 50});
        placeholder = placeholderRect.GetSceneObject().AddComponent<Label>();
        placeholder->Text = "Enter code";
        field = object.AddComponent<InputField>();
        field->TextLabel = text;
        field->Placeholder = placeholder;
        field->OnTextChanged.AddListener([this](std::string value) { values.push_back(value); });
        field->OnEditEnded.AddListener([this](std::string value) { ended.push_back(value); });
        field->OnSubmitted.AddListener([this](std::string value) { submitted.push_back(value); });
        // Kept in screen coordinates, which is what Tap takes.
        center = ScreenCenter(rect);
    }
    InputField* field = nullptr;
    engine::ui::Image* background = nullptr;
    Label* text = nullptr;
    Label* placeholder = nullptr;
    glm::vec2 center{0.0f};
    // One log for each event: a change of text, the end of an edit and a submission. An edit can
    // end without being submitted, so the last two must stay apart.
    std::vector<std::string> values, ended, submitted;
};

TEST_F(InputFieldTest, TappingFocusesAndKeysEdit) {
    Tap(center);
    ASSERT_TRUE(field->IsEditing());
    EXPECT_EQ(events->CurrentSelected(), &field->GetSceneObject());
    events->InjectText("52");
    // The break is dropped but the characters around it are kept, so this adds "71".
    events->InjectText("7\n1"); // a line break is not typed into a single line
    EXPECT_EQ(field->Text(), "5271");
    EXPECT_EQ(text->Text, "5271") << "shown in the label";
    EXPECT_FALSE(placeholder->IsEnabled());
    // Backspace takes the 1 before the caret and leaves "527" with the caret at 3. Left moves it
    // to 2, and Delete takes the 7 after it.
    events->InjectKey(Key::Backspace);
    events->InjectKey(Key::Left);
    events->InjectKey(Key::Delete);
    EXPECT_EQ(field->Text(), "52");
    EXPECT_EQ(field->Caret(), 2);
    // One entry per injected string, not per character, and none for Left, which changes no text.
    EXPECT_EQ(values, (std::vector<std::string>{"52", "5271", "527", "52"}));
}

TEST_F(InputFieldTest, SelectionsAreReplacedAndKeysMoveOrExtendThem) {
    field->SetText("octopus");
    field->SetCaret(7);
    // With shift held the caret moves and the anchor stays at 7. Two steps select "us", which the
    // typed "i" then replaces.
    field->PressKey(Key::Left, engine::kModifierShift);
    field->PressKey(Key::Left, engine::kModifierShift);
    EXPECT_EQ(field->SelectionAnchor(), 7);
    EXPECT_EQ(field->Caret(), 5);
    field->TypeText("i");
    EXPECT_EQ(field->Text(), "octopi");
    field->PressKey(Key::A, engine::kModifierControl);
    // With everything selected, one Backspace removes the whole text, and the emptied field shows
    // its placeholder again.
    field->PressKey(Key::Backspace);
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(placeholder->IsEnabled());

    field->SetText("añb"); // positions count characters, not bytes
    // Position 2 is just after the ñ, which takes two bytes in UTF-8. Counted in bytes, it would
    // fall behind the a and half of the ñ, and Backspace would break the text.
    field->SetCaret(2);
    field->PressKey(Key::Backspace);
    EXPECT_EQ(field->Text(), "ab");
    field->PressKey(Key::Home);
    field->PressKey(Key::Backspace);
    EXPECT_EQ(field->Text(), "ab") << "nothing before the start";
}

TEST_F(InputFieldTest, LimitsAndReadOnly) {
    field->MaxCharacters = 4;
    // Text over the limit is cut to what fits instead of being refused as a whole. SetText below
    // is held to the same limit.
    field->TypeText("123456");
    EXPECT_EQ(field->Text(), "1234");
    field->SetText("abcdef");
    EXPECT_EQ(field->Text(), "abcd");
    field->SetCaret(99);
    EXPECT_EQ(field->Caret(), 4) << "clamped to the text";
    field->ReadOnly = true;
    // The caret stands at the end, so an editable field would lose its d here.
    field->PressKey(Key::Backspace);
    field->TypeText("x");
    EXPECT_EQ(field->Text(), "abcd");
}

TEST_F(InputFieldTest, EditsEndOnEnterOnDeselectionAndWhenItStopsBeingInteractable) {
    Tap(center);
    events->InjectText("1");
    events->InjectKey(Key::Enter);
    EXPECT_FALSE(field->IsEditing());
    // Enter reports both a submission and the end of the edit.
    EXPECT_EQ(submitted, (std::vector<std::string>{"1"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"1"}));

    // A keypad button takes the selection, ending the edit; it can still
    // type into the field through TypeText.
    RectTransform& keyRect = ui_test::AddRect(canvasRect->GetSceneObject(), "Key7", {80, 80}, {0, -300});
    keyRect.GetSceneObject().AddComponent<engine::ui::Image>();
    // TypeText works on a field that is not being edited, which is what lets an on-screen keypad
    // fill it after taking the selection.
    keyRect.GetSceneObject().AddComponent<engine::ui::Button>()->OnClick.AddListener([this] { field->TypeText("7"); });
    Tap(center);
    Tap(ScreenCenter(keyRect));
    EXPECT_FALSE(field->IsEditing());
    // Tapping the field began a second edit and tapping the key ended it. The 7 lands after the 1,
    // where the caret was left.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(field->Text(), "17");

    field->BeginEditing();
    field->Interactable = false;
    // Interactable is a plain field, so the edit ends when a frame runs and not at the assignment.
    RunFrames(1);
    EXPECT_FALSE(field->IsEditing());
    Tap(center);
    EXPECT_FALSE(field->IsEditing()) << "a field that is not interactable does not focus";
    // With no field being edited, injected text has nowhere to go.
    events->InjectText("9");
    EXPECT_EQ(field->Text(), "17");
}

TEST_F(InputFieldTest, TheCaretIsDrawnThroughTheLabelAndBlinks) {
    field->SetText("0123");
    field->CaretWidth = 2.0f;
    field->CustomCaretColor = true;
    field->CaretColor = engine::Color::Black();
    field->SetCaret(0);
    field->BeginEditing();
    // The label's decoration is looked at after a frame has run, here and again after the caret is
    // moved.
    RunFrames(1);
    ASSERT_TRUE(text->Decoration().has_value());
    EXPECT_EQ(text->Decoration()->caret, 0);
    const auto& pieces = text->Mesh().Pieces();
    // At least two pieces, so that the front one with glyphs and the back one with the caret are
    // not the same.
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_FALSE(pieces.back().texture.IsGlyphPage()) << "the caret comes last, untextured";
    // A piece stores where its vertices start in the vertex list shared by the whole mesh.
    const auto& caret = text->Mesh().Vertices()[pieces.back().firstVertex];
    const auto& firstGlyph = text->Mesh().Vertices()[pieces.front().firstVertex];
    EXPECT_LE(caret.position.x, firstGlyph.position.x + 1) << "before the first character";
    EXPECT_FLOAT_EQ(caret.color.a, 1.0f);

    field->SetCaret(4);
    RunFrames(1);
    const float atEnd = text->BoundaryX(4);
    EXPECT_GT(atEnd, text->BoundaryX(2));
    // BoundaryNearest goes the other way from BoundaryX: a spot one unit left of the end is still
    // closest to the boundary after the last character.
    EXPECT_EQ(text->BoundaryNearest(atEnd - 1.0f), 4);
    RunFrames(60); // one second: past the 0.85 s blink
    // In the hidden phase of a blink the decoration stays and its caret is -1. Ending the edit
    // removes the decoration itself.
    EXPECT_EQ(text->Decoration()->caret, -1);
    field->EndEditing();
    EXPECT_FALSE(text->Decoration().has_value());
}

} // namespace
