#pragma once
// The user's four switches, all on for a new player.
#include "platform/json/JsonFwd.h"

class Settings {
 public:
  bool music = true;
  bool effects = true;
  bool vibration = true;
  bool notification = true;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("music", music);
    field("effects", effects);
    field("vibration", vibration);
    field("notification", notification);
  }

  bool operator==(const Settings&) const = default;
};

PLATFORM_JSON_RECORD_DECLARE(Settings);
