#pragma once
// Shared by the game-data tests: a private data folder with its own store, a private resources root,
// records made from JSON text, and food lists made in code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/EpisodeConfig.h"
#include "data/FoodItem.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Store.h"
#include "support/TempDataFolder.h"

namespace datatest {

using testing_support::TempDataFolder;

// The packaged resources of the source tree.
inline std::filesystem::path PackagedResources() { return platform::FindResourcesRoot(); }

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// A resources root of its own, with copies of the packaged catalogue, bundles and episode pictures, so
// a test can put its own configuration files beside them. The process-wide resources point at it
// while it lives.
class TempResources {
 public:
  TempResources() {
    path = testing_support::MakeTempFolder("quobble-resources");
    const auto packaged = PackagedResources();
    for (const char* folder : {"Catalogue", "EpisodePrefabs", "Episodes"})
      std::filesystem::copy(packaged / folder, path / folder, std::filesystem::copy_options::recursive);
    platform::SetAppResourcesRoot(path);
  }
  ~TempResources() {
    platform::SetAppResourcesRoot(PackagedResources());
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  void Write(const std::string& relativePath, std::string_view text) const { WriteFile(path / relativePath, text); }

  std::filesystem::path path;
};

inline Config::EpisodeConfig Episode(std::string_view json) {
  platform::json::ReadReport report;
  Config::EpisodeConfig config = Config::EpisodeConfig::FromText(json, &report);
  EXPECT_TRUE(report.Clean()) << report.Describe() << " in " << json;
  return config;
}

// Foods "f0", "f1", ... in catalogue order.
inline std::shared_ptr<FoodList> Foods(int count) {
  auto foods = std::make_shared<FoodList>();
  for (int i = 0; i < count; ++i) {
    const std::string id = "f" + std::to_string(i);
    foods->push_back(std::make_shared<FoodItem>(id, "Food " + std::to_string(i), Picture(), Picture(),
                                                VisualTemplate(), VisualTemplate()));
  }
  return foods;
}

// Collects the log lines written while it lives.
class Log {
 public:
  Log() {
    token_ = platform::log::AddSink([this](platform::log::Level level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  ~Log() { platform::log::RemoveSink(token_); }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  struct Line {
    platform::log::Level level;
    std::string text;
  };
  std::vector<Line> lines;

  int Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines) n += line.text.find(text) != std::string::npos;
    return n;
  }
  bool Has(platform::log::Level level, std::string_view text) const {
    for (const auto& line : lines)
      if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
  }
  int Errors() const {
    int n = 0;
    for (const auto& line : lines) n += line.level == platform::log::Level::Error;
    return n;
  }
  std::string All() const {
    std::string all;
    for (const auto& line : lines) all += platform::log::LevelName(line.level) + std::string(" ") + line.text + "\n";
    return all;
  }

 private:
  int token_ = 0;
};

}  // namespace datatest
