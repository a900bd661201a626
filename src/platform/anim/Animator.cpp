/*
 * Plays a controller's state machine. In each animation phase the system steps the enabled
 * animators; a step picks a transition, advances the clip times, writes the sampled tracks into
 * component properties, fires clip events and then calls the state behaviours. At most two states
 * play at once: current_ and, during a fade, next_. State changes queue enter and exit calls,
 * which are delivered at the end of a step. Events and behaviours may change the same animator, so
 * two generation counters tell a running step that its controller or state was replaced.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace platform::anim {

// The animators that are enabled on active objects, stepped in the animation phase.
struct AnimatorSystem {
  std::vector<Animator*> active;
  // A member rather than a local, so its storage is reused from frame to frame.
  std::vector<Animator*> snapshot;
  // The phase handler's token; 0 means that no handler is installed.
  int token = 0;

  static AnimatorSystem& Get() {
    static AnimatorSystem system;
    return system;
  }

  // The registered_ flag makes a second call harmless and spares a search of the list. The first
  // animator to arrive installs the phase handler.
  void Add(Animator* a) {
    if (a->registered_) return;
    a->registered_ = true;
    active.push_back(a);
    if (token == 0) token = App::Current().AddPhaseHandler(FramePhase::Animation, [] { Get().Tick(); });
  }

  void Remove(Animator* a) {
    if (!a->registered_) return;
    a->registered_ = false;
    std::erase(active, a);
    // The last animator to leave removes the handler. During shutdown the App may already be gone,
    // and then just the token is cleared.
    if (active.empty() && token != 0) {
      if (App::Exists()) App::Current().RemovePhaseHandler(token);
      token = 0;
    }
  }

  void Tick() {
    // Animators may be enabled or disabled by the events and behaviours they run.
    snapshot.assign(active.begin(), active.end());
    const float scaled = Time::deltaTime();
    // Unscaled time gets the frame limit applied here: with a maximum of 0.1, a stall of 3 seconds
    // advances the animator by 0.1.
    const float unscaled = std::min(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
    // An animator disabled earlier in this pass has lost registered_ and is skipped. One enabled
    // during the pass is not in the snapshot and starts with the next tick.
    for (Animator* a : snapshot)
      if (a->registered_ && !a->IsDestroyPending()) a->Step(a->unscaledTime_ ? unscaled : scaled);
  }
};

namespace {

constexpr int kMaxLoopsPerStep = 64;

// The part above the whole number: 2.25 gives 0.25, the position within the current loop.
double Frac(double v) { return v - std::floor(v); }

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Without this the system would keep a pointer to a destroyed animator.
Animator::~Animator() { AnimatorSystem::Get().Remove(this); }

// Raising the generation makes a step that is under way stop once the callback that swapped the
// controller returns. Behaviours are created per animator and per state, at the same index as the
// state, so they can hold data of their own.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ++controllerGeneration_;
  behaviours_.clear();
  if (controller_) {
    behaviours_.resize(controller_->states.size());
    for (size_t s = 0; s < controller_->states.size(); ++s)
      for (const std::string& name : controller_->states[s].behaviours) {
        if (auto b = StateMachineBehaviours::Create(name)) behaviours_[s].push_back(std::move(b));
        else log::Warning(fmt::format("Animator: state \"{}\" of \"{}\" names the unknown behaviour \"{}\"",
                                      controller_->states[s].name, controller_->name, name));
      }
  }
  Reset();
}

// Returns to the point before the first step. parameters_ is rebuilt in the controller's order,
// because parameter indexes are used on both lists. Calls still queued are dropped, so states that
// were playing get no exit call. Clearing bound_ makes the next step look up its targets again.
void Animator::Reset() {
  parameters_.clear();
  if (controller_) {
    for (const auto& p : controller_->parameters) parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  }
  current_ = {};
  next_ = {};
  inTransition_ = false;
  transitionElapsed_ = transitionDuration_ = 0;
  started_ = false;
  bound_ = false;
  restartPending_ = false;
  pending_.clear();
}

// An animator that was disabled starts over from its default state. Parameters set while it was
// disabled are lost with the reset, unless SetController has already done that reset in between.
void Animator::OnEnable() {
  if (restartPending_) Reset();
  AnimatorSystem::Get().Add(this);
}

void Animator::OnDisable() {
  AnimatorSystem::Get().Remove(this);
  // The reset waits for the next enable: this may run inside a clip's own property write.
  restartPending_ = true;
}

// --- parameters --------------------------------------------------------------------------------

void Animator::ReportOnce(std::string_view name, std::string_view problem) const {
  // The list holds names alone, so a name reported for one problem stays quiet for any other. This
  // keeps a mistake repeated every frame from filling the log.
  for (const auto& n : reportedNames_)
    if (n == name) return;
  reportedNames_.emplace_back(name);
  log::Warning(fmt::format("Animator: \"{}\" {} (controller \"{}\" on {})", name, problem,
                           controller_ ? controller_->name : std::string(),
                           gameObject() ? gameObject()->name() : std::string("?")));
}

// Returns -1 for a missing controller, an unknown name or a wrong type. The setters then do
// nothing and the getters return false or 0.
int Animator::ParameterIndex(std::string_view name, ParameterType type, bool forWrite) const {
  if (!controller_) return -1;
  int index = controller_->FindParameter(name);
  if (index < 0) {
    ReportOnce(name, "is not a parameter");
    return -1;
  }
  ParameterType actual = controller_->parameters[static_cast<size_t>(index)].type;
  // A trigger reads and resets like a bool.
  bool fits = actual == type || (!forWrite && type == ParameterType::Bool && actual == ParameterType::Trigger);
  if (!fits) {
    ReportOnce(name, "is a parameter of another type");
    return -1;
  }
  return index;
}

// The trigger stays set until a transition that tests it fires, ResetTrigger clears it or the
// animator resets. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, ParameterType::Trigger, true); i >= 0) parameters_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, ParameterType::Trigger, true); i >= 0) parameters_[static_cast<size_t>(i)].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParameterIndex(name, ParameterType::Bool, true); i >= 0) parameters_[static_cast<size_t>(i)].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParameterIndex(name, ParameterType::Int, true); i >= 0) parameters_[static_cast<size_t>(i)].i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParameterIndex(name, ParameterType::Float, true); i >= 0) parameters_[static_cast<size_t>(i)].f = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(name, ParameterType::Bool, false);
  return i >= 0 && parameters_[static_cast<size_t>(i)].b;
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParameterIndex(name, ParameterType::Int, false);
  return i >= 0 ? parameters_[static_cast<size_t>(i)].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParameterIndex(name, ParameterType::Float, false);
  return i >= 0 ? parameters_[static_cast<size_t>(i)].f : 0;
}
// Unlike the getters this logs nothing for an unknown name, and it does not look at the type.
bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

// --- states --------------------------------------------------------------------------------------

double Animator::StateLength(int state) const {
  const auto& clip = controller_->states[static_cast<size_t>(state)].clip;
  // A state without a clip (or with an empty one) counts one second per loop.
  return clip && clip->length > 0 ? static_cast<double>(clip->length) : 1.0;
}

// A speed parameter multiplies the state's own speed and counts as 0 when negative: speed 2 with
// parameter 1.5 gives 3, and with parameter -1 the state stands still.
float Animator::StateSpeed(int state) const {
  const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
  float speed = s.speed;
  if (s.speedParameter >= 0) speed *= std::max(0.0f, parameters_[static_cast<size_t>(s.speedParameter)].f);
  return speed;
}

// A slot's time is not wrapped at the clip's end, so it is mapped into the clip here. At time 4 in
// a clip of 1.5 seconds, a looping clip is read at 1 and one that plays once at 1.5, its last
// pose.
double Animator::ClipTime(const Playing& slot) const {
  const auto& clip = controller_->states[static_cast<size_t>(slot.state)].clip;
  if (!clip || clip->length <= 0) return 0;
  double length = clip->length;
  if (!clip->loop) return std::min(slot.time, length);
  return std::fmod(slot.time, length);
}

AnimatorStateInfo Animator::InfoOf(const Playing& slot) const {
  AnimatorStateInfo info;
  if (!controller_ || slot.state < 0) return info;
  const AnimatorState& s = controller_->states[static_cast<size_t>(slot.state)];
  info.name = s.name;
  info.stateIndex = slot.state;
  // Counts finished loops as well: time 3 in a looping clip of 2 seconds gives 1.5. A state
  // without a clip reports length 0 below but is still measured in seconds here.
  info.normalizedTime = static_cast<float>(slot.time / StateLength(slot.state));
  info.length = s.clip ? s.clip->length : 0;
  info.speed = StateSpeed(slot.state);
  info.loop = s.clip && s.clip->loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  if (!controller_ || controller_->states.empty()) return {};
  if (current_.state < 0) {
    // Not stepped yet: the default state at its start.
    Playing start = StartState(controller_->defaultState, 0);
    return InfoOf(start);
  }
  return InfoOf(current_);
}

AnimatorStateInfo Animator::GetNextStateInfo() const { return inTransition_ ? InfoOf(next_) : AnimatorStateInfo{}; }

// The start is given in lengths of the state, so 0.5 in a clip of 2 seconds begins at second 1; a
// negative start counts as 0. Equal time and prevTime mean that nothing has been passed yet, and
// fresh lets FireEvents include an event placed exactly at the start.
Animator::Playing Animator::StartState(int state, float normalizedTime) const {
  Playing slot;
  slot.state = state;
  slot.time = slot.prevTime = static_cast<double>(std::max(0.0f, normalizedTime)) * StateLength(state);
  slot.fresh = true;
  return slot;
}

// Step calls this only when nothing has started, so a Play made before the first step keeps its
// state.
void Animator::EnterDefaultState() {
  started_ = true;
  current_ = StartState(controller_->defaultState, 0);
  QueueEnter(current_);
}

// Switches at once and drops a running fade. An unknown state leaves everything as it was.
void Animator::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return;
  int index = controller_->FindState(state);
  if (index < 0) {
    log::Warning(fmt::format("Animator: Play(\"{}\"): no such state in \"{}\"", state, controller_->name));
    return;
  }
  // Before the first step no state has been entered, so there is none to leave. During a fade both
  // states were entered and both need their exit call.
  if (started_) {
    if (inTransition_) QueueExit(next_);
    QueueExit(current_);
  }
  started_ = true;
  inTransition_ = false;
  current_ = StartState(index, normalizedTime);
  QueueEnter(current_);
  // A step compares this counter with the copy it took, so a Play from a clip event ends the
  // remaining events of the old state.
  ++playGeneration_;
}

// --- binding -----------------------------------------------------------------------------------

Animator::BoundTrack Animator::BindTrack(const AnimationTrack& track) {
  BindingAddress address;
  auto fail = [&](const char* why) {
    log::Warning(fmt::format("Animator: \"{}\" on {}: {}; the track is ignored", track.binding, gameObject()->name(), why));
    return BoundTrack{};
  };
  if (!ParseBindingAddress(track.binding, address)) return fail("not a \"path:Type.property\" address");
  // An empty path means the animator's own object.
  Transform* where = address.path.empty() ? transform() : transform()->Find(address.path);
  if (!where) return track.optional ? BoundTrack{} : fail("no such child");
  ResolvedProperty resolved = PropertyBindings::Resolve(address.type, address.member);
  if (!resolved.property) return fail("no such animatable property");
  PropertyKind wanted = track.kind == TrackKind::Float  ? PropertyKind::Floats
                        : track.kind == TrackKind::Bool ? PropertyKind::Bool
                                                        : PropertyKind::String;
  if (resolved.property->kind != wanted) return fail("the keys do not fit the property's kind");
  Component* target = PropertyBindings::FindTarget(address.type, *where->gameObject());
  if (!target) return track.optional ? BoundTrack{} : fail("the object has no such component");
  // Tracks that move different channels of one property share a group, so x and y of a position
  // are collected first and written to the component in one call.
  for (size_t g = 0; g < groups_.size(); ++g)
    if (groups_[g].target.get() == target && groups_[g].property == resolved.property)
      return {static_cast<int>(g), resolved.channel};
  BoundGroup group;
  group.target.Reset(target);
  group.property = resolved.property;
  groups_.push_back(std::move(group));
  return {static_cast<int>(groups_.size() - 1), resolved.channel};
}

// Resolves the tracks of all states at once, on the first step after a reset. Children or
// components added later are not found until the next reset binds again.
void Animator::Bind() {
  bound_ = true;
  groups_.clear();
  stateTracks_.assign(controller_->states.size(), {});
  for (size_t s = 0; s < controller_->states.size(); ++s) {
    const auto& clip = controller_->states[s].clip;
    if (!clip) continue;
    auto& tracks = stateTracks_[s];
    // Tracks that could not be bound still take a place in the list, because SampleInto pairs each
    // binding with the clip track at the same index.
    for (const AnimationTrack& track : clip->tracks) tracks.push_back(BindTrack(track));
  }
  touched_.clear();
  // A sample adds each group at most once, so this capacity is enough and sampling does not
  // allocate for the list.
  touched_.reserve(groups_.size());
  pending_.reserve(8);
}

// --- the step ------------------------------------------------------------------------------------

bool Animator::StillRunning(std::uint64_t controllerGeneration, std::uint64_t playGeneration) const {
  // Compares with the counters the caller saved before running outside code. False means the
  // controller was replaced, another state was played, or the animator was disabled or is being
  // destroyed.
  return controllerGeneration == controllerGeneration_ && playGeneration == playGeneration_ && registered_ &&
         !IsDestroyPending();
}

void Animator::Step(float dt) {
  // A disabled animator, or one on an inactive object, does not run.
  if (!registered_ || !controller_ || controller_->states.empty()) return;
  if (!bound_) Bind();
  ++stepCount_;
  if (!started_) EnterDefaultState();
  // Saved before any event runs, so that a change made by a handler can be noticed afterwards.
  const std::uint64_t controllerGeneration = controllerGeneration_;
  const std::uint64_t playGeneration = playGeneration_;

  // Transitions are judged on the times the previous step left. A state entered here is advanced
  // and sampled in the same step, and its events run after the new pose has been written.
  EvaluateTransitions();
  Advance(dt);
  Sample();
  bool eventsRan = FireEvents(current_) && (!inTransition_ || FireEvents(next_));
  if (eventsRan && StillRunning(controllerGeneration, playGeneration) && inTransition_ &&
      transitionElapsed_ >= transitionDuration_) {
    // The fade is complete. The incoming state was queued for its enter call when the transition
    // fired, so only the outgoing one is announced here. This comes after sampling, so the last
    // sample of a fade still has both states and weight 1.
    QueueExit(current_);
    current_ = next_;
    inTransition_ = false;
  }
  // An event that disabled the animator or replaced its controller ended this run.
  if (controllerGeneration != controllerGeneration_ || !registered_ || IsDestroyPending()) return;
  RunBehaviours();
}

// Fires at most one transition per step, and the first in list order that holds wins. Transitions
// from any state are tried first and may interrupt a fade; those of the current state wait until
// the fade has ended.
void Animator::EvaluateTransitions() {
  const int heading = inTransition_ ? next_.state : current_.state;
  for (const StateTransition& t : controller_->anyStateTransitions) {
    // During a fade the comparison is with the state being faded in. Otherwise a condition that
    // stays true would restart the same fade in every step.
    if (!t.canTransitionToSelf && t.destination == heading) continue;
    // Exit times are measured on the outgoing state even while a fade runs.
    if (TransitionHolds(t, current_)) return Fire(t);
  }
  if (inTransition_) return;
  for (const StateTransition& t : controller_->states[static_cast<size_t>(current_.state)].transitions)
    if (TransitionHolds(t, current_)) return Fire(t);
}

// All conditions must hold together. A transition with neither an exit time nor conditions holds
// at once.
bool Animator::TransitionHolds(const StateTransition& t, const Playing& source) const {
  if (t.hasExitTime && !ExitTimeReached(t, source)) return false;
  for (const TransitionCondition& c : t.conditions)
    if (!ConditionHolds(c)) return false;
  return true;
}

// Works in lengths of the state. With exit time 0.75 and a step from 0.7 to 1.1, the position in
// the loop is 0.1 and too early, but floor(0.35) = 0 is greater than floor(-0.05) = -1, so the
// jump over 0.75 is noticed.
bool Animator::ExitTimeReached(const StateTransition& t, const Playing& source) const {
  const double length = StateLength(source.state);
  const double now = source.time / length;
  const double before = source.prevTime / length;
  const double exit = t.exitTime;
  const auto& clip = controller_->states[static_cast<size_t>(source.state)].clip;
  // A state without a clip counts as looping, once per second.
  const bool loops = !clip || clip->loop;
  // At or past 1, or in a clip that holds its last pose: once, from that point on.
  if (exit >= 1 || !loops) return now >= exit;
  // Below 1 in a looping state: in every loop from that point to the loop's end, and also when a
  // long frame jumped over it into the next loop.
  return Frac(now) >= exit || std::floor(now - exit) > std::floor(before - exit);
}

bool Animator::ConditionHolds(const TransitionCondition& c) const {
  const ParameterValue& v = parameters_[static_cast<size_t>(c.parameter)];
  const ParameterType type = controller_->parameters[static_cast<size_t>(c.parameter)].type;
  // Lets Greater and Less share one comparison for whole and fractional parameters. Both are
  // strict: a value equal to the threshold meets neither.
  const float value = type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case ConditionMode::If: return v.b;
    case ConditionMode::IfNot: return !v.b;
    case ConditionMode::Greater: return value > c.threshold;
    case ConditionMode::Less: return value < c.threshold;
    // Rounds because a plain cast would turn a threshold of 2.9999 into 2 instead of 3.
    case ConditionMode::Equals: return v.i == static_cast<int>(std::lround(c.threshold));
    case ConditionMode::NotEqual: return v.i != static_cast<int>(std::lround(c.threshold));
  }
  return false;
}

void Animator::Fire(const StateTransition& t) {
  // Uses up the triggers this transition tested, so one SetTrigger cannot fire it again in the
  // next step. Triggers named only by other transitions stay set.
  for (const TransitionCondition& c : t.conditions)
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
      parameters_[static_cast<size_t>(c.parameter)].b = false;
  Playing destination = StartState(t.destination, t.offset);
  if (t.duration > 0) {
    if (inTransition_) {
      // Interrupted: the state that was fading in becomes the one that fades out.
      QueueExit(current_);
      // There are two slots, so the older state drops out of the blend at once. If A is fading to
      // B when C fires, A exits and the new fade runs from B to C, starting at weight 0.
      current_ = next_;
    }
    next_ = destination;
    inTransition_ = true;
    transitionElapsed_ = 0;
    transitionDuration_ = t.duration;
    QueueEnter(next_);
    return;
  }
  // An instant change leaves every state that was entered, the incoming one of a broken fade
  // first, and then enters the destination.
  if (inTransition_) QueueExit(next_);
  inTransition_ = false;
  QueueExit(current_);
  current_ = destination;
  QueueEnter(current_);
}

// The animator's speed_ also drives the fade, while a state's own speed does not: at speed_ 2 a
// fade of 0.4 seconds takes 0.2. Keeping prevTime gives the exit times and events the span this
// step covered.
void Animator::Advance(float dt) {
  const double scaled = static_cast<double>(dt) * speed_;
  current_.prevTime = current_.time;
  current_.time += scaled * StateSpeed(current_.state);
  if (!inTransition_) return;
  next_.prevTime = next_.time;
  next_.time += scaled * StateSpeed(next_.state);
  transitionElapsed_ += static_cast<float>(scaled);
}

void Animator::Sample() {
  // A new stamp marks the masks of all groups as out of date without visiting them. SampleInto
  // clears a group's masks the first time it meets it in this sample.
  ++sampleStamp_;
  touched_.clear();
  SampleInto(current_, false);
  float weight = 0;
  if (inTransition_) {
    SampleInto(next_, true);
    // The share of the incoming state: 0.1 seconds into a fade of 0.4 gives 0.25. It is capped at
    // 1 because a step can overshoot the end of the fade.
    weight = transitionDuration_ > 0 ? std::min(1.0f, transitionElapsed_ / transitionDuration_) : 1.0f;
  }
  for (int g : touched_) Apply(groups_[static_cast<size_t>(g)], weight);
}

// Only collects values, on side A for current_ and side B for next_. Nothing reaches a component
// before Apply, so both sides can be blended first.
void Animator::SampleInto(const Playing& slot, bool sideB) {
  const auto& clip = controller_->states[static_cast<size_t>(slot.state)].clip;
  if (!clip) return;
  const float time = static_cast<float>(ClipTime(slot));
  const auto& bindings = stateTracks_[static_cast<size_t>(slot.state)];
  for (size_t i = 0; i < bindings.size(); ++i) {
    const BoundTrack& bound = bindings[i];
    if (bound.group < 0) continue;
    BoundGroup& g = groups_[static_cast<size_t>(bound.group)];
    if (g.stamp != sampleStamp_) {
      g.stamp = sampleStamp_;
      g.maskA = g.maskB = 0;
      touched_.push_back(bound.group);
    }
    const AnimationTrack& track = clip->tracks[i];
    std::uint8_t& mask = sideB ? g.maskB : g.maskA;
    // One bit per channel: channels 0 and 2 give 1 + 4 = 5. Apply uses this to tell which clip
    // moves which channel.
    mask |= static_cast<std::uint8_t>(1u << bound.channel);
    switch (track.kind) {
      case TrackKind::Float: (sideB ? g.b : g.a).v[static_cast<size_t>(bound.channel)] = track.EvaluateFloat(time); break;
      case TrackKind::Bool: (sideB ? g.boolB : g.boolA) = track.boolValues[track.StepIndex(time)] != 0; break;
      // Points at the text inside the clip to avoid a copy, and Apply reads it within the same
      // sample.
      case TrackKind::String: (sideB ? g.stringB : g.stringA) = &track.stringValues[track.StepIndex(time)]; break;
    }
  }
}

void Animator::Apply(BoundGroup& g, float weight) {
  Component* target = g.target.get();
  if (!target || target->IsDestroyPending()) return;
  const AnimatableProperty& p = *g.property;
  // Discrete values switch to the incoming clip's at the middle of a cross-fade.
  const bool takeB = g.maskB != 0 && (weight >= 0.5f || g.maskA == 0);
  switch (p.kind) {
    case PropertyKind::Floats: {
      // A property with three channels gives binary 111, which is 7.
      const std::uint8_t all = static_cast<std::uint8_t>((1u << p.channelCount) - 1);
      const std::uint8_t both = static_cast<std::uint8_t>(g.maskA | g.maskB);
      // When the clips leave some channel alone, the current values are read first, so writing the
      // whole property back keeps that channel. When all channels are covered the read is not
      // needed.
      FloatValues out = both == all ? FloatValues{} : p.getFloats(*target);
      for (int c = 0; c < p.channelCount; ++c) {
        const auto i = static_cast<size_t>(c);
        const bool inA = g.maskA & (1u << c), inB = g.maskB & (1u << c);
        // A channel only one of the two clips moves keeps that clip's value through the fade.
        if (inA && inB) out.v[i] = g.a.v[i] + (g.b.v[i] - g.a.v[i]) * weight;
        else if (inA) out.v[i] = g.a.v[i];
        else if (inB) out.v[i] = g.b.v[i];
      }
      p.setFloats(*target, out);
      break;
    }
    case PropertyKind::Bool: {
      const bool value = takeB ? g.boolB : g.boolA;
      // Written when the value differs from the last one written, so a change made by other code
      // stands until the clip's value changes. Numbers are written on every sample.
      if (g.lastBool != static_cast<int>(value)) {
        g.lastBool = value;
        p.setBool(*target, value);
      }
      break;
    }
    case PropertyKind::String: {
      const std::string* value = takeB ? g.stringB : g.stringA;
      if (value && (!g.hasLastString || g.lastString != *value)) {
        g.lastString = *value;
        g.hasLastString = true;
        p.setString(*target, *value);
      }
      break;
    }
  }
}

// Fires the events in the span after prevTime up to and including time, so two neighbouring steps
// do not share an event. Returns false as soon as a handler has ended this run, and the caller
// then leaves the remaining events alone.
bool Animator::FireEvents(Playing& slot) {
  const auto& clip = controller_->states[static_cast<size_t>(slot.state)].clip;
  // The first step of a state also includes its starting point; otherwise an event at time 0 would
  // be missed on entry. The flag is cleared before any handler runs.
  const bool inclusive = slot.fresh;
  slot.fresh = false;
  if (!clip || clip->events.empty()) return true;
  const std::uint64_t controllerGeneration = controllerGeneration_;
  const std::uint64_t playGeneration = playGeneration_;
  const double from = slot.prevTime, to = slot.time;
  auto due = [&](double at) { return (at > from || (inclusive && at >= from)) && at <= to; };
  auto fire = [&](const AnimationEvent& e) {
    if (AnimationEvents::Invoke(*gameObject(), e.function, e.args) == 0)
      ReportOnce(e.function, "is an animation event with no receiver on the object");
    return StillRunning(controllerGeneration, playGeneration);
  };
  const double length = clip->length;
  if (!clip->loop || length <= 0) {
    for (const AnimationEvent& e : clip->events)
      if (due(e.time) && !fire(e)) return false;
    return true;
  }
  // Visits every loop the step touched. In a looping clip of 1 second, a step from 0.9 to 1.3
  // covers loops 0 and 1, and an event at 0.2 fires once, at 1.2.
  const double firstLoop = std::floor(from / length);
  // Limits the work after a very long step or with a very short clip; events in loops beyond the
  // limit are passed over.
  const double lastLoop = std::min(std::floor(to / length), firstLoop + kMaxLoopsPerStep);
  for (double k = firstLoop; k <= lastLoop; k += 1) {
    for (const AnimationEvent& e : clip->events)
      if (due(k * length + e.time) && !fire(e)) return false;
  }
  return true;
}

// Delivers the queued enter and exit calls in the order they happened, then updates the states
// that were entered in an earlier step. After each call it checks that the controller is still the
// same, since behaviours_ belongs to that controller.
void Animator::RunBehaviours() {
  const std::uint64_t controllerGeneration = controllerGeneration_;
  auto running = [&] { return controllerGeneration == controllerGeneration_ && !IsDestroyPending(); };
  // Calls queued by these calls (a behaviour that plays another state) wait for the next step.
  const size_t count = pending_.size();
  for (size_t i = 0; i < count && running(); ++i) {
    // A copy, because a behaviour may queue more calls and make the list move its storage.
    const PendingCall call = pending_[i];
    const auto state = static_cast<size_t>(call.info.stateIndex);
    // Marks the slot as entered before its behaviours run. Updates wait for this mark, so a state
    // is not updated before its enter call.
    if (call.enter) {
      for (Playing* slot : {&current_, &next_})
        if (slot->state == call.info.stateIndex && !slot->enterDelivered) {
          slot->enterDelivered = true;
          slot->enteredStep = stepCount_;
        }
    }
    for (size_t b = 0; b < behaviours_[state].size() && running(); ++b) {
      if (call.enter) behaviours_[state][b]->OnStateEnter(*this, call.info);
      else behaviours_[state][b]->OnStateExit(*this, call.info);
    }
  }
  if (!running()) return;
  // Removes the calls handled here and keeps those added meanwhile. The list may have become
  // shorter during the calls, so the count is limited to its present size.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(std::min(count, pending_.size())));
  for (Playing* slot : {&current_, &next_}) {
    if (slot == &next_ && !inTransition_) break;
    // A state gets no update in the step that delivered its enter call; updates begin with the
    // next one.
    if (!slot->enterDelivered || slot->enteredStep == stepCount_) continue;
    const int state = slot->state;
    const AnimatorStateInfo info = InfoOf(*slot);
    // A behaviour may play another state, which changes the slot. The remaining behaviours of the
    // old state then get no update.
    for (size_t b = 0; b < behaviours_[static_cast<size_t>(state)].size() && running() && slot->state == state; ++b)
      behaviours_[static_cast<size_t>(state)][b]->OnStateUpdate(*this, info);
  }
}

}  // namespace platform::anim
