/*
 * Builds three kinds of picture as SVG text: values per level, a coloured grid of a sweep's
 * points, and a line chart over one varied value. The two charts share a fixed canvas and a
 * PlotArea that turns places and values into pixels, with ScaleTop choosing the scale's top and
 * NiceStep its grid spacing; the heat map sizes its canvas from its cells. Header opens each
 * picture and the closing tag is appended last. SVG paints in document order, so later text covers
 * earlier shapes. Titles, labels and names pass through Escaped, while colours are inserted as
 * given.
 */
#include "simulator/Svg.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace simulator {

namespace {

// The margins leave a plot area of 870 by 366: 960 - 70 - 20 wide and 520 - 84 - 70 high.
constexpr double kWidth = 960, kHeight = 520;
constexpr double kLeft = 70, kRight = 20, kTop = 84, kBottom = 70;
// The legend row sits between the subtitle's baseline at 50 and the plot's top at 84; its 12 high
// swatches end at 74.
constexpr double kLegendY = 62;

// Takes a fifth of the range and rounds it up to a round multiple of a power of ten. A range of
// 100 gives 20; a range of 3 gives 0.6, which becomes 1. The range must be above 0 because of the
// logarithm, which ScaleTop's result is.
double NiceStep(double range) {
  const double raw = range / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  // Reached only if rounding in the logarithm leaves `raw` a hair above ten times `power`.
  return 10 * power;
}

// Leaves the svg element open: the caller appends the drawing and then the closing tag. The white
// rectangle comes first so that everything else is painted over it.
std::string Header(double width, double height, const std::string& title, const std::string& subtitle) {
  return fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"sans-serif\">\n"
      "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
      "<text x=\"{2}\" y=\"28\" font-size=\"20\" font-weight=\"bold\" fill=\"#222\">{3}</text>\n"
      "<text x=\"{2}\" y=\"50\" font-size=\"13\" fill=\"#555\">{4}</text>\n",
      width, height, kLeft, Escaped(title), Escaped(subtitle));
}

// The value axis' top: the chart's own, else a little above the largest value.
template <class SeriesList>
double ScaleTop(double given, const SeriesList& series) {
  // A given top wins even when values exceed it; PlotArea::Y then holds those values at the upper
  // edge.
  if (given > 0) return given;
  double top = 0;
  for (const auto& s : series)
    for (double v : s.values)
      if (std::isfinite(v)) top = std::max(top, v);
  // A largest value of 50 gives 55. Without a positive finite value the top is 1, which keeps the
  // division in PlotArea::Y and the logarithm in NiceStep defined.
  return top > 0 ? top * 1.1 : 1;
}

// The plot area of a chart of `count` equally spaced places under a value axis from 0 to yMax.
struct PlotArea {
  // Without places the slot is the whole width, which avoids a division by zero.
  PlotArea(std::size_t count, double top) : yMax(top), slot(count > 0 ? w / static_cast<double>(count) : w) {}
  // The middle of a slot: with 10 places a slot is 87 wide and place 0 lies at 70 + 43.5 = 113.5.
  double X(std::size_t i) const { return kLeft + slot * (static_cast<double>(i) + 0.5); }
  // SVG's y grows downwards, so 0 maps to 450 and yMax to 84. The clamp keeps values outside the
  // scale on the plot's edge.
  double Y(double v) const { return kTop + h - h * std::clamp(v / yMax, 0.0, 1.0); }
  // `w` must stay declared before `slot`: members are initialized in declaration order and the
  // constructor computes `slot` from `w`.
  const double w = kWidth - kLeft - kRight, h = kHeight - kTop - kBottom;
  const double yMax, slot;
};

}  // namespace

