/*
 * Turns the packaged JSON text into three checked strings. Load finds the resource and passes its
 * text to Parse, which requires a JSON object at the root and sends each field through ReadField
 * with its own shape test. The fields are judged separately, so one bad identifier leaves the
 * other two values filled in.
 */
#include "ads/AdSettings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "frame/LogManager.h"
#include "platform/json/JsonFwd.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/AdMediation.h"

namespace Ads {
namespace {

// The field's text when it is a string of the right shape; else an error line and "".
std::string ReadField(const platform::json::Json& root, const char* field, bool (*valid)(const std::string&),
                      std::string_view shape, std::string_view source) {
  auto it = root.find(field);
  // The type is tested before the value is read, because get<std::string>() throws on a number or
  // an object. A field of the wrong type is therefore reported in the same words as an absent one.
  if (it == root.end() || !it->is_string()) {
    LogManager::LogError<AdSettings>(nullptr, std::string(source) + ": \"" + field + "\" is missing; rewarded ads are off");
    return {};
  }
  std::string value = it->get<std::string>();
  if (!valid(value)) {
    LogManager::LogError<AdSettings>(nullptr, std::string(source) + ": \"" + field + "\" is not " + std::string(shape) +
                                                  "; rewarded ads are off");
    return {};
  }
  return value;
}

}  // namespace

AdSettings AdSettings::Parse(std::string_view text, std::string_view source) {
  AdSettings settings;
  platform::json::Json root;
  platform::json::ReadReport report;
  // Text such as [1] is valid JSON but has no fields to look up, so it is refused here too. The
  // parser's reason is added only when the report holds an error.
  if (!platform::json::ParseText(text, root, report) || !root.is_object()) {
    const std::string why = report.Failed() ? " (" + report.error + ")" : std::string();
    LogManager::LogError<AdSettings>(nullptr, std::string(source) + " is not a JSON object" + why + "; rewarded ads are off");
    return settings;
  }
  constexpr std::string_view keyShape = "an 86-character key of letters, digits, - and _";
  constexpr std::string_view unitShape = "16 lower-case hexadecimal digits";
  settings.sdkKey = ReadField(root, "sdkKey", platform::sdk::IsValidSdkKey, keyShape, source);
  settings.androidRewardedUnitId =
      ReadField(root, "androidRewardedUnitId", platform::sdk::IsValidAdUnitId, unitShape, source);
  settings.iosRewardedUnitId = ReadField(root, "iosRewardedUnitId", platform::sdk::IsValidAdUnitId, unitShape, source);
  return settings;
}

AdSettings AdSettings::Load() {
  // One line for a missing file, this one, which says what it means for the game.
  std::optional<std::string> text;
  // The text stays unset both when nothing resolves and when the load gives nothing, so the two
  // cases share the error below.
  if (platform::AppResources().Resolve(kResourcePath, {".json"})) text = platform::AppResources().LoadText(kResourcePath);
  if (!text) {
    LogManager::LogError<AdSettings>(nullptr, std::string(kResourcePath) + " is missing; rewarded ads are off");
    return {};
  }
  return Parse(*text, kResourcePath);
}

}  // namespace Ads
