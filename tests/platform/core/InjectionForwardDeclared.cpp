// A file that only declares the service it resolves, as a scene's OnInject often does: its type_info
// for the pointer is its own copy, and the binding made where the class is complete must still match.
#include "platform/di/Container.h"

struct ForwardDeclaredService;

ForwardDeclaredService* ResolveForwardDeclared(platform::di::Container& c) {
  return c.Resolve<ForwardDeclaredService>();
}
bool HasForwardDeclared(const platform::di::Container& c) {
  return c.HasBinding(platform::di::KeyOf<ForwardDeclaredService>());
}