// Works through the source characters once, so the & of an inserted entity is not escaped again.
// Bytes of multi-byte characters pass through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// `episodeOf` sets the number of places; a longer `levelOf` or series is cut to it and a shorter
// one leaves places blank. Grid, marks and legend are appended before the data, which is therefore
// painted on top.
std::string ChartSvg(const LevelChart& chart) {
  const std::size_t count = chart.episodeOf.size();
  const PlotArea area(count, ScaleTop(chart.yMax, chart.series));
  const double yMax = area.yMax, plotW = area.w, plotH = area.h, slot = area.slot;
  auto x = [&area](std::size_t i) { return area.X(i); };
  auto y = [&area](double v) { return area.Y(v); };

  std::string svg = Header(kWidth, kHeight, chart.title, chart.subtitle);
  // The value axis: grid lines and their labels.
  const double step = NiceStep(yMax);
  // The small slack keeps the top grid line when repeated adding overshoots yMax slightly. A top
  // of 100 gives lines at 0, 20, 40, 60, 80 and 100.
  for (double v = 0; v <= yMax + 1e-9; v += step) {
    svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#e4e4e4\"/>\n", kLeft, y(v),
                       kWidth - kRight, y(v));
    svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"end\" fill=\"#555\">{:g}</text>\n",
                       kLeft - 6, y(v) + 4, v);
  }
  // Rotated about its own anchor point, so the text runs upwards and stays centred on the plot's
  // height.
  svg += fmt::format(
      "<text x=\"16\" y=\"{:.1f}\" font-size=\"12\" fill=\"#333\" transform=\"rotate(-90 16 {:.1f})\" "
      "text-anchor=\"middle\">{}</text>\n",
      kTop + plotH / 2, kTop + plotH / 2, Escaped(chart.yLabel));
  // The episodes along the bottom, with a line where each begins.
  for (std::size_t i = 0; i < count; ++i) {
    // Only the first place of a run of equal labels goes on; the rest of the run is covered by the
    // scan for `end`.
    if (i > 0 && chart.episodeOf[i] == chart.episodeOf[i - 1]) continue;
    std::size_t end = i;
    while (end + 1 < count && chart.episodeOf[end + 1] == chart.episodeOf[i]) ++end;
    const double left = kLeft + slot * static_cast<double>(i);
    svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#bbb\" stroke-dasharray=\"4 3\"/>\n",
                       left, kTop, kTop + plotH);
    // Centred between the run's edges: with slots 10 wide, places 0 to 9 span 70 to 170 and the
    // label stands at 120.
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#333\">{}</text>\n",
                       (left + kLeft + slot * static_cast<double>(end + 1)) / 2, kTop + plotH + 32,
                       Escaped(chart.episodeOf[i]));
  }
  // Level numbers: every one when they fit, else every fifth and each episode's first.
  const int every = slot >= 14 ? 1 : 5;
  for (std::size_t i = 0; i < chart.levelOf.size() && i < count; ++i) {
    const int level = chart.levelOf[i];
    // Up to 62 places have slots of at least 14 and get all their numbers, since `every` is then
    // 1; 100 places have slots of 8.7 and show levels 1, 5, 10 and so on.
    if (level != 1 && level % every != 0) continue;
    // Not the one just before another episode's first: the two would touch.
    if (every > 1 && level != 1 && i + 1 < chart.levelOf.size() && chart.levelOf[i + 1] == 1) continue;
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"10\" text-anchor=\"middle\" fill=\"#777\">{}</text>\n",
                       x(i), kTop + plotH + 14, level);
  }
  svg += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#333\">level (by episode)</text>\n",
                     kLeft + plotW / 2, kHeight - 14);
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#333\"/>\n", kLeft, kTop + plotH,
                     kWidth - kRight);

  double legendX = kLeft;
  for (const Series& series : chart.series) {
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{}\" width=\"12\" height=\"12\" fill=\"{}\"/>"
                       "<text x=\"{:.1f}\" y=\"{}\" font-size=\"12\" fill=\"#333\">{}</text>\n",
                       legendX, kLegendY, series.colour, legendX + 16, kLegendY + 10, Escaped(series.name));
    // The text's width is estimated at 6.5 per byte: a name of 10 bytes moves the next entry 16 +
    // 65 + 18 = 99 to the right.
    legendX += 16.0 + 6.5 * static_cast<double>(series.name.size()) + 18;
  }
  for (const Series& series : chart.series) {
    // Bars fill the middle 80 % of their slot. Two bar series share the same positions, so the
    // later one covers the earlier.
    if (series.bars) {
      for (std::size_t i = 0; i < series.values.size() && i < count; ++i) {
        if (!std::isfinite(series.values[i])) continue;
        const double top = y(series.values[i]);
        svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n",
                           x(i) - slot * 0.4, top, slot * 0.8, kTop + plotH - top, series.colour);
      }
      continue;
    }
    std::string points;
    // Closes the line gathered so far. It runs at each missing value, so a line is not drawn
    // across a gap, and once after the loop for the last piece. A `pointsOnly` series gathers no
    // points and so gets no line.
    auto flush = [&] {
      if (!points.empty())
        svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", series.colour,
                           points);
      points.clear();
    };
    for (std::size_t i = 0; i < series.values.size() && i < count; ++i) {
      if (!std::isfinite(series.values[i])) {
        flush();
        continue;
      }
      if (!series.pointsOnly) points += fmt::format("{:.1f},{:.1f} ", x(i), y(series.values[i]));
      // The circle keeps a lone value between two gaps visible, where a line of one point would
      // show nothing.
      svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{}\" fill=\"{}\"/>\n", x(i), y(series.values[i]),
                         series.pointsOnly ? 4.5 : 2.5, series.colour);
    }
    flush();
  }
  svg += "</svg>\n";
  return svg;
}

