/*
 * Stores bindings by type, creates their objects on demand or in FinishInstall, and destroys the
 * owned ones newest first. Resolving walks from a container up its parents; Create then runs the
 * factory, which may resolve further types before its own object is recorded.
 */
#include "platform/di/Container.h"

namespace platform::di {

Container::Container(Container* parent) : parent_(parent) {}

Container::~Container() {
  // Newest first, so a service outlives those built on it. The bindings hold no second reference:
  // each pop really destroys its object, while the bindings it may still resolve through exist.
  while (!creationOrder_.empty()) creationOrder_.pop_back();
  bindings_.clear();
}

void Container::Add(Binding binding) {
  auto owned = std::make_unique<Binding>(std::move(binding));
  // Binding a type again redirects lookups to the newer binding. Each Binding has its own
  // allocation, so this pointer survives growth of bindings_.
  byType_[owned->type] = owned.get();
  bindings_.push_back(std::move(owned));
}

Container::Binding* Container::FindLocal(const TypeKey& type) {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

bool Container::HasBinding(const TypeKey& type) const {
  for (const Container* c = this; c; c = c->parent_)
    if (c->byType_.count(type)) return true;
  return false;
}

void Container::Create(Binding& b) {
  if (b.instance || !b.factory) return;
  if (b.creating) throw ResolveError("circular dependency while creating " + b.typeName);
  b.creating = true;
  std::shared_ptr<void> made;
  try {
    made = b.factory(*this);
  } catch (...) {
    b.creating = false;
    throw;
  }
  b.creating = false;
  b.instance = made.get();
  // Recorded only after the factory returns, so dependencies it created stand earlier and are
  // destroyed later.
  creationOrder_.push_back(std::move(made));
}

void* Container::ResolveRaw(const TypeKey& type, const std::string& typeName, bool required) {
  for (Container* c = this; c; c = c->parent_) {
    if (Binding* b = c->FindLocal(type)) {
      // Runs on the container that holds the binding, so a parent's service never receives a
      // child's objects.
      c->Create(*b);
      return b->instance;
    }
  }
  if (required) throw ResolveError("no binding for " + typeName);
  return nullptr;
}

void Container::FinishInstall() {
  for (size_t i = 0; i < bindings_.size(); ++i) Create(*bindings_[i]);
}

namespace {
std::unique_ptr<Container> project;
}

Container& ProjectContainer() {
  if (!project) project = std::make_unique<Container>();
  return *project;
}

void ResetProjectContainer() { project.reset(); }

}  // namespace platform::di
