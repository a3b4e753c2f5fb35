#include "game/ui/content_feed.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rebuild.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/tween/tween_extensions.hpp"

namespace project::ui {

namespace {

namespace Tweens = veltrane::extensions::tween::TweenExtensions;
using veltrane::extensions::tween::TweenerSettings;
using engine::tween::Tween;
using engine::tween::TweenEvent;

// A tween of the rectangle's size to `end`, with the preset applied; the
// rectangle is its target, so a destroyed one is never touched.
Tween TweenSize(engine::ui::RectTransform& rect, glm::vec2 end, const TweenerSettings& preset) {
    auto& tweens = engine::tween::TweenManager::CurrentOrThrow();
    engine::ui::RectTransform* target = &rect;
    const Tween tween = tweens.To([target] { return target->SizeDelta(); },
                                  [target](const glm::vec2& size) { target->SetSizeDelta(size); }, end, preset.Duration);
    // KillByTarget later looks for this target, so a new animation of the same rectangle can stop
    // this one.
    tween.SetTarget(rect);
    return Tweens::ApplySettings(tween, &preset);
}

void ZeroDepth(engine::ui::RectTransform& rect) {
    glm::vec3 position = rect.AnchoredPosition3D();
    position.z = 0.0f;
    rect.SetAnchoredPosition3D(position);
}

// The caller must keep the returned pointer: OnCreate stores it in a member and points the Ref at
// it, so the preset lives as long as the feed.
std::unique_ptr<TweenerSettings> DefaultPreset(const char* name) {
    auto preset = std::make_unique<TweenerSettings>();
    preset->SetName(name);
    return preset;
}

} // namespace

void ContentFeed::OnCreate() {
    if (!YAxisTween) {
        defaultYAxis_ = DefaultPreset("Default Feed Height");
        YAxisTween = defaultYAxis_.get();
    }
    if (!XAxisTween) {
        defaultXAxis_ = DefaultPreset("Default Feed Width");
        XAxisTween = defaultXAxis_.get();
    }

    // Returned objects become available again only once they have closed.
    DialogLinePool.SetAvailableOnReturn = false;
    DialogLinePool.OnExpand.AddListener([](auto&, engine::ui::RectTransform& line) {
        line.SetSizeDelta({line.SizeDelta().x, 0.0f});
    });
    DialogLinePool.OnRetrieve.AddListener([this](auto&, engine::ui::RectTransform& line) { AnimateLine(line, true); });
    DialogLinePool.OnReturn.AddListener([this](auto&, engine::ui::RectTransform& line) { AnimateLine(line, false); });
    DialogLinePool.Preload();

    ContentFeedEntryPool.SetAvailableOnReturn = false;
    ContentFeedEntryPool.OnExpand.AddListener([](auto&, ContentFeedEntry& entry) {
        engine::ui::RectTransform& rect = entry.Rect();
        rect.SetSizeDelta({rect.SizeDelta().x, 0.0f});
        rect.SetLocalScale({0.0f, 1.0f, 1.0f});
    });
    // An entry opens once PrintMessage has given it its message (and so its size).
    ContentFeedEntryPool.OnReturn.AddListener([this](auto&, ContentFeedEntry& entry) { AnimateEntry(entry, false); });
    ContentFeedEntryPool.Preload();
}

ContentFeed::MessageObject ContentFeed::PrintMessage(const std::string& message) {
    engine::ui::RectTransform* line = nullptr;
    if (!ContentFeedEntryPool.InUse().empty()) {
        line = &DialogLinePool.Retrieve();
        line->SetName("DialogLine " + message);
    }
    ContentFeedEntry& entry = ContentFeedEntryPool.Retrieve();
    entry.SetName("DialogEntry " + message);
    const engine::ui::RectTransform* column = engine::ui::RectOf(GetSceneObject());
    const glm::vec2 room = column ? column->Size() : EntryTemplateSize();
    entry.ShowMessage(message, room.x, room.y);
    AnimateEntry(entry, true);
    MessageObjects.emplace_back(line, &entry);

    const std::size_t limit = MessageLimit > 0 ? static_cast<std::size_t>(MessageLimit) : 0;
    // The oldest go while there are too many, or while the messages on show
    // would not fit the column once open (the newest always stays).
    while (MessageObjects.size() > limit || (MessageObjects.size() > 1 && column && OpenHeight() > room.y)) {
        const auto [oldLine, oldEntry] = MessageObjects.front();
        MessageObjects.pop_front();
        if (engine::ui::RectTransform* l = oldLine.Get()) DialogLinePool.Return(*l);
        if (ContentFeedEntry* e = oldEntry.Get()) ContentFeedEntryPool.Return(*e);
    }
    return {line, &entry};
}

float ContentFeed::OpenHeight() const {
    float height = 0.0f;
    for (const auto& [line, entry] : MessageObjects) {
        if (line.Get()) height += LineTemplateHeight();
        if (const ContentFeedEntry* e = entry.Get()) height += OpenHeightOf(*e);
    }
    return height;
}

float ContentFeed::OpenHeightOf(const ContentFeedEntry& entry) const {
    return entry.FittedHeight() >= 0.0f ? entry.FittedHeight() : EntryTemplateSize().y;
}

void ContentFeed::Clear() {
    MessageObjects.clear();
    DialogLinePool.ReturnAll();
    ContentFeedEntryPool.ReturnAll();
}

void ContentFeed::AnimateLine(engine::ui::RectTransform& line, bool show) {
    // Finishes a running animation rather than just stopping it, unlike AnimateEntry: a line
    // returned half open jumps to full height and collapses from there.
    engine::tween::TweenManager::CurrentOrThrow().KillByTarget(line, true);
    const float height = LineTemplateHeight();
    if (show) line.SetAsLastSibling();
    ZeroDepth(line);
    const Tween tween = TweenSize(line, {line.SizeDelta().x, show ? height : 0.0f}, *YAxisTween);
    if (!show) {
        // The feed or the line may be gone when this runs, so both are held as Refs and checked.
        tween.AddCallback(TweenEvent::Complete, [self = engine::Ref<ContentFeed>(this), closed = engine::Ref<engine::ui::RectTransform>(&line)] {
            ContentFeed* feed = self.Get();
            engine::ui::RectTransform* l = closed.Get();
            if (feed && l) feed->DialogLinePool.SetAvailable(*l, false);
        });
    }
}

void ContentFeed::AnimateEntry(ContentFeedEntry& entry, bool show) {
    engine::ui::RectTransform& rect = entry.Rect();
    // Not completed: an entry closing during its opening collapses from where it stands.
    engine::tween::TweenManager::CurrentOrThrow().KillByTarget(rect);
    const float height = OpenHeightOf(entry);
    if (show) rect.SetAsLastSibling();
    ZeroDepth(rect);
    auto relayout = [r = engine::Ref<engine::ui::RectTransform>(&rect)] {
        if (engine::ui::RectTransform* target = r.Get()) engine::ui::RequestLayoutRebuild(*target);
    };
    const Tween heightTween = TweenSize(rect, {rect.SizeDelta().x, show ? height : 0.0f}, *YAxisTween);
    heightTween.AddCallback(TweenEvent::Update, relayout);
    const Tween widthTween =
        Tweens::ApplySettings(engine::tween::TweenLocalScaleX(rect, show ? 1.0f : 0.0f, XAxisTween->Duration), XAxisTween.Get());
    widthTween.AddCallback(TweenEvent::Update, relayout);
    if (!show) {
        // The entry is free again when the longer of its two animations ends.
        const Tween& longer = heightTween.Duration(true) > widthTween.Duration(true) ? heightTween : widthTween;
        longer.AddCallback(TweenEvent::Complete, [self = engine::Ref<ContentFeed>(this), closed = engine::Ref<ContentFeedEntry>(&entry)] {
            ContentFeed* feed = self.Get();
            ContentFeedEntry* e = closed.Get();
            if (feed && e) feed->ContentFeedEntryPool.SetAvailable(*e, false);
        });
    }
}

// Read from the template for each animation, so a changed template height applies from the next
// one.
float ContentFeed::LineTemplateHeight() const {
    const engine::ui::RectTransform* line = DialogLinePool.Template.Get();
    return line ? line->Size().y : 0.0f;
}

glm::vec2 ContentFeed::EntryTemplateSize() const {
    const ContentFeedEntry* entry = ContentFeedEntryPool.Template.Get();
    const engine::ui::RectTransform* rect = entry ? engine::ui::RectOf(entry->GetSceneObject()) : nullptr;
    return rect ? rect->Size() : glm::vec2(0.0f);
}

void ContentFeed::Describe(engine::TypeBuilder<ContentFeed>& t) {
    t.Field("DialogLinePool", &ContentFeed::DialogLinePool)
        .Field("ContentFeedEntryPool", &ContentFeed::ContentFeedEntryPool)
        .Field("YAxisTween", &ContentFeed::YAxisTween)
        .Field("XAxisTween", &ContentFeed::XAxisTween)
        .Field("MessageLimit", &ContentFeed::MessageLimit)
        .Method("PrintMessage", &ContentFeed::PrintMessage)
        .Method("Clear", &ContentFeed::Clear);
}

} // namespace project::ui
