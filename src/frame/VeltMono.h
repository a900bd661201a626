#pragma once
// A stateless routine host that lives for the whole run, for services that are not components.
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class VeltMono : public platform::Component {
 public:
  platform::RoutineHandle StartRoutine(platform::Routine routine) {
    return platform::Component::StartRoutine(std::move(routine));
  }
};
