// Label: a graphic that draws rich text (engine/text: bold, italic, colour,
// size and monospace markup) inside its rectangle.
//
// Settings are plain fields; the label lays its text out again only when
// one of them, the text, its rectangle's size or the canvas scale has
// changed, so Text may be refilled every frame. Feeding it from a reusable
// buffer allocates nothing once the string has grown to the longest text:
//     label.Text.assign(buffer.View());
//
// Sizes are interface units; the text is laid out and rasterised at the
// root canvas's scale factor so that it stays sharp on screen. The
// graphic's colour is the text's base colour (markup colours replace it,
// keeping its alpha).
//
// As a layout size source: preferred width is the text on one line per
// paragraph (no wrapping), preferred height the wrapped text's height at
// the rectangle's current width; minimum sizes are 0.
//
// An input field draws its caret and selection through the label
// (SetDecoration): the selection behind the text, the caret in front.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/text/text_layout.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"

namespace engine::ui {

// A caret and a selection over a label's plain text, by character index
// (code points, not bytes).
struct TextDecoration {
    int caret = -1;         // the caret stands before this character; -1 for none
    int selectionBegin = 0; // [begin, end) is highlighted; nothing when equal
    int selectionEnd = 0;
    float caretWidth = 1.0f; // interface units
    engine::Color caretColor = engine::Color::Black();
    engine::Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    friend bool operator==(const TextDecoration&, const TextDecoration&) = default;
};

class Label : public Graphic, public LayoutSizeSource {
    ENGINE_OBJECT(Label, Graphic)

public:
    std::string Text;
    float FontSize = 36.0f;
    bool Bold = false;
    bool Italic = false;
    // Draw with the family's monospaced face.
    bool Monospace = false;
    BoxAlignment Alignment = BoxAlignment::UpperLeft;
    bool Wrap = true;
    TextOverflow Overflow = TextOverflow::Overflow;
    float LineSpacing = 1.0f;
    // Read markup tags; when off every character shows as written.
    bool RichText = true;
    // Pick the largest whole size in [MinFontSize, MaxFontSize] that fits.
    bool AutoSize = false;
    float MinFontSize = 12.0f;
    float MaxFontSize = 72.0f;

    // For scene events; code assigns Text directly.
    void SetText(const std::string& text) { Text = text; }

    // The current text laid out in pixels at PixelScale() (top-left origin,
    // y down, as engine/text lays out); empty without a UiSystem.
    [[nodiscard]] const TextLayoutResult& LaidOut();
    // Pixels per interface unit the text is laid out at.
    [[nodiscard]] float PixelScale() const;

    void SetDecoration(const std::optional<TextDecoration>& decoration) { decoration_ = decoration; }
    [[nodiscard]] const std::optional<TextDecoration>& Decoration() const noexcept { return decoration_; }
    // For single-line plain text: the x (in the rectangle's space) of the
    // boundary before character `index`, and the character boundary nearest
    // to `localX`.
    [[nodiscard]] float BoundaryX(int index);
    [[nodiscard]] int BoundaryNearest(float localX);

    [[nodiscard]] float PreferredSize(Axis axis) const override;
    // The size the text takes wrapped to `width` units (infinity: one line
    // per paragraph): its widest line and its lines' height, in units, at
    // FontSize (whatever AutoSize would pick). Zero without a UiSystem.
    [[nodiscard]] glm::vec2 MeasureAt(float width) const;

    static void Describe(TypeBuilder<Label>& t);

protected:
    void BuildMesh(UiMesh& mesh, const Rect& rect) override;
    [[nodiscard]] bool RefreshMeshInputs() override;

private:
    // What a layout depends on besides the text.
    struct Key {
        float fontSize = 0, scale = 0, lineSpacing = 0, minFontSize = 0, maxFontSize = 0;
        float width = 0, height = 0;
        engine::Color color;
        BoxAlignment alignment = BoxAlignment::UpperLeft;
        TextOverflow overflow = TextOverflow::Overflow;
        bool bold = false, italic = false, mono = false, wrap = false, rich = false, autoSize = false;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Measured {
        std::string text;
        Key key;
        float value = 0.0f;
        bool valid = false;
    };

    [[nodiscard]] Key MakeKey(float width, float height) const;
    [[nodiscard]] TextLayoutSettings SettingsFor(const Key& key) const;
    [[nodiscard]] float Measure(Measured& cache, Axis axis, float width) const;
    [[nodiscard]] float PlainPrefixWidth(int index);

    TextLayoutResult laidOut_;
    std::string laidOutText_;
    Key laidOutKey_;
    bool laidOutValid_ = false;
    std::uint64_t laidOutGeneration_ = 0;
    std::uint64_t builtGeneration_ = 0;
    std::optional<TextDecoration> decoration_;
    std::optional<TextDecoration> builtDecoration_;
    mutable Measured preferredWidth_;
    mutable Measured preferredHeight_;
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::TextOverflow> {
    static constexpr std::array Entries{EnumEntry<TextOverflow>{"Overflow", TextOverflow::Overflow},
                                        EnumEntry<TextOverflow>{"Truncate", TextOverflow::Truncate},
                                        EnumEntry<TextOverflow>{"Ellipsis", TextOverflow::Ellipsis}};
};
