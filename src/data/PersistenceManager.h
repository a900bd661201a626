#pragma once
// Turns the saved records into JSON text in the key-value store and back; the key follows from the
// record's type. A stored value that cannot be read as it is is never dropped: it is copied exactly
// (its kind and bytes) under "<key>_unreadable" before anything can overwrite it, and one line says so.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "frame/LogManager.h"
#include "platform/base/TypeName.h"
#include "platform/json/JsonFwd.h"
#include "platform/storage/Store.h"

// How a stored record came back from Load.
enum class StoredRecord {
  Absent,      // nothing stored under the key (or the type has no key)
  Read,        // read as it was stored
  Repaired,    // read, with some values replaced; the stored text was kept aside first
  Unreadable,  // nothing could be read; the stored value was kept aside
};

// A record may bring values that no play can produce into range after it is read: it names one
// method that fixes them and returns a description of each ("money (was -5, now 0)").
template <class T>
concept RepairsStoredValues = requires(T& record) {
  { record.RepairStoredValues() } -> std::same_as<std::vector<std::string>>;
};

class PersistenceManager {
 public:
  // Erasing the store is a development tool; the build says whether it is one.
  PersistenceManager();
  explicit PersistenceManager(bool developmentBuild);

  // Writes the record's text under its type's key, in the store's memory; it reaches the disk at the
  // end of the frame (SaveToDisk forces it now).
  template <class T>
  void Save(const T& record);
  // The record read from its key: nullptr when the type has no key, nothing is stored, or the value
  // cannot be read at all (not text, not JSON, nesting too deep, not an object). A record some of
  // whose values were of the wrong type is returned with those values at their defaults, and one
  // whose values were out of range with them brought into range; in both cases and when nothing
  // could be read, the stored value is first copied exactly as it is under "<key>_unreadable" and one
  // line says what was done. `state` (when given) tells which case it was.
  template <class T>
  std::unique_ptr<T> Load(StoredRecord* state = nullptr);

  // Forces everything written so far to disk.
  void SaveToDisk();
  // Development builds only: erases every key of the store.
  void DeleteAll();

  // The key of a record type, or nullopt with one error line.
  template <class T>
  std::optional<std::string> KeyFor() const {
    return KeyFor(typeid(T), LogManager::FullClassName(platform::TypeName<T>()));
  }

  // Where the unreadable value of `key` is kept: "<key>_unreadable", or, when an earlier copy of
  // another value is there already, the first numbered variant ("<key>_unreadable_2", ...) that is
  // free or holds the same value.
  static std::string UnreadableCopyKey(std::string_view key);
  // Copies the stored value of `key` exactly as it is to its unreadable copy, and says in one line
  // what is wrong with it (`what`) and where it is kept.
  void KeepStoredValue(const std::string& key, const std::string& what, bool error);

 private:
  std::optional<std::string> KeyFor(std::type_index type, const std::string& typeName) const;
  // Reads the text under `key` into `record`; false when nothing could be read (and then reported).
  bool ReadStored(const std::string& key, const std::function<platform::json::ReadReport(std::string_view)>& read,
                  std::vector<std::string>& wrongKeys);
  // Copies the stored value of `key` aside and writes the one line about it.
  // Reports a record that was read with some of its values replaced; Repaired, or Read when none were.
  StoredRecord ReportReplacedValues(const std::string& key, const std::vector<std::string>& wrongKeys,
                                    const std::vector<std::string>& repaired);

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
std::unique_ptr<T> PersistenceManager::Load(StoredRecord* state) {
  StoredRecord ignored;
  StoredRecord& outcome = state ? *state : ignored;
  outcome = StoredRecord::Absent;
  auto key = KeyFor<T>();
  if (!key || !platform::Store().HasKey(*key)) return nullptr;
  // Made in place: records that carry events cannot be moved around with their subscribers.
  std::unique_ptr<T> record(new T(platform::json::Access::Make<T>()));
  std::vector<std::string> wrongKeys;
  if (!ReadStored(*key, [&](std::string_view text) { return platform::json::FromText(text, *record); }, wrongKeys)) {
    outcome = StoredRecord::Unreadable;
    return nullptr;
  }
  std::vector<std::string> repaired;
  if constexpr (RepairsStoredValues<T>) repaired = record->RepairStoredValues();
  outcome = ReportReplacedValues(*key, wrongKeys, repaired);
  return record;
}
