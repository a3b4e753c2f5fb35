#include "engine/ui/label.hpp"

#include <cmath>
#include <limits>

#include "engine/text/measure_text.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_positions.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// This and VerticalOf rely on BoxAlignment counting row by row, three to a row, with the target
// enums in the same order: value 5 gives column 5 % 3 = 2 and row 5 / 3 = 1. Reordering any of
// these enums breaks the casts.
HorizontalAlignment HorizontalOf(BoxAlignment a) {
    return static_cast<HorizontalAlignment>(static_cast<int>(a) % 3);
}
VerticalAlignment VerticalOf(BoxAlignment a) { return static_cast<VerticalAlignment>(static_cast<int>(a) / 3); }
} // namespace

void Label::Describe(TypeBuilder<Label>& t) {
    t.Field("Text", &Label::Text)
        .Field("FontSize", &Label::FontSize)
        .Field("Bold", &Label::Bold)
        .Field("Italic", &Label::Italic)
        .Field("Monospace", &Label::Monospace)
        .Field("Alignment", &Label::Alignment)
        .Field("Wrap", &Label::Wrap)
        .Field("Overflow", &Label::Overflow)
        .Field("LineSpacing", &Label::LineSpacing)
        .Field("RichText", &Label::RichText)
        .Field("AutoSize", &Label::AutoSize)
        .Field("MinFontSize", &Label::MinFontSize)
        .Field("MaxFontSize", &Label::MaxFontSize)
        .Method("SetText", &Label::SetText);
}

// Falls back to 1 without a canvas or with a scale that is not positive, because callers divide by
// the result.
float Label::PixelScale() const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->EffectiveScaleFactor() : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

// Width and height are in pixels. A setting that affects the layout must be copied here, or
// changing it would leave the cached layouts in use.
Label::Key Label::MakeKey(float width, float height) const {
    Key key;
    key.fontSize = FontSize;
    key.scale = PixelScale();
    key.lineSpacing = LineSpacing;
    key.minFontSize = MinFontSize;
    key.maxFontSize = MaxFontSize;
    key.width = width;
    key.height = height;
    key.color = GetColor();
    key.alignment = Alignment;
    key.overflow = Overflow;
    key.bold = Bold;
    key.italic = Italic;
    key.mono = Monospace;
    key.wrap = Wrap;
    key.rich = RichText;
    key.autoSize = AutoSize;
    return key;
}

TextLayoutSettings Label::SettingsFor(const Key& key) const {
    TextLayoutSettings s;
    s.width = key.width;
    s.height = key.height;
    s.style.bold = key.bold;
    s.style.italic = key.italic;
    s.style.mono = key.mono;
    s.style.color = key.color;
    // Font sizes are scaled because the box is already in pixels: size 36 at scale 2 is laid out
    // at 72.
    s.style.size = key.fontSize * key.scale;
    s.horizontalAlignment = HorizontalOf(key.alignment);
    s.verticalAlignment = VerticalOf(key.alignment);
    s.wrap = key.wrap;
    s.lineSpacing = key.lineSpacing;
    s.overflow = key.overflow;
    s.markup = key.rich ? MarkupMode::RichText : MarkupMode::Plain;
    s.autoSize = key.autoSize;
    s.minFontSize = key.minFontSize * key.scale;
    s.maxFontSize = key.maxFontSize * key.scale;
    return s;
}

// Takes a width in pixels and returns interface units. Without a UiSystem it returns 0 and leaves
// the cache as it was.
float Label::Measure(Measured& cache, Axis axis, float width) const {
    UiSystem* system = UiSystem::Of(*this);
    if (!system) return 0.0f;
    Key key = MakeKey(width, kUnbounded);
    key.color = {}; // the colour does not change a size
    if (cache.valid && cache.key == key && cache.text == Text) return cache.value;
    const TextSize size = system->TextLayouter().Measure(Text, system->Fonts(), SettingsFor(key));
    cache.text.assign(Text);
    cache.key = key;
    cache.value = (axis == Axis::Horizontal ? size.width : size.height) / key.scale;
    cache.valid = true;
    return cache.value;
}

// Each axis has its own cache, so asking for width and height in turn does not make them evict
// each other.
float Label::PreferredSize(Axis axis) const {
    if (axis == Axis::Horizontal) return Measure(preferredWidth_, axis, kUnbounded);
    const RectTransform* rect = GetRectTransform();
    const float width = rect ? rect->Size().x * PixelScale() : kUnbounded;
    return Measure(preferredHeight_, axis, Wrap ? width : kUnbounded);
}

glm::vec2 Label::MeasureAt(float width) const {
    UiSystem* system = UiSystem::Of(*this);
    if (!system) return glm::vec2(0.0f);
    const float scale = PixelScale();
    const TextSize size =
        system->TextLayouter().Measure(Text, system->Fonts(), SettingsFor(MakeKey(width * scale, kUnbounded)));
    return {size.width / scale, size.height / scale};
}

// The result is a member that a later call may overwrite, so callers should not hold the reference
// across changes to the label.
const TextLayoutResult& Label::LaidOut() {
    UiSystem* system = UiSystem::Of(*this);
    const RectTransform* rect = GetRectTransform();
    if (!system || !rect) {
        laidOut_ = {};
        laidOutValid_ = false;
        return laidOut_;
    }
    const float scale = PixelScale();
    const Key key = MakeKey(rect->Size().x * scale, rect->Size().y * scale);
    if (laidOutValid_ && laidOutKey_ == key && laidOutText_ == Text) return laidOut_;
    system->TextLayouter().Layout(Text, system->Fonts(), SettingsFor(key), laidOut_);
    laidOutText_.assign(Text);
    laidOutKey_ = key;
    laidOutValid_ = true;
    // Lets RefreshMeshInputs notice a new layout without comparing its contents.
    ++laidOutGeneration_;
    return laidOut_;
}

