#pragma once
// The report's pictures as plain SVG: a chart of values per level (bars or lines, with the episodes
// marked) and a heat map of a sweep's points.
#include <string>
#include <vector>

namespace simulator {

struct Series {
  std::string name;
  std::string colour;         // "#rrggbb"
  std::vector<double> values;  // one per level; NaN where there is none
  bool bars = false;
  bool pointsOnly = false;     // marks without a joining line
};

struct LevelChart {
  std::string title, subtitle, yLabel;
  std::vector<std::string> episodeOf;  // per level: its episode's label, for the marks between episodes
  std::vector<int> levelOf;            // per level: its number within the episode
  std::vector<Series> series;
  double yMax = 0;                      // 0: from the values
};

std::string ChartSvg(const LevelChart& chart);

struct HeatMap {
  std::string title, subtitle, xLabel, yLabel, valueLabel;
  std::vector<std::string> xValues, yValues;  // yValues: one empty entry for a sweep of one value
  std::vector<std::vector<double>> cells;     // [y][x]
  bool higherIsBetter = true;
  // The colour scale's ends (stars 0 to 3, rates 0 to 100): the same value has the same colour in
  // every map, so a small difference looks small. Both 0: the data's own range.
  double scaleMin = 0, scaleMax = 0;
};

std::string HeatMapSvg(const HeatMap& map);

// A line chart over a sweep's one varied value: a point per value, equally spaced, with its 95 %
// interval drawn as a bar where a series has margins.
struct ValueSeries {
  std::string name;
  std::string colour;
  std::vector<double> values;   // one per x value; NaN where there is none
  std::vector<double> margins;  // empty, or half the interval per value
};

struct ValueChart {
  std::string title, subtitle, xLabel, yLabel;
  std::vector<std::string> xValues;
  std::vector<ValueSeries> series;
  double yMax = 0;  // the scale's top (3 for stars, 100 for a rate); 0: from the values
};

std::string ValueChartSvg(const ValueChart& chart);

// Text safe inside SVG.
std::string Escaped(const std::string& text);

}  // namespace simulator
