// Bar charts as inline SVG, for the self-contained HTML pages of the staff
// report and the balance report: no script, no network, readable printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace project::records {

struct ChartSeries {
    std::string name;
    std::string colour;         // CSS colour, e.g. "#1E5A6E"
    std::vector<double> values; // one per label; negative values draw below the axis
};

struct BarChartDef {
    std::string title{};
    std::vector<std::string> labels{}; // under the bars
    std::vector<ChartSeries> series{}; // side by side, or stacked
    bool stacked = false;
    std::string unit{}; // after the axis numbers, e.g. "%"
    int width = 720;
    int height = 260;
};

// The chart as an <svg> element; a chart without values says so in its place.
[[nodiscard]] std::string BarChartSvg(const BarChartDef& chart);

// Text made safe inside HTML and SVG elements and attribute values.
[[nodiscard]] std::string EscapeHtml(std::string_view text);

// The page around the report's sections: a title, a small style sheet and the body.
[[nodiscard]] std::string HtmlPage(std::string_view title, std::string_view body);

} // namespace project::records