// Without `yValues` there is still one row. Cells are at most 120 by 80 and shrink as their number
// grows: 10 columns are 80 wide each.
std::string HeatMapSvg(const HeatMap& map) {
  const std::size_t columns = map.xValues.size(), rows = std::max<std::size_t>(1, map.yValues.size());
  const double cellW = std::min(120.0, 800.0 / static_cast<double>(std::max<std::size_t>(1, columns)));
  const double cellH = std::min(80.0, 360.0 / static_cast<double>(rows));
  const double width = kLeft + 40 + cellW * static_cast<double>(columns) + kRight + 10;
  const double height = kTop + cellH * static_cast<double>(rows) + kBottom + 10;
  // Starting from the infinities lets the first finite value set both ends.
  double low = INFINITY, high = -INFINITY;
  for (const auto& row : map.cells)
    for (double v : row)
      if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
  // No finite value at all: an arbitrary range of 0 to 1 keeps the legend's numbers finite.
  if (!std::isfinite(low)) low = 0, high = 1;
  // A given scale counts only when its top is above its bottom, so the default of 0 and 0 keeps
  // the data's range.
  if (map.scaleMax > map.scaleMin) low = map.scaleMin, high = map.scaleMax;

  std::string svg = Header(std::max(width, 520.0), height, map.title, map.subtitle);
  const double left = kLeft + 40;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      // A missing row or column reads as NaN, which is shown as a grey cell with a dash.
      const double v = r < map.cells.size() && c < map.cells[r].size() ? map.cells[r][c] : NAN;
      double t = high > low ? std::clamp((v - low) / (high - low), 0.0, 1.0) : 0.5;
      if (!map.higherIsBetter) t = 1 - t;
      // Red for the worst point, through yellow, to green for the best.
      const int red = static_cast<int>(std::lround(t < 0.5 ? 220 : 220 - (t - 0.5) * 2 * 170));
      // The ends of the ramp in red and green: t = 0 gives 220, 60; t = 0.5 gives 220, 210; t = 1
      // gives 50, 210. The two halves meet at the middle without a jump.
      const int green = static_cast<int>(std::lround(t < 0.5 ? 60 + t * 2 * 150 : 210));
      const std::string fill = std::isfinite(v) ? fmt::format("#{:02x}{:02x}50", red, green) : "#dddddd";
      const double cx = left + cellW * static_cast<double>(c), cy = kTop + cellH * static_cast<double>(r);
      svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" stroke=\"#fff\"/>\n",
                         cx, cy, cellW, cellH, fill);
      svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#111\">{}</text>\n",
                         cx + cellW / 2, cy + cellH / 2 + 4, std::isfinite(v) ? fmt::format("{:.2f}", v) : "-");
    }
    if (r < map.yValues.size() && !map.yValues[r].empty())
      svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" text-anchor=\"end\" fill=\"#333\">{}</text>\n",
                         left - 6, kTop + cellH * (static_cast<double>(r) + 0.5) + 4, Escaped(map.yValues[r]));
  }
  for (std::size_t c = 0; c < columns; ++c)
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#333\">{}</text>\n",
                       left + cellW * (static_cast<double>(c) + 0.5), kTop + cellH * static_cast<double>(rows) + 18,
                       Escaped(map.xValues[c]));
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#333\">{}</text>\n",
                     left + cellW * static_cast<double>(columns) / 2, kTop + cellH * static_cast<double>(rows) + 38,
                     Escaped(map.xLabel));
  if (!map.yLabel.empty())
    svg += fmt::format("<text x=\"14\" y=\"{:.1f}\" font-size=\"12\" fill=\"#333\">{}</text>\n", kTop - 6,
                       Escaped(map.yLabel));
  // The ends swap when lower is better: a failure map on a scale of 0 to 100 reads from 100, red,
  // to 0, green.
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\" fill=\"#555\">cells: {} (colours from {:g}, red, to {:g}, green)</text>\n",
                     left, kTop + cellH * static_cast<double>(rows) + 54, Escaped(map.valueLabel),
                     map.higherIsBetter ? low : high, map.higherIsBetter ? high : low);
  svg += "</svg>\n";
  return svg;
}

