#include "game/records/svg_chart.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace project::records {

namespace {

// A round step for about five grid lines up to `top`.
double NiceStep(double top) {
    if (top <= 0) return 1;
    const double raw = top / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double nice : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= nice * magnitude) return nice * magnitude;
    return 10 * magnitude;
}

std::string Number(double value) {
    if (std::abs(value - std::round(value)) < 1e-9) return fmt::format("{:.0f}", value);
    return fmt::format("{:.1f}", value);
}

} // namespace

std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string BarChartSvg(const BarChartDef& chart) {
    constexpr int kLeft = 56, kRight = 16, kTop = 34, kBottom = 64;
    const int plotWidth = std::max(1, chart.width - kLeft - kRight);
    const int plotHeight = std::max(1, chart.height - kTop - kBottom);
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" role=\"img\">"
        "<title>{2}</title><text x=\"{3}\" y=\"20\" class=\"chart-title\">{2}</text>",
        chart.width, chart.height, EscapeHtml(chart.title), kLeft);

    const std::size_t count = chart.labels.size();
    double high = 0, low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double up = 0, down = 0;
        for (const ChartSeries& s : chart.series) {
            const double v = i < s.values.size() && std::isfinite(s.values[i]) ? s.values[i] : 0;
            if (chart.stacked) (v >= 0 ? up : down) += v;
            else {
                up = std::max(up, v);
                down = std::min(down, v);
            }
        }
        high = std::max(high, up);
        low = std::min(low, down);
    }
    if (count == 0 || chart.series.empty() || (high == 0 && low == 0)) {
        svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"chart-empty\">No data</text></svg>", kLeft, kTop + plotHeight / 2);
        return svg;
    }

    const double step = NiceStep(std::max(high, -low));
    const double top = std::ceil(high / step) * step;
    const double bottom = std::floor(low / step) * step;
    const double span = std::max(top - bottom, step);
    const auto y = [&](double value) { return kTop + plotHeight * (top - value) / span; };

    for (double tick = bottom; tick <= top + step / 2; tick += step)
        svg += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" class=\"grid\"/>"
                           "<text x=\"{3}\" y=\"{4:.1f}\" class=\"axis\" text-anchor=\"end\">{5}{6}</text>",
                           kLeft, kLeft + plotWidth, y(tick), kLeft - 6, y(tick) + 4, Number(tick), EscapeHtml(chart.unit));

    const double slot = double(plotWidth) / double(count);
    const std::size_t groups = chart.stacked ? 1 : chart.series.size();
    const double barWidth = std::max(1.0, slot * 0.8 / double(groups));
    for (std::size_t i = 0; i < count; ++i) {
        double up = 0, down = 0;
        for (std::size_t k = 0; k < chart.series.size(); ++k) {
            const ChartSeries& s = chart.series[k];
            const double v = i < s.values.size() && std::isfinite(s.values[i]) ? s.values[i] : 0;
            double from = 0, to = v;
            if (chart.stacked) {
                double& base = v >= 0 ? up : down;
                from = base;
                to = base + v;
                base = to;
            }
            const double x = kLeft + slot * double(i) + slot * 0.1 + (chart.stacked ? 0 : barWidth * double(k));
            const double y0 = y(std::max(from, to)), y1 = y(std::min(from, to));
            svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
                               "<title>{}: {} {}{}</title></rect>",
                               x, y0, barWidth, std::max(0.0, y1 - y0), EscapeHtml(s.colour), EscapeHtml(chart.labels[i]),
                               EscapeHtml(s.name), Number(v), EscapeHtml(chart.unit));
        }
        // Every label when they fit, else every few.
        const std::size_t every = std::max<std::size_t>(1, std::size_t(std::ceil(36.0 * double(count) / plotWidth)));
        if (i % every == 0)
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" class=\"axis\" text-anchor=\"end\" "
                               "transform=\"rotate(-35 {:.1f} {})\">{}</text>",
                               kLeft + slot * (double(i) + 0.5), kTop + plotHeight + 16, kLeft + slot * (double(i) + 0.5),
                               kTop + plotHeight + 16, EscapeHtml(chart.labels[i]));
    }
    svg += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" class=\"zero\"/>", kLeft, kLeft + plotWidth, y(0));
    if (chart.series.size() > 1) {
        int x = kLeft;
        for (const ChartSeries& s : chart.series) {
            svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"10\" height=\"10\" fill=\"{}\"/>"
                               "<text x=\"{}\" y=\"{}\" class=\"axis\">{}</text>",
                               x, chart.height - 14, EscapeHtml(s.colour), x + 14, chart.height - 5, EscapeHtml(s.name));
            x += 24 + 7 * static_cast<int>(s.name.size());
        }
    }
    svg += "</svg>";
    return svg;
}

std::string HtmlPage(std::string_view title, std::string_view body) {
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>{0}</title><style>"
        "body{{font-family:sans-serif;margin:2em;color:#0b2530;background:#f4f1e8}}"
        "h1,h2{{color:#16475a}} table{{border-collapse:collapse;margin:1em 0}}"
        "td,th{{border:1px solid #9bb;padding:.3em .6em;text-align:right}} th{{background:#dde8e8}}"
        "td:first-child,th:first-child{{text-align:left}} svg{{display:block;margin:1em 0;background:#fff}}"
        ".chart-title{{font-weight:bold;font-size:14px}} .axis{{font-size:11px;fill:#355}}"
        ".grid{{stroke:#dde;stroke-width:1}} .zero{{stroke:#355;stroke-width:1}} .chart-empty{{fill:#799}}"
        "</style></head><body><h1>{0}</h1>\n{1}\n</body></html>\n",
        EscapeHtml(title), body);
}

} // namespace project::records
