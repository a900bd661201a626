#include "platform/core/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"

namespace platform {
namespace {
Tweens* currentTweens = nullptr;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

float WrapAngle(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees - 180.0f;
}
}  // namespace

struct Tweens::Entry {
  float position = 0;
  std::uint32_t child = kNone;
  std::function<void()> callback;
  float lastTime = -1;
  bool completeFired = false;
};

struct Tweens::Data {
  std::uint32_t generation = 1;
  bool alive = false;
  bool sequence = false;
  bool playing = true;
  bool inSequence = false;
  bool startCaptured = false;
  bool unscaled = false;
  bool wrapAngles = false;
  float duration = 0;
  float delay = 0;
  float delayElapsed = 0;
  float elapsed = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  int lastLoop = 0;
  Ease ease = Ease::Unset;
  std::unique_ptr<AnimationCurve> curve;
  int dims = 1;
  Vec4 start, end, change;
  std::function<Vec4()> getter;
  std::function<void(Vec4)> setter;
  std::shared_ptr<Liveness> target;
  std::function<void()> onUpdate, onComplete, onStepComplete, onKill;
  std::vector<Entry> entries;
  float lastAppendPosition = 0;
  float prevLocal = -1;

  float TotalDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return delay + duration * static_cast<float>(loops);
  }
  float OneLoopTotal() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

// --- Tween handle -------------------------------------------------------------------------------

bool Tween::IsActive() const { return currentTweens && currentTweens->Get(*this) != nullptr; }

bool Tween::IsPlaying() const {
  auto* d = currentTweens ? currentTweens->Get(*this) : nullptr;
  return d && d->playing;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* d = Tweens::Current().Get(*this)) {
    d->ease = ease;
    d->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  if (auto* d = Tweens::Current().Get(*this)) d->curve = std::make_unique<AnimationCurve>(std::move(curve));
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* d = Tweens::Current().Get(*this)) {
    d->loops = loops == 0 ? 1 : loops;
    d->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* d = Tweens::Current().Get(*this)) d->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (auto* d = Tweens::Current().Get(*this)) d->target = target ? target->liveness() : nullptr;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* d = Tweens::Current().Get(*this)) d->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* d = Tweens::Current().Get(*this)) d->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* d = Tweens::Current().Get(*this)) d->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto* d = Tweens::Current().Get(*this)) d->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* d = Tweens::Current().Get(*this)) d->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!currentTweens) return;
  auto* d = currentTweens->Get(*this);
  if (!d || d->inSequence) return;
  currentTweens->Finish(index_, complete, false);
}

void Tween::Pause() {
  if (auto* d = Tweens::Current().Get(*this)) d->playing = false;
}

void Tween::Play() {
  if (auto* d = Tweens::Current().Get(*this)) d->playing = true;
}

float Tween::Duration(bool includeLoops) const {
  auto* d = Tweens::Current().Get(*this);
  if (!d) return 0;
  return includeLoops ? d->TotalDuration() : d->duration;
}

float Tween::Elapsed() const {
  auto* d = Tweens::Current().Get(*this);
  return d ? d->elapsed : 0;
}

Tween& Tween::Append(Tween tween) {
  auto& e = Tweens::Current();
  if (auto* d = e.Get(*this)) {
    float pos = d->duration;
    d->lastAppendPosition = pos;
    e.AddChild(*this, pos, tween);
  }
  return *this;
}

Tween& Tween::Join(Tween tween) {
  auto& e = Tweens::Current();
  if (auto* d = e.Get(*this)) e.AddChild(*this, d->lastAppendPosition, tween);
  return *this;
}

Tween& Tween::Insert(float atPosition, Tween tween) {
  Tweens::Current().AddChild(*this, std::max(0.0f, atPosition), tween);
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  auto* d = Tweens::Current().Get(*this);
  if (d && d->sequence) d->entries.push_back({d->duration, kNone, std::move(callback)});
  return *this;
}

Tween& Tween::InsertCallback(float atPosition, std::function<void()> callback) {
  auto* d = Tweens::Current().Get(*this);
  if (d && d->sequence) {
    atPosition = std::max(0.0f, atPosition);
    d->entries.push_back({atPosition, kNone, std::move(callback)});
    d->duration = std::max(d->duration, atPosition);
  }
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  auto* d = Tweens::Current().Get(*this);
  if (d && d->sequence) d->duration += std::max(0.0f, seconds);
  return *this;
}

