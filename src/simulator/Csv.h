#pragma once
// CSV fields as the game's level record writes them: plain, or in double quotes (a quote doubled)
// when they hold a comma, a quote or a line break.
#include <string>
#include <vector>

namespace simulator {

std::vector<std::string> SplitCsv(const std::string& line);
std::string CsvQuoted(const std::string& field);

}  // namespace simulator
