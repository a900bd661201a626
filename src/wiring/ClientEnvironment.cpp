/*
 * Answers which environment the run uses and copies the matching analytics configuration files
 * into the data folder. A process-wide override, once set, wins over the build's own environment.
 * The copy step checks both sources before it writes to three targets, and returns just the
 * targets that were written.
 */
#include "wiring/ClientEnvironment.h"

#include <system_error>

#include "frame/LogManager.h"

namespace fs = std::filesystem;

namespace {
// Empty until SetRunEnvironment gives a value; passing nullopt later brings the build's
// environment back.
std::optional<Environment::EnvironmentType> runEnvironment;
}  // namespace

Environment::EnvironmentType ClientEnvironment::RunEnvironment() {
  return runEnvironment.value_or(Environment::BuildEnvironment());
}

void ClientEnvironment::SetRunEnvironment(std::optional<Environment::EnvironmentType> environmentType) {
  runEnvironment = environmentType;
}

std::string ClientEnvironment::PrefixFor(Environment::EnvironmentType environmentType) {
  // Every value but Production shares the "dev-" files; for Production the Android source is
  // "prod-analytics-android.json".
  return environmentType == Environment::EnvironmentType::Production ? "prod-" : "dev-";
}

std::vector<fs::path> ClientEnvironment::ChangeClientEnvironment(Environment::EnvironmentType environmentType,
                                                                 const fs::path& dataFolder) {
  const fs::path tools = dataFolder / kToolsFolder;
  const std::string prefix = PrefixFor(environmentType);
  const fs::path android = tools / (prefix + kAndroidFile);
  const fs::path ios = tools / (prefix + kIosFile);
  for (const fs::path& source : {android, ios}) {
    if (!fs::is_regular_file(source)) {
      LogManager::LogError<ClientEnvironment>(nullptr, "missing " + source.string() + "; nothing changed");
      return {};
    }
  }

  const std::vector<std::pair<fs::path, fs::path>> copies = {
      {android, dataFolder / kAndroidFile},
      {ios, dataFolder / kIosFile},
      {android, dataFolder / kStreamingAssetsFolder / kDesktopFile},
  };
  std::vector<fs::path> written;
  for (const auto& [from, to] : copies) {
    // The error_code overloads report a failed folder or copy instead of throwing, so the loop can
    // log that target, leave it out of the result and still try the others.
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (!error) fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) {
      LogManager::LogError<ClientEnvironment>(nullptr, "cannot write " + to.string() + ": " + error.message());
      continue;
    }
    written.push_back(to);
  }
  LogManager::LogFor<ClientEnvironment>("analytics configuration switched to " + prefix + " files");
  return written;
}