// --- Tweens ---------------------------------------------------------------------------------------

Tweens::Tweens() {
  assert(!currentTweens);
  currentTweens = this;
}

Tweens::~Tweens() {
  if (currentTweens == this) currentTweens = nullptr;
}

Tweens& Tweens::Current() {
  assert(currentTweens && "no tween engine: create an App first");
  return *currentTweens;
}

Tweens::Data* Tweens::Get(const Tween& t) {
  if (t.index_ >= slots_.size()) return nullptr;
  Data* d = slots_[t.index_].get();
  return (d->alive && d->generation == t.generation_) ? d : nullptr;
}

const Tweens::Data* Tweens::Get(const Tween& t) const { return const_cast<Tweens*>(this)->Get(t); }

Tween Tweens::Create(bool sequence) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<Data>());
  }
  Data& d = *slots_[index];
  std::uint32_t generation = d.generation;
  d.alive = true;
  d.sequence = sequence;
  active_.push_back(index);
  return Tween(index, generation);
}

Tween Tweens::MakeValueTween(int dims, std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 end,
                             float duration) {
  auto& e = Current();
  Tween t = e.Create(false);
  Data& d = *e.slots_[t.index_];
  d.dims = dims;
  d.getter = std::move(getter);
  d.setter = std::move(setter);
  d.end = end;
  d.duration = std::max(0.0f, duration);
  return t;
}

Tween Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

Tween Tweens::To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                 float duration) {
  return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

Tween Tweens::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
  return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

Tween Tweens::Sequence(Object* target) { return Sequence().SetTarget(target); }

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return MakeValueTween(
      1, [g = std::move(getter)] { return Vec4{{g(), 0, 0, 0}}; },
      [s = std::move(setter)](Vec4 v) { s(v.v[0]); }, Vec4{{end, 0, 0, 0}}, duration);
}

Tween Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
  return MakeValueTween(
      3,
      [g = std::move(getter)] {
        Vec3 v = g();
        return Vec4{{v.x, v.y, v.z, 0}};
      },
      [s = std::move(setter)](Vec4 v) { s({v.v[0], v.v[1], v.v[2]}); }, Vec4{{end.x, end.y, end.z, 0}}, duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return MakeValueTween(
      4,
      [g = std::move(getter)] {
        Color c = g();
        return Vec4{{c.r, c.g, c.b, c.a}};
      },
      [s = std::move(setter)](Vec4 v) { s({v.v[0], v.v[1], v.v[2], v.v[3]}); }, Vec4{{end.r, end.g, end.b, end.a}},
      duration);
}

Tween Tweens::Sequence() { return Current().Create(true); }

Tween Tweens::Scale(Transform* t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }

Tween Tweens::Scale(Transform* t, Vec3 end, float duration) {
  return To([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end, duration).SetTarget(t);
}

Tween Tweens::Move(Transform* t, Vec3 end, float duration) {
  return To([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, duration).SetTarget(t);
}

Tween Tweens::MoveX(Transform* t, float end, float duration) {
  return To([t] { return t->position().x; },
            [t](float x) {
              Vec3 p = t->position();
              p.x = x;
              t->SetPosition(p);
            },
            end, duration)
      .SetTarget(t);
}

Tween Tweens::MoveY(Transform* t, float end, float duration) {
  return To([t] { return t->position().y; },
            [t](float y) {
              Vec3 p = t->position();
              p.y = y;
              t->SetPosition(p);
            },
            end, duration)
      .SetTarget(t);
}

Tween Tweens::LocalMove(Transform* t, Vec3 end, float duration) {
  return To([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end, duration)
      .SetTarget(t);
}

Tween Tweens::LocalMoveX(Transform* t, float end, float duration) {
  return To([t] { return t->localPosition().x; },
            [t](float x) {
              Vec3 p = t->localPosition();
              p.x = x;
              t->SetLocalPosition(p);
            },
            end, duration)
      .SetTarget(t);
}

Tween Tweens::LocalMoveY(Transform* t, float end, float duration) {
  return To([t] { return t->localPosition().y; },
            [t](float y) {
              Vec3 p = t->localPosition();
              p.y = y;
              t->SetLocalPosition(p);
            },
            end, duration)
      .SetTarget(t);
}

Tween Tweens::Rotate(Transform* t, Vec3 endEuler, float duration) {
  Tween tw = To([t] { return t->eulerAngles(); }, [t](Vec3 v) { t->SetEulerAngles(v); }, endEuler, duration);
  Current().slots_[tw.index_]->wrapAngles = true;
  return tw.SetTarget(t);
}

Tween Tweens::LocalRotate(Transform* t, Vec3 endEuler, float duration) {
  Tween tw = To([t] { return t->localEulerAngles(); }, [t](Vec3 v) { t->SetLocalEulerAngles(v); }, endEuler,
                duration);
  Current().slots_[tw.index_]->wrapAngles = true;
  return tw.SetTarget(t);
}

int Tweens::KillTarget(Object* target, bool complete) {
  if (!target || !currentTweens) return 0;
  auto& e = *currentTweens;
  int killed = 0;
  const size_t count = e.active_.size();
  for (size_t i = 0; i < count && i < e.active_.size(); ++i) {
    std::uint32_t index = e.active_[i];
    Data& d = *e.slots_[index];
    if (d.alive && !d.inSequence && d.target && d.target->object == target) {
      e.Finish(index, complete, false);
      ++killed;
    }
  }
  return killed;
}

bool Tweens::TargetAlive(const Data& d) const { return !d.target || d.target->object != nullptr; }

void Tweens::AddChild(Tween& sequence, float position, Tween child) {
  Data* s = Get(sequence);
  Data* c = Get(child);
  if (!s || !s->sequence || !c || c->inSequence || c == s) return;
  c->inSequence = true;
  if (!updating_) std::erase(active_, child.index_);
  s->entries.push_back({position, child.index_, nullptr});
  s->duration = std::max(s->duration, position + c->OneLoopTotal());
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
  updating_ = true;
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    std::uint32_t index = active_[i];
    Data& d = *slots_[index];
    if (!d.alive || d.inSequence) continue;
    Advance(index, d.unscaled ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  std::erase_if(active_, [this](std::uint32_t index) {
    Data& d = *slots_[index];
    if (!d.alive && !d.inSequence) {
      Release(index);
      return true;
    }
    return d.inSequence;
  });
}

void Tweens::Advance(std::uint32_t index, float dt) {
  Data& d = *slots_[index];
  if (!d.playing) return;
  if (!TargetAlive(d)) {
    Finish(index, false, true);
    return;
  }
  if (d.delayElapsed < d.delay) {
    d.delayElapsed += dt;
    if (d.delayElapsed < d.delay) return;
    dt = d.delayElapsed - d.delay;
  }
  d.elapsed += dt;
  float total = d.loops < 0 ? std::numeric_limits<float>::infinity() : d.duration * static_cast<float>(d.loops);
  bool done = d.elapsed >= total;
  if (done) d.elapsed = total;
  ApplyAt(index, d.elapsed);
  if (!d.alive) return;
  if (d.onUpdate) d.onUpdate();
  if (done && d.alive) Finish(index, true, false);
}

void Tweens::ApplyAt(std::uint32_t index, float time) {
  Data& d = *slots_[index];
  if (!TargetAlive(d)) return;
  if (d.sequence)
    ApplySequence(d, time);
  else
    ApplyValue(d, time);
}

namespace {
struct LoopPosition {
  int loop;
  float fraction;  // 0..1 within the loop, before yoyo mirroring
};

LoopPosition Locate(float time, float duration, int loops) {
  if (duration <= 0) return {loops < 0 ? 0 : loops - 1, 1.0f};
  int loop = static_cast<int>(std::floor(time / duration));
  float local = time - static_cast<float>(loop) * duration;
  if (loops >= 0 && loop >= loops) {
    loop = loops - 1;
    local = duration;
  } else if (loop > 0 && local <= 0) {
    // Exactly on a loop's end: show that loop finished rather than the next one unstarted.
    --loop;
    local = duration;
  }
  return {loop, Clamp01(local / duration)};
}
}  // namespace

void Tweens::ApplyValue(Data& d, float time) {
  if (!d.startCaptured) {
    d.start = d.getter();
    for (int i = 0; i < 4; ++i) {
      float delta = d.end.v[i] - d.start.v[i];
      d.change.v[i] = d.wrapAngles ? WrapAngle(delta) : delta;
    }
    d.startCaptured = true;
  }
  LoopPosition at = Locate(time, d.duration, d.loops);
  while (d.lastLoop < at.loop) {
    ++d.lastLoop;
    if (d.onStepComplete) d.onStepComplete();
  }
  float frac = at.fraction;
  if (d.loopType == LoopType::Yoyo && (at.loop % 2) == 1) frac = 1 - frac;
  float eased = d.curve ? d.curve->Evaluate(frac) : EaseValue(d.ease, frac);
  if (d.loopType == LoopType::Incremental) eased += static_cast<float>(at.loop);
  Vec4 value;
  for (int i = 0; i < d.dims; ++i) value.v[i] = d.start.v[i] + d.change.v[i] * eased;
  d.setter(value);
}

void Tweens::ApplySequence(Data& d, float time) {
  LoopPosition at = Locate(time, d.duration, d.loops);
  if (at.loop != d.lastLoop) {
    while (d.lastLoop < at.loop) {
      ++d.lastLoop;
      if (d.onStepComplete) d.onStepComplete();
    }
    d.prevLocal = -1;
    for (auto& e : d.entries) e.completeFired = false;
  }
  float frac = at.fraction;
  if (d.loopType == LoopType::Yoyo && (at.loop % 2) == 1) frac = 1 - frac;
  float local = frac * d.duration;
  // Entries may be appended by callbacks; walk by index.
  for (size_t i = 0; i < d.entries.size(); ++i) {
    Entry& e = d.entries[i];
    if (e.child == kNone) {
      if (d.prevLocal < e.position && e.position <= local && e.callback) {
        auto callback = e.callback;
        callback();
        if (!d.alive) return;
      }
      continue;
    }
    if (local < e.position && e.lastTime < 0) continue;
    Data& c = *slots_[e.child];
    // A member whose target has gone ends quietly inside the sequence too: no update, no completion.
    if (!TargetAlive(c)) continue;
    float childTotal = c.OneLoopTotal();
    float childTime = Clamp(local - e.position, 0, childTotal);
    if (childTime == e.lastTime) continue;
    e.lastTime = childTime;
    float effective = std::max(0.0f, childTime - c.delay);
    if (childTime > c.delay || childTime >= childTotal) {
      ApplyAt(e.child, effective);
      if (c.onUpdate) c.onUpdate();
    }
    if (childTime >= childTotal && !e.completeFired) {
      e.completeFired = true;
      if (c.onComplete) {
        auto callback = c.onComplete;
        callback();
        if (!d.alive) return;
      }
    }
  }
  d.prevLocal = local;
}

void Tweens::Finish(std::uint32_t index, bool complete, bool quiet) {
  Data& d = *slots_[index];
  if (!d.alive) return;
  if (complete && !quiet && d.loops >= 0 && d.elapsed < d.duration * static_cast<float>(d.loops)) {
    d.elapsed = d.duration * static_cast<float>(d.loops);
    ApplyAt(index, d.elapsed);
  }
  d.alive = false;
  ++d.generation;
  if (!quiet) {
    if (complete && d.onComplete) d.onComplete();
    if (d.onKill) d.onKill();
  }
  if (!updating_) {
    std::erase(active_, index);
    Release(index);
  }
}

void Tweens::Release(std::uint32_t index) {
  Data& d = *slots_[index];
  for (auto& e : d.entries)
    if (e.child != kNone) {
      Data& c = *slots_[e.child];
      if (c.alive) {
        c.alive = false;
        ++c.generation;
      }
      Release(e.child);
    }
  std::uint32_t generation = d.generation;
  if (d.alive) ++generation;
  d = Data{};
  d.generation = generation;
  free_.push_back(index);
}

void Tweens::KillAll() {
  for (std::uint32_t index : active_) {
    Data& d = *slots_[index];
    if (d.alive) {
      d.alive = false;
      ++d.generation;
    }
    Release(index);
  }
  active_.clear();
}

}  // namespace platform