// Interval bars and circles go straight into the picture while `path` collects the line, so a
// series' line is painted over its own marks.
std::string ValueChartSvg(const ValueChart& chart) {
  const std::size_t count = chart.xValues.size();
  const PlotArea area(count, ScaleTop(chart.yMax, chart.series));
  const double yMax = area.yMax, plotW = area.w, plotH = area.h;
  auto xAt = [&area](std::size_t i) { return area.X(i); };
  auto yAt = [&area](double v) { return area.Y(v); };
  std::string svg = Header(kWidth, kHeight, chart.title, chart.subtitle);
  const double step = NiceStep(yMax);
  for (double v = 0; v <= yMax + 1e-9; v += step) {
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#e4e4e4\"/>\n", kLeft, yAt(v),
                       kLeft + plotW, yAt(v));
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"end\" fill=\"#555\">{:g}</text>\n",
                       kLeft - 6, yAt(v) + 4, v);
  }
  for (std::size_t i = 0; i < count; ++i)
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"middle\" fill=\"#333\">{}</text>\n",
                       xAt(i), kTop + plotH + 16, Escaped(chart.xValues[i]));
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#333\">{}</text>\n",
                     kLeft + plotW / 2, kTop + plotH + 40, Escaped(chart.xLabel));
  svg += fmt::format("<text x=\"18\" y=\"{0:.1f}\" font-size=\"12\" fill=\"#333\" text-anchor=\"middle\" "
                     "transform=\"rotate(-90 18 {0:.1f})\">{1}</text>\n",
                     kTop + plotH / 2, Escaped(chart.yLabel));
  double legendX = kLeft;
  for (const ValueSeries& s : chart.series) {
    std::string path;
    for (std::size_t i = 0; i < s.values.size() && i < count; ++i) {
      const double v = s.values[i];
      if (!std::isfinite(v)) continue;
      // A path must open with M. A missing value is skipped without starting a new M, so here,
      // unlike in ChartSvg, the line runs straight across the gap.
      path += fmt::format("{}{:.1f},{:.1f} ", path.empty() ? "M" : "L", xAt(i), yAt(v));
      // The ends pass the clamp in PlotArea::Y: 2.9 with a margin of 0.2 on a scale of 3 has its
      // bar stop at 3.
      if (i < s.margins.size() && s.margins[i] > 0)
        svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\" "
                           "stroke-width=\"2\" opacity=\"0.6\"/>\n",
                           xAt(i), yAt(v - s.margins[i]), yAt(v + s.margins[i]), s.colour);
      svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" fill=\"{}\"/>\n", xAt(i), yAt(v), s.colour);
    }
    if (!path.empty())
      svg += fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>\n", path, s.colour);
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"12\" height=\"12\" fill=\"{}\"/>\n", legendX, kLegendY,
                       s.colour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#333\">{}</text>\n", legendX + 16,
                       kLegendY + 10, Escaped(s.name));
    legendX += 30 + 7.0 * static_cast<double>(s.name.size());
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace simulator
