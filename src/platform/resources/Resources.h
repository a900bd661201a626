#pragma once
// Packaged resources, addressed by paths without extension: "Configs/config" finds
// "Configs/config.json". Paths are confined to the resources root: "..", absolute paths and symlinks
// that lead out of the root are refused. A missing, refused or damaged path yields nothing, and one
// error line naming the path the first time in the run (a damaged file used by every customer would
// otherwise say the same thing again and again).
//
// Typed assets (pictures, clips, records) are decoded by loaders registered per type with the file
// extensions they read, and cached: loading the same path again returns the same object while
// anything holds it. UnloadUnusedAssets() frees the cached assets that nothing else holds.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace platform {

// Where the packaged resources are: the environment variable `variable` (the program's, say
// MYGAME_RESOURCES) when it names a folder, else "resources" beside the executable, else
// "../share/<installedName>" from the executable's folder (an installed program: bin/ beside share/),
// else the source tree's resources folder of a development build.
std::filesystem::path FindResourcesRoot(const std::string& variable = "APP_RESOURCES",
                                        const std::string& installedName = "");
// The choice itself, for a given value of the variable named `variable`, executable folder and
// compiled-in default.
std::filesystem::path ChooseResourcesRoot(const char* environmentValue, const std::filesystem::path& executableDir,
                                          const std::filesystem::path& compiledDefault,
                                          const std::string& variable = "APP_RESOURCES",
                                          const std::string& installedName = "");

class Resources {
 public:
  // Reads the file of a resource and makes the asset; returns nullptr when the content is bad, and the
  // cache then writes the one error line naming the path.
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::string_view path)>;

  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // The file for `path` with the first of `extensions` that exists, confined to the root. Quiet:
  // writes no line. Safe from any thread, so workers may decode files themselves.
  std::optional<std::filesystem::path> Resolve(std::string_view path, const std::vector<std::string>& extensions) const;

  // Text resources: .json, .txt, .csv, .xml, .bytes. A leading UTF-8 byte-order mark is dropped.
  std::optional<std::string> LoadText(std::string_view path) const;
  // A .json resource parsed; unparsable text gives nothing and one error line with the parser's message.
  std::optional<json::Json> LoadJson(std::string_view path) const;

  // Registers (or replaces) the loader of T for files with the given extensions, tried in order.
  template <class T>
  void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    loaders_[typeid(T)] = {std::move(extensions), [loader = std::move(loader)](const auto& file, std::string_view path) {
                             return std::static_pointer_cast<void>(loader(file, path));
                           }};
  }

  // The cached asset, or a fresh one from T's loader; nullptr with one error line when the type has
  // no loader, the path is refused or missing, or the loader fails.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
  }

  // Writes `line` as an error when nothing was said yet about `path` in this run; returns whether it
  // did. Loaders that report their own failures go through it too. Safe from any thread.
  bool ReportFailure(std::string_view path, std::string_view line) const;

  // Frees every cached asset that nothing outside the cache holds; returns how many were freed.
  std::size_t UnloadUnusedAssets();
  std::size_t CachedAssetCount() const { return cache_.size(); }

 private:
  struct ErasedLoader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string_view)> load;
  };

  std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
  enum class Lookup { Found, Missing, Refused };
  Lookup Find(std::string_view path, const std::vector<std::string>& extensions, std::filesystem::path& file) const;
  std::optional<std::filesystem::path> ResolveOrReport(std::string_view path, const std::vector<std::string>& extensions,
                                                       std::string_view what) const;

  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
  std::map<std::type_index, ErasedLoader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
  // Assets that could not be loaded, remembered for the run: a damaged file is read (and said) once.
  std::set<std::pair<std::type_index, std::string>> failed_;
  mutable std::mutex reportedMutex_;
  mutable std::set<std::string, std::less<>> reported_;
};

// The process-wide resources, rooted at FindResourcesRoot() on first use. Main thread only.
Resources& AppResources();
// Re-roots the process-wide resources (tests, or a --resources style override); drops its cache.
void SetAppResourcesRoot(const std::filesystem::path& root);

}  // namespace platform
