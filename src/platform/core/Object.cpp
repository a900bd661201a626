/*
 * Gives each object a fresh id and a shared liveness record, which the destructor clears.
 */
#include "platform/core/Object.h"

namespace platform {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), liveness_(std::make_shared<Liveness>(Liveness{this})) {}

Object::~Object() { liveness_->object = nullptr; }

}  // namespace platform
