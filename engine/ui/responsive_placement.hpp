// ResponsivePlacement: lays its rectangle out one of several ways by the size
// of its parent, as a page does for narrow and wide screens: a column that
// runs the full height of a wide screen can stop above the controls on a
// narrower one, or move below the bars on a portrait one.
//
// Each variant says when it applies: the parent is narrower than MaxWidth,
// lower than MaxHeight and has a width-to-height ratio below MaxAspect (a
// limit of 0 or less says nothing); and where the rectangle goes then
// (anchors, pivot, anchored position and size delta, as RectTransform takes
// them). The first variant that applies wins; when none does, the rectangle
// has the placement it had when the component was first enabled. It looks
// again whenever, at the end of a frame's updates, its parent's size has
// changed. Variants go narrowest first.
//
// In a scene file:
//   {"type": "ResponsivePlacement", "fields": {"Variants": [
//       {"MaxAspect": 1, "Placement": {"AnchorMin": [0, 0], "AnchorMax": [1, 0.3], ...}}]}}
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {

class RectTransform;

struct RectPlacement {
    static constexpr std::string_view TypeName = "RectPlacement";

    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f, 0.0f};
    glm::vec2 SizeDelta{100.0f, 100.0f};

    // The placement `rect` has now, and putting it there.
    [[nodiscard]] static RectPlacement Of(const RectTransform& rect) noexcept;
    void ApplyTo(RectTransform& rect) const;

    friend bool operator==(const RectPlacement&, const RectPlacement&) = default;
    static void Describe(TypeBuilder<RectPlacement>& t);
};

struct PlacementVariant {
    static constexpr std::string_view TypeName = "PlacementVariant";

    float MaxWidth = 0.0f;
    float MaxHeight = 0.0f;
    float MaxAspect = 0.0f;
    RectPlacement Placement;

    // Whether it applies inside a parent of `size`.
    [[nodiscard]] bool AppliesTo(glm::vec2 size) const noexcept;

    friend bool operator==(const PlacementVariant&, const PlacementVariant&) = default;
    static void Describe(TypeBuilder<PlacementVariant>& t);
};

class ResponsivePlacement final : public Component {
    ENGINE_OBJECT(ResponsivePlacement, Component)

public:
    std::vector<PlacementVariant> Variants;

    // The index of the variant in use, or -1 for the placement of its own.
    [[nodiscard]] int ActiveVariant() const noexcept { return active_; }

    void OnEnable() override;
    void OnLateUpdate() override;
    static void Describe(TypeBuilder<ResponsivePlacement>& t);

private:
    void Place(RectTransform& rect, glm::vec2 parentSize);

    Ref<RectTransform> rect_; // its own, found when enabled
    RectPlacement own_;
    bool ownKnown_ = false;
    glm::vec2 placedFor_{-1.0f};
    int active_ = -1;
};

} // namespace engine::ui
