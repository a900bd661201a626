/*
 * Maps resource paths without extension to real files under one root folder and loads them as
 * text, JSON or typed assets. Find does each lookup: it checks the spelling of the path, then
 * where the file lies once links are followed. Text and JSON are read again on each call, while
 * LoadErased, behind the typed Load, remembers assets and failures by type and path. The set of
 * reported paths has a mutex; the cache, failures and loaders have none, so typed loading and
 * registering must not overlap between threads.
 */
#include "platform/resources/Resources.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/files/SafeFiles.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Tried in this order, so with both a.json and a.txt present, "a" gives a.json.
const std::vector<std::string> kTextExtensions = {".json", ".txt", ".csv", ".xml", ".bytes"};
const std::vector<std::string> kJsonExtensions = {".json"};
// Far above any packaged text (the largest is a few hundred KiB).
constexpr std::size_t kMaxTextBytes = 64 * 1024 * 1024;

// Resource paths are relative, '/'-separated and plain: nothing that could climb out of the root or
// mean different files on different systems.
bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound is inclusive so that a trailing slash is caught: for "UI/" start becomes 3, the
  // size, and the empty last part is refused. With < it would pass.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Compares whole components, so /data/res2/x is not inside /data/res, as a string prefix test
// would say. Both paths must already be canonical, since links and ".." are not resolved here.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
  auto fileIt = file.begin();
  for (auto rootIt = root.begin(); rootIt != root.end(); ++rootIt, ++fileIt) {
    if (rootIt->empty()) continue;  // the trailing "" of a root written with a final '/'
    if (fileIt == file.end() || *fileIt != *rootIt) return false;
  }
  return true;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::string ReadableName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::filesystem::path ChooseResourcesRoot(const char* environmentValue, const std::filesystem::path& executableDir,
                                          const std::filesystem::path& compiledDefault, const std::string& variable,
                                          const std::string& installedName) {
  if (environmentValue && *environmentValue) {
    if (IsFolder(environmentValue)) return environmentValue;
    log::Warning(fmt::format("Resources: {}={} is not a folder; looking elsewhere", variable, environmentValue));
  }
  if (!executableDir.empty() && IsFolder(executableDir / "resources")) return executableDir / "resources";
  if (!executableDir.empty() && !installedName.empty()) {
    // For /usr/bin and the name game this gives /usr/share/game.
    const auto installed = (executableDir.parent_path() / "share" / installedName).lexically_normal();
    if (IsFolder(installed)) return installed;
  }
  // The last choice is returned even when it is empty or no folder. Resources built on a path that
  // does not exist answers Missing for plain paths.
  if (!IsFolder(compiledDefault)) {
    log::Error(fmt::format("Resources: no resources folder found (tried {}, {}, {})", variable,
                           (executableDir / "resources").string(), compiledDefault.string()));
  }
  return compiledDefault;
}

std::filesystem::path FindResourcesRoot(const std::string& variable, const std::string& installedName) {
#ifdef APP_SOURCE_RESOURCES
  const std::filesystem::path compiledDefault = APP_SOURCE_RESOURCES;
#else
  const std::filesystem::path compiledDefault;
#endif
  return ChooseResourcesRoot(std::getenv(variable.c_str()), ExecutableDir(), compiledDefault, variable, installedName);
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  // Resolved once, so a relative root keeps its meaning if the working directory changes later. A
  // folder that does not exist yet leaves this empty for the life of the object.
  canonicalRoot_ = std::filesystem::canonical(root_, ec);
  if (ec) canonicalRoot_.clear();
}

Resources::Lookup Resources::Find(std::string_view path, const std::vector<std::string>& extensions,
                                  std::filesystem::path& file) const {
  if (!IsPlainRelativePath(path)) return Lookup::Refused;
  if (canonicalRoot_.empty()) return Lookup::Missing;
  for (const auto& extension : extensions) {
    // The extension is appended, not substituted: "v1.2" looks for v1.2.json.
    std::filesystem::path candidate = canonicalRoot_ / (std::string(path) + extension);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link counts as present here and canonical then
    // decides whether its target exists.
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) continue;
    auto real = std::filesystem::canonical(candidate, ec);
    if (ec) continue;  // a dangling link
    // Checked on the resolved path, because a plain spelling can still lead out through a link.
    // This ends the search even if a later extension would match.
    if (!IsInside(real, canonicalRoot_)) return Lookup::Refused;
    if (!std::filesystem::is_regular_file(real, ec)) continue;
    file = real;
    return Lookup::Found;
  }
  return Lookup::Missing;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) const {
  std::filesystem::path file;
  if (Find(path, extensions, file) != Lookup::Found) return std::nullopt;
  return file;
}

