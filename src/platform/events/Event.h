#pragma once
// Multicast events. Raising with no subscriber is never an error. A raise calls the handlers that were
// registered when it began; a handler may remove itself or another during the raise: the removed one
// is not called any more, and no other handler is skipped.
//
// A handler belongs to its owner. Use one of the two safe forms:
// - an owner object: once the owner is destroyed the handler is dropped and never called, so a
//   component needs no bookkeeping to leave an event it listens to;
//     _orderManager->OnOrderEnded.Add(this, [this](Order& o) { _orderManager_OnOrderEnded(o); });
// - a Subscription (or Subscriptions) member, for owners that are not objects (services) or that
//   leave earlier than their end: the handler goes when the member is reset or destroyed, and the
//   member may outlive the event.
//     _settingsSubscription = settings->OnSettingsChanged.Subscribe([this](const Settings& s) { ... });
// Add(handler) alone, with a Token to Remove, is for handlers that belong to no one.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace platform {

class Subscription;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  struct Token {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
  };

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Token Add(Handler handler) {
    if (!handler) return {};
    auto& s = State();
    Token token{s.nextId++};
    s.entries.push_back({token.id, std::move(handler), nullptr});
    return token;
  }

  // Bound to owner: dropped once the owner object is destroyed.
  Token Add(const Object* owner, Handler handler) {
    Token token = Add(std::move(handler));
    if (token && owner) State().entries.back().owner = owner->liveness();
    return token;
  }

  // Bound to owner and called at most once: it is removed as its first call begins, so a subscriber
  // that wants one notification needs no token of its own.
  Token AddOnce(const Object* owner, Handler handler) {
    if (!handler) return {};
    auto token = std::make_shared<Token>();
    *token = Add(owner, [this, token, handler = std::move(handler)](Args... args) {
      Remove(*token);
      handler(args...);
    });
    return *token;
  }

  void Remove(Token token) {
    if (!state_ || !token) return;
    for (auto& e : state_->entries)
      if (e.id == token.id) {
        e.id = 0;  // the handler itself goes at compaction: it may be running now
        state_->dirty = true;
        break;
      }
    Compact(*state_);
  }

  // Removes the subscription when it goes out of scope.
  [[nodiscard]] Subscription Subscribe(Handler handler);

  template <class... A>
  void Invoke(A&&... args) {
    if (!state_ || state_->entries.empty()) return;
    auto keep = state_;  // a handler may destroy the event's owner
    auto& s = *keep;
    const size_t count = s.entries.size();
    ++s.raising;
    for (size_t i = 0; i < count; ++i) {
      auto& entry = s.entries[i];
      if (entry.id == 0) continue;
      if (entry.owner && !entry.owner->object) {
        entry.id = 0;
        s.dirty = true;
        continue;
      }
      entry.handler(args...);
    }
    --s.raising;
    Compact(s);
  }

  bool HasSubscribers() const {
    if (!state_) return false;
    for (auto& e : state_->entries)
      if (Live(e)) return true;
    return false;
  }
  size_t subscriberCount() const {
    size_t n = 0;
    if (state_)
      for (auto& e : state_->entries) n += Live(e);
    return n;
  }

  void Clear() {
    if (!state_) return;
    for (auto& e : state_->entries) {
      e.id = 0;
    }
    state_->dirty = true;
    Compact(*state_);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
    std::shared_ptr<Liveness> owner;  // empty: owned by no object
  };
  static bool Live(const Entry& e) { return e.id != 0 && (!e.owner || e.owner->object); }
  struct Shared {
    // A deque keeps handlers in place while new ones are appended during a raise.
    std::deque<Entry> entries;
    std::uint64_t nextId = 1;
    int raising = 0;
    bool dirty = false;
  };

  Shared& State() {
    if (!state_) state_ = std::make_shared<Shared>();
    return *state_;
  }
  static void Compact(Shared& s) {
    if (s.raising > 0 || !s.dirty) return;
    std::erase_if(s.entries, [](const Entry& e) { return e.id == 0; });
    s.dirty = false;
  }

  friend class Subscription;
  std::shared_ptr<Shared> state_;
};

// Owns one handler's registration; safe to outlive the event.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& o) noexcept : remove_(std::move(o.remove_)) { o.remove_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      remove_ = std::move(o.remove_);
      o.remove_ = nullptr;
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (remove_) remove_();
    remove_ = nullptr;
  }
  explicit operator bool() const { return static_cast<bool>(remove_); }

 private:
  template <class... Args>
  friend class Event;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  std::function<void()> remove_;
};

template <class... Args>
Subscription Event<Args...>::Subscribe(Handler handler) {
  Token token = Add(std::move(handler));
  std::weak_ptr<Shared> weak = state_;
  return Subscription([weak, token] {
    auto s = weak.lock();
    if (!s) return;
    for (auto& e : s->entries)
      if (e.id == token.id) {
        e.id = 0;
        s->dirty = true;
        break;
      }
    Compact(*s);
  });
}

// Collects subscriptions so a component can drop all of them at once.
class Subscriptions {
 public:
  void Add(Subscription s) { list_.push_back(std::move(s)); }
  Subscriptions& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }
  void Clear() { list_.clear(); }

 private:
  std::deque<Subscription> list_;
};

}  // namespace platform
