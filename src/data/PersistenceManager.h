#pragma once
// Turns the saved records into JSON text in the key-value store and back; the key follows from the
// record's type. Text that cannot be read is never dropped: it is copied under "<key>_unreadable"
// before anything can overwrite it, and one error line says so.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "frame/LogManager.h"
#include "platform/core/TypeName.h"
#include "platform/json/Json.h"
#include "platform/storage/Store.h"

class PersistenceManager {
 public:
  // Erasing the store is a development tool; the build says whether it is one.
  PersistenceManager();
  explicit PersistenceManager(bool developmentBuild);

  // Writes the record's text under its type's key, in the store's memory; it reaches the disk at the
  // end of the frame (SaveToDisk forces it now).
  template <class T>
  void Save(const T& record);
  // The record read from its key: nullptr when the type has no key, nothing is stored, or the text
  // cannot be read at all. A record some of whose values were of the wrong type is returned with
  // those values at their defaults, after the text has been kept aside.
  template <class T>
  std::unique_ptr<T> Load();

  // Forces everything written so far to disk.
  void SaveToDisk();
  // Development builds only: erases every key of the store.
  void DeleteAll();

  // The key of a record type, or nullopt with one error line.
  template <class T>
  std::optional<std::string> KeyFor() const {
    return KeyFor(typeid(T), LogManager::FullClassName(platform::TypeName<T>()));
  }

  // Where unreadable text of `key` is kept: "<key>_unreadable", or, when an earlier copy of other
  // text is there already, the first numbered variant ("<key>_unreadable_2", ...) that is free or
  // holds the same text.
  static std::string UnreadableCopyKey(std::string_view key, std::string_view text);

 private:
  std::optional<std::string> KeyFor(std::type_index type, const std::string& typeName) const;
  void KeepUnreadable(const std::string& key, const std::string& text, const std::string& reason);

  std::unordered_map<std::type_index, std::string> _keysDict;
  bool _developmentBuild;
};

template <class T>
void PersistenceManager::Save(const T& record) {
  auto key = KeyFor<T>();
  if (!key) return;
  platform::Store().SetString(*key, platform::json::ToText(record));
}

template <class T>
std::unique_ptr<T> PersistenceManager::Load() {
  auto key = KeyFor<T>();
  if (!key || !platform::Store().HasKey(*key)) return nullptr;
  const std::string text = platform::Store().GetString(*key);
  // Made in place: records that carry events cannot be moved around with their subscribers.
  std::unique_ptr<T> record(new T(platform::json::Access::Make<T>()));
  platform::json::ReadReport report = platform::json::FromText(text, *record);
  if (report.Failed()) {
    KeepUnreadable(*key, text, report.error + "; starting from the defaults");
    return nullptr;
  }
  if (!report.wrongKeys.empty()) KeepUnreadable(*key, text, report.Describe());
  return record;
}