std::optional<std::filesystem::path> Resources::ResolveOrReport(std::string_view path,
                                                                const std::vector<std::string>& extensions,
                                                                std::string_view what) const {
  std::filesystem::path file;
  switch (Find(path, extensions, file)) {
    case Lookup::Found: return file;
    case Lookup::Refused:
      ReportFailure(path, fmt::format("Resources: refused {} path \"{}\" (only plain relative paths inside the "
                                      "resources folder)",
                                      what, path));
      return std::nullopt;
    case Lookup::Missing: break;
  }
  ReportFailure(path, fmt::format("Resources: no {} at \"{}\" in {}", what, path, root_.string()));
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = ResolveOrReport(path, kTextExtensions, "text resource");
  if (!file) return std::nullopt;
  files::ReadResult read = files::ReadAtMost(*file, kMaxTextBytes);
  if (!read.text) {
    ReportFailure(path, fmt::format("Resources: reading \"{}\" failed ({})", path, read.error));
    return std::nullopt;
  }
  std::string text = std::move(*read.text);
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

std::optional<json::Json> Resources::LoadJson(std::string_view path) const {
  auto file = ResolveOrReport(path, kJsonExtensions, "JSON resource");
  if (!file) return std::nullopt;
  files::ReadResult read = files::ReadAtMost(*file, kMaxTextBytes);
  if (!read.text) {
    ReportFailure(path, fmt::format("Resources: reading \"{}\" failed ({})", path, read.error));
    return std::nullopt;
  }
  const std::string text = std::move(*read.text);
  json::Json parsed;
  json::ReadReport report;
  if (!json::ParseText(text, parsed, report)) {
    ReportFailure(path, fmt::format("Resources: \"{}\" is not valid JSON: {}", path, report.error));
    return std::nullopt;
  }
  return parsed;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
  // The type is part of the key, so one path loaded as two types makes two separate entries.
  std::pair<std::type_index, std::string> key{type, std::string(path)};
  if (auto cached = cache_.find(key); cached != cache_.end()) return cached->second;
  if (failed_.contains(key)) return nullptr;

  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    // Not added to failed_, so the path can still load once a loader is registered.
    ReportFailure(path, fmt::format("Resources: cannot load \"{}\": no loader for {}", path, ReadableName(type)));
    return nullptr;
  }
  auto file = ResolveOrReport(path, loader->second.extensions, "asset");
  if (!file) {
    // Remembered for the life of this object: a file added later is not looked for again under
    // this type.
    failed_.insert(std::move(key));
    return nullptr;
  }
  auto asset = loader->second.load(*file, path);
  if (!asset) {
    failed_.insert(std::move(key));
    ReportFailure(path, fmt::format("Resources: \"{}\" could not be decoded from {}", path, file->filename().string()));
    return nullptr;
  }
  cache_.emplace(std::move(key), asset);
  return asset;
}

// Paths are remembered without the kind of failure, so a path reported as missing text says
// nothing when it later fails as an asset.
bool Resources::ReportFailure(std::string_view path, std::string_view line) const {
  {
    std::lock_guard lock(reportedMutex_);
    if (!reported_.emplace(path).second) return false;
  }
  // Outside the lock, so a slow log does not hold up other threads' reports.
  log::Error(line);
  return true;
}

// A count of 1 is the cache's own reference. An asset held by another cached asset may be visited
// before its holder is freed; it then stays until a later call. Remembered failures are kept.
std::size_t Resources::UnloadUnusedAssets() {
  return std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

namespace {

std::unique_ptr<Resources>& AppResourcesSlot() {
  static std::unique_ptr<Resources> resources;
  return resources;
}

}  // namespace

Resources& AppResources() {
  auto& slot = AppResourcesSlot();
  if (!slot) slot = std::make_unique<Resources>(FindResourcesRoot());
  return *slot;
}

// Destroys the previous object: references from AppResources() dangle, and loaders must be
// registered again. Assets that others still hold live on through their shared_ptr.
void SetAppResourcesRoot(const std::filesystem::path& root) { AppResourcesSlot() = std::make_unique<Resources>(root); }

}  // namespace platform