// LaidOut has to run first, since it may advance the generation compared below. The state is
// recorded as it is reported, so a second call with nothing changed returns false.
bool Label::RefreshMeshInputs() {
    (void)LaidOut();
    if (builtGeneration_ == laidOutGeneration_ && builtDecoration_ == decoration_) return false;
    builtGeneration_ = laidOutGeneration_;
    builtDecoration_ = decoration_;
    return true;
}

// Width in pixels of the first `index` characters. The index counts code points, so it is turned
// into a byte offset before the UTF-8 text is cut; a two-byte character before the caret would
// otherwise shift it.
float Label::PlainPrefixWidth(int index) {
    UiSystem* system = UiSystem::Of(*this);
    if (!system || index <= 0) return 0.0f;
    const TextLayoutResult& laid = LaidOut();
    // Prefers the size the layout settled on, which AutoSize can make different from FontSize.
    const float size = laid.fontSize > 0.0f ? laid.fontSize : FontSize * PixelScale();
    const FontFace& face = system->Fonts().Face(StyleOf(Bold, Italic, Monospace));
    return MeasureText(face, std::string_view(Text).substr(0, ByteOffsetOfCharacter(Text, index)), size);
}

// The line start and prefix are added in pixels, then converted: line x 20, prefix 30 and scale 2
// in a rectangle starting at -50 give -50 + 50 / 2 = -25.
float Label::BoundaryX(int index) {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return 0.0f;
    const TextLayoutResult& laid = LaidOut();
    const float lineX = laid.lines.empty() ? laid.x : laid.lines.front().x;
    return rect->GetRect().x + (lineX + PlainPrefixWidth(index)) / PixelScale();
}

int Label::BoundaryNearest(float localX) {
    const int count = CharacterCount(Text);
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    // The end of the text is a boundary too, hence <=; empty text still tries boundary 0. On a tie
    // the earlier boundary wins.
    for (int i = 0; i <= count; ++i) {
        const float distance = std::abs(BoundaryX(i) - localX);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void Label::BuildMesh(UiMesh& mesh, const Rect& rect) {
    const TextLayoutResult& laid = LaidOut();
    UiSystem* system = UiSystem::Of(*this);
    if (!system) return;
    const float scale = PixelScale();
    const float top = rect.y + rect.height;
    // Flips y while scaling: with the top edge at 10 and scale 2, pixel y 10 becomes 10 - 5 = 5.
    auto toLocal = [&](float x, float y) { return glm::vec3(rect.x + x / scale, top - y / scale, 0.0f); };

    // The first line's band, for the caret and the selection.
    float bandTop = top - laid.y / scale;
    // Without a laid-out line, the caret still gets a height, in interface units and so not
    // scaled.
    float bandHeight = FontSize;
    if (!laid.lines.empty()) {
        bandTop = top - laid.lines.front().top / scale;
        bandHeight = laid.lines.front().height / scale;
    }
    auto band = [&](float x0, float x1, const engine::Color& color) {
        const float y0 = bandTop - bandHeight;
        mesh.AddQuad({{x0, y0, 0}, {}, color}, {{x0, bandTop, 0}, {}, color}, {{x1, bandTop, 0}, {}, color},
                     {{x1, y0, 0}, {}, color});
    };

    if (decoration_ && decoration_->selectionBegin != decoration_->selectionEnd) {
        mesh.BeginPiece({});
        // The ends may come in either order, so the band is drawn from the smaller x to the
        // larger.
        const float a = BoundaryX(decoration_->selectionBegin);
        const float b = BoundaryX(decoration_->selectionEnd);
        band(std::min(a, b), std::max(a, b), decoration_->selectionColor);
    }

    // A piece draws from a single atlas page, so glyphs are grouped by page. Each piece is begun
    // at its first glyph, which keeps pages this label does not use from adding empty pieces.
    const auto pages = system->Atlas().Pages().size();
    for (std::uint32_t page = 0; page < pages; ++page) {
        bool begun = false;
        for (const GlyphQuad& q : laid.quads) {
            if (q.page != page) continue;
            if (!begun) {
                mesh.BeginPiece({TextureRef(), &system->Atlas(), page});
                begun = true;
            }
            // In pixels y1 is the lower edge, so starting with it gives the same corner order as
            // the bands: bottom left, top left, top right, bottom right.
            mesh.AddQuad({toLocal(q.x0, q.y1), {q.u0, q.v1}, q.color}, {toLocal(q.x0, q.y0), {q.u0, q.v0}, q.color},
                         {toLocal(q.x1, q.y0), {q.u1, q.v0}, q.color}, {toLocal(q.x1, q.y1), {q.u1, q.v1}, q.color});
        }
    }

    // Comes after the glyphs so that the caret is drawn over them.
    if (decoration_ && decoration_->caret >= 0) {
        mesh.BeginPiece({});
        const float x = BoundaryX(decoration_->caret);
        band(x, x + decoration_->caretWidth, decoration_->caretColor);
    }
}

} // namespace engine::ui
