#pragma once
// The game's log lines: "[" + the source's full class name + "] => " + the message.
// The class name carries its namespace ("Config.GameConfigManager"); a nested class reads
// "Outer+Inner".
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/base/TypeName.h"

class LogManager {
 public:
  template <class T>
  static void Log(const T* source, std::string_view message) {
    Write(0, ClassNameOf(source), message);
  }
  template <class T>
  static void LogWarning(const T* source, std::string_view message) {
    Write(1, ClassNameOf(source), message);
  }
  template <class T>
  static void LogError(const T* source, std::string_view message) {
    Write(2, ClassNameOf(source), message);
  }

  // For static classes, which have no object to name.
  template <class T>
  static void LogFor(std::string_view message) {
    Write(0, FullClassName(platform::TypeName<T>()), message);
  }

  // "Config::GameConfigManager" -> "Config.GameConfigManager"; "LevelManager::Step" -> "LevelManager+Step".
  static std::string FullClassName(std::string demangled);
  static std::string Format(std::string_view className, std::string_view message);

 private:
  template <class T>
  static std::string ClassNameOf(const T* source) {
    if constexpr (std::is_polymorphic_v<T>) {
      if (source) return FullClassName(platform::Demangle(typeid(*source).name()));
    }
    return FullClassName(platform::TypeName<T>());
  }
  static void Write(int level, const std::string& className, std::string_view message);
};

namespace LogSystem {
// The twin of the game's logger; kept with the same behaviour.
class LogManager {
 public:
  template <class T>
  static void Log(const T* source, std::string_view message) {
    ::LogManager::Log(source, message);
  }
  template <class T>
  static void LogWarning(const T* source, std::string_view message) {
    ::LogManager::LogWarning(source, message);
  }
  template <class T>
  static void LogError(const T* source, std::string_view message) {
    ::LogManager::LogError(source, message);
  }
};
}  // namespace LogSystem
