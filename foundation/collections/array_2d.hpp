// A two-dimensional grid of values and the helpers that cut rows and columns
// out of it or resize it.
//
// The first index is the column, the second the row: grid(col, row). Cells
// are stored column after column. Indices are checked (RangeError).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <fmt/format.h>

#include "foundation/errors.hpp"

namespace veltrane {

template <class T>
class Array2D {
public:
    Array2D() = default;
    // A cols × rows grid of default values.
    Array2D(std::size_t cols, std::size_t rows) : cols_(cols), rows_(rows), cells_(cols * rows) {}

    [[nodiscard]] std::size_t Columns() const noexcept { return cols_; }
    [[nodiscard]] std::size_t Rows() const noexcept { return rows_; }
    [[nodiscard]] bool Empty() const noexcept { return cells_.empty(); }

    [[nodiscard]] T& operator()(std::size_t col, std::size_t row) { return cells_[Index(col, row)].value; }
    [[nodiscard]] const T& operator()(std::size_t col, std::size_t row) const { return cells_[Index(col, row)].value; }

    friend bool operator==(const Array2D&, const Array2D&) = default;

private:
    [[nodiscard]] std::size_t Index(std::size_t col, std::size_t row) const {
        if (col >= cols_) throw RangeError(static_cast<long long>(col), cols_);
        if (row >= rows_) throw RangeError(static_cast<long long>(row), rows_);
        return col * rows_ + row;
    }

    // Wrapped so that a grid of bool holds real bools, not std::vector<bool> bits.
    struct Cell {
        T value{};
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    std::size_t cols_ = 0;
    std::size_t rows_ = 0;
    std::vector<Cell> cells_;
};

} // namespace veltrane

namespace veltrane::extensions::Array2DExtensions {

// The cells of column `col`, one per row, in order. RangeError "Column {col}
// is outside of the range of input array (0, {columns})" outside [0, columns).
template <class T>
[[nodiscard]] std::vector<T> GetColumn(const Array2D<T>& array, long long col) {
    if (col < 0 || static_cast<std::size_t>(col) >= array.Columns())
        throw RangeError(fmt::format("Column {} is outside of the range of input array (0, {})", col, array.Columns()));
    std::vector<T> result;
    result.reserve(array.Rows());
    for (std::size_t row = 0; row < array.Rows(); ++row) result.push_back(array(static_cast<std::size_t>(col), row));
    return result;
}

// The cells of row `row`, one per column, in order. RangeError "Row {row} is
// outside of the range of input array (0, {rows})" outside [0, rows).
template <class T>
[[nodiscard]] std::vector<T> GetRow(const Array2D<T>& array, long long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= array.Rows())
        throw RangeError(fmt::format("Row {} is outside of the range of input array (0, {})", row, array.Rows()));
    std::vector<T> result;
    result.reserve(array.Columns());
    for (std::size_t col = 0; col < array.Columns(); ++col) result.push_back(array(col, static_cast<std::size_t>(row)));
    return result;
}

// Replaces `original` with a new cols × rows grid holding the cells both
// share; the others hold the default.
template <class T>
void Resize2D(Array2D<T>& original, std::size_t cols, std::size_t rows) {
    Array2D<T> resized(cols, rows);
    const std::size_t keepCols = std::min(cols, original.Columns());
    const std::size_t keepRows = std::min(rows, original.Rows());
    for (std::size_t col = 0; col < keepCols; ++col)
        for (std::size_t row = 0; row < keepRows; ++row) resized(col, row) = std::move(original(col, row));
    original = std::move(resized);
}

} // namespace veltrane::extensions::Array2DExtensions
