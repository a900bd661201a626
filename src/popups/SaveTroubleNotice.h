#pragma once
// Tells the player, once for each stretch of it, that their progress cannot be saved (the disk is
// full): one toast, while the store keeps the changes in memory and tries again. Run-wide, beside
// the toast it shows.
#include "platform/core/Engine.h"

class SaveTroubleNotice : public platform::Component {
 public:
  static constexpr float kCheckInterval = 1.0f;

  void Awake() override;
  void Update() override;

 private:
  float _sinceCheck = kCheckInterval;
  bool _told = false;
};
