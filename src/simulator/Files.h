#pragma once
// A file written whole or not at all: under a temporary name beside it, then renamed over it, so a
// reader (summarize, a job on another machine) never meets half a file.
#include <filesystem>
#include <string>

namespace simulator {

// false with `error` naming the file.
bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace simulator
