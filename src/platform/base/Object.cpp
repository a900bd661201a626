/*
 * Gives each object its own id and a liveness record, and aborts with a message when a checked
 * reference has no live object.
 */
#include "platform/base/Object.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/TypeName.h"

namespace platform {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), liveness_(std::make_shared<Liveness>(Liveness{this})) {}

// References share this record, so clearing one pointer empties them together.
Object::~Object() { liveness_->object = nullptr; }

namespace detail {

void DeadObjectRefDereferenced(const std::type_info& type, bool wasSet) {
  const std::string name = Demangle(type.name());
  std::fprintf(stderr, "ObjectRef<%s> dereferenced %s\n", name.c_str(),
               wasSet ? "after its object was destroyed" : "while empty");
  std::fflush(stderr);
  std::abort();
}

}  // namespace detail

}  // namespace platform
