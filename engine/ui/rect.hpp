// Small value types of the interface toolkit: an axis-aligned rectangle, the
// four insets of a padding, and the two layout axes.
//
// Conventions (the whole toolkit): x grows to the right and y grows UP; a
// rectangle's (x, y) is its lower-left corner. Screen positions are pixels
// from the bottom-left corner of the screen, the same space the input queue
// reports pointers in.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/type_info.hpp"

namespace engine::ui {

struct Rect {
    static constexpr std::string_view TypeName = "Rect";

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] constexpr glm::vec2 Min() const noexcept { return {x, y}; }
    [[nodiscard]] constexpr glm::vec2 Max() const noexcept { return {x + width, y + height}; }
    [[nodiscard]] constexpr glm::vec2 Size() const noexcept { return {width, height}; }
    [[nodiscard]] constexpr glm::vec2 Center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rectangles hits both.
    [[nodiscard]] constexpr bool Contains(glm::vec2 p) const noexcept {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The point at normalised coordinates (0, 0) lower-left .. (1, 1) upper-right.
    [[nodiscard]] constexpr glm::vec2 PointAt(glm::vec2 normalized) const noexcept {
        return {x + width * normalized.x, y + height * normalized.y};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    static void Describe(TypeBuilder<Rect>& t) {
        t.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
    }
};

// Padding inside a layout group, in canvas units.
struct RectOffset {
    static constexpr std::string_view TypeName = "RectOffset";

    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;

    [[nodiscard]] constexpr float Horizontal() const noexcept { return Left + Right; }
    [[nodiscard]] constexpr float Vertical() const noexcept { return Top + Bottom; }

    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;

    static void Describe(TypeBuilder<RectOffset>& t) {
        t.Field("Left", &RectOffset::Left)
            .Field("Right", &RectOffset::Right)
            .Field("Top", &RectOffset::Top)
            .Field("Bottom", &RectOffset::Bottom);
    }
};

enum class Axis : std::int32_t { Horizontal = 0, Vertical = 1 };

// The edge of a parent rectangle an inset is measured from.
enum class RectEdge : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// Where content sits in a box: three rows (upper, middle, lower) of three
// columns (left, centre, right).
enum class BoxAlignment : std::int32_t {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

// The alignment as fractions of the free space: x from the left (0, 0.5,
// 1) and y from the TOP (0 upper, 0.5 middle, 1 lower).
[[nodiscard]] constexpr glm::vec2 AlignmentFromTopLeft(BoxAlignment alignment) noexcept {
    const int index = static_cast<int>(alignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::Axis> {
    static constexpr std::array Entries{EnumEntry<ui::Axis>{"Horizontal", ui::Axis::Horizontal},
                                        EnumEntry<ui::Axis>{"Vertical", ui::Axis::Vertical}};
};
template <>
struct engine::EnumTraits<engine::ui::RectEdge> {
    static constexpr std::array Entries{EnumEntry<ui::RectEdge>{"Left", ui::RectEdge::Left},
                                        EnumEntry<ui::RectEdge>{"Right", ui::RectEdge::Right},
                                        EnumEntry<ui::RectEdge>{"Top", ui::RectEdge::Top},
                                        EnumEntry<ui::RectEdge>{"Bottom", ui::RectEdge::Bottom}};
};
template <>
struct engine::EnumTraits<engine::ui::BoxAlignment> {
    static constexpr std::array Entries{
        EnumEntry<ui::BoxAlignment>{"UpperLeft", ui::BoxAlignment::UpperLeft},
        EnumEntry<ui::BoxAlignment>{"UpperCenter", ui::BoxAlignment::UpperCenter},
        EnumEntry<ui::BoxAlignment>{"UpperRight", ui::BoxAlignment::UpperRight},
        EnumEntry<ui::BoxAlignment>{"MiddleLeft", ui::BoxAlignment::MiddleLeft},
        EnumEntry<ui::BoxAlignment>{"MiddleCenter", ui::BoxAlignment::MiddleCenter},
        EnumEntry<ui::BoxAlignment>{"MiddleRight", ui::BoxAlignment::MiddleRight},
        EnumEntry<ui::BoxAlignment>{"LowerLeft", ui::BoxAlignment::LowerLeft},
        EnumEntry<ui::BoxAlignment>{"LowerCenter", ui::BoxAlignment::LowerCenter},
        EnumEntry<ui::BoxAlignment>{"LowerRight", ui::BoxAlignment::LowerRight}};
};
