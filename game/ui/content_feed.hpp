// ContentFeed: the column of chat messages on the game screen.
//
//   feed.PrintMessage("A shore crab scuttles out from under a rock");
//
// Each message becomes an entry (ContentFeedEntry), with a separator line
// before it when another message is on show; both are retrieved from pools
// and grow open at the bottom of the feed's layout (height with YAxisTween,
// width with XAxisTween). An entry opens to the height its message needs
// at the feed's width (the entry's template height when it has no box to
// fit), laid out once, so its words do not move while it animates. At most
// MessageLimit messages stay on show, and no more than fit the feed's height
// once open: the oldest are returned to their pools and collapse; each
// becomes available again only when its closing animation has finished, so
// a closing object is never handed out. Lines and entries are made only
// while the pools grow to their working size, never per message after that.
//
// The pools' templates, parents and preload amounts are scene data; the
// parent is the feed's vertical layout. Missing presets become linear
// one-second ones, without a warning. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "foundation/pools/component_object_pool.hpp"
#include "foundation/pools/layout_rect_pool.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "game/ui/content_feed_entry.hpp"

namespace engine::ui {
class RectTransform;
}

namespace project::ui {

class ContentFeedEntryObjectPool : public veltrane::newobjectpool::ComponentObjectPool<ContentFeedEntry> {
public:
    static constexpr std::string_view TypeName = "ContentFeedEntryObjectPool";
};

class ContentFeed final : public engine::Component {
    ENGINE_OBJECT(ContentFeed, engine::Component)

public:
    // A message on show: its separator line (null for none) and its entry.
    using MessageObject = std::pair<engine::ui::RectTransform*, ContentFeedEntry*>;

    veltrane::newobjectpool::LayoutRectPool DialogLinePool;
    ContentFeedEntryObjectPool ContentFeedEntryPool;
    // The height animation of lines and entries, and the width animation of entries.
    engine::Ref<veltrane::extensions::tween::TweenerSettings> YAxisTween;
    engine::Ref<veltrane::extensions::tween::TweenerSettings> XAxisTween;
    // The messages on show, oldest first.
    std::deque<std::pair<engine::Ref<engine::ui::RectTransform>, engine::Ref<ContentFeedEntry>>> MessageObjects;
    std::int32_t MessageLimit = 10;

    // Shows `message` at the bottom of the feed and closes the oldest
    // messages beyond MessageLimit. Returns what it retrieved.
    MessageObject PrintMessage(const std::string& message);
    // Closes every message; the next one gets no separator line.
    void Clear();

    // Sets the pools up (their events, preloads) and fills in missing presets.
    void OnCreate() override;
    static void Describe(engine::TypeBuilder<ContentFeed>& t);

private:
    void AnimateLine(engine::ui::RectTransform& line, bool show);
    void AnimateEntry(ContentFeedEntry& entry, bool show);
    [[nodiscard]] float LineTemplateHeight() const;
    [[nodiscard]] glm::vec2 EntryTemplateSize() const;
    // The height the messages on show take once open, and one entry's share.
    [[nodiscard]] float OpenHeight() const;
    [[nodiscard]] float OpenHeightOf(const ContentFeedEntry& entry) const;

    std::unique_ptr<veltrane::extensions::tween::TweenerSettings> defaultYAxis_;
    std::unique_ptr<veltrane::extensions::tween::TweenerSettings> defaultXAxis_;
};

} // namespace project::ui
