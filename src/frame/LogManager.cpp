/*
 * Turns demangled C++ names into the dotted and plus-joined form of the log and puts them in front
 * of the message. The public logging templates pass a finished class name to Write, which formats
 * the line and picks the log channel by level.
 */
#include "frame/LogManager.h"

#include <array>

#include "platform/log/Log.h"

namespace {

// The game's namespaces; every other "::" in a name separates nested classes.
constexpr std::array<std::string_view, 11> kNamespaces = {
    "Config",         "Environment",          "Game::Audio",
    "Game::FaceAnimation", "Ads",              "Helpers::AnalyticsManager",
    "Helpers::AppsFlyerInit", "Helpers::MobileNotification", "Helpers::Utils",
    "LogSystem",      "Timer"};

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would never end.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string LogManager::FullClassName(std::string name) {
  // Template arguments and anonymous namespaces say nothing to a reader of the log.
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  name = Replace(name, "(anonymous namespace)::", "");
  std::string_view longest;
  for (std::string_view ns : kNamespaces) {
    // The longest namespace wins, and it needs "::" and at least one more character after it:
    // "Timer::Step" becomes "Timer.Step", while plain "Timer" is kept as a class name.
    if (name.size() > ns.size() + 2 && name.compare(0, ns.size(), ns) == 0 &&
        name.compare(ns.size(), 2, "::") == 0 && ns.size() > longest.size())
      longest = ns;
  }
  std::string head = Replace(std::string(longest), "::", ".");
  std::string rest = longest.empty() ? name : name.substr(longest.size() + 2);
  rest = Replace(rest, "::", "+");
  return head.empty() ? rest : head + "." + rest;
}

std::string LogManager::Format(std::string_view className, std::string_view message) {
  std::string line;
  line.reserve(className.size() + message.size() + 6);
  line += "[";
  line += className;
  line += "] => ";
  line += message;
  return line;
}

void LogManager::Write(int level, const std::string& className, std::string_view message) {
  std::string line = Format(className, message);
  switch (level) {
    case 0: platform::log::Info(line); break;
    case 1: platform::log::Warning(line); break;
    // Any level other than 0 and 1 is logged as an error.
    default: platform::log::Error(line); break;
  }
}
