/*
 * Builds AnimatorController objects from JSON, replacing the names of states and parameters by
 * indices into the controller's own lists. ParseController reads parameters and inline clips
 * first, then the state names, and only then transitions, because conditions and destinations are
 * looked up in what is already there. One Reader collects the error lines for all the parsers; a
 * bad value gets a fallback and a bad parameter or transition is dropped, while the rest is kept.
 * LoadController puts a resource loader and a map of finished controllers around this.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::anim {
namespace {

using json::Json;

// Carries the controller's name and the caller's error list through the parsers. It owns neither,
// so both must outlive it.
struct Reader {
  std::string_view controller;
  std::vector<std::string>& errors;

  void Error(std::string message) { errors.push_back(fmt::format("controller \"{}\": {}", controller, message)); }

  // A missing entry gives the fallback silently, since it is optional; one of the wrong type gives
  // it too, but with an error line. Flag follows the same rule.
  float Number(const Json& object, const char* key, float fallback, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_number()) return it->get<float>();
    Error(fmt::format("{}: \"{}\" is not a number; {} is used", where, key, fallback));
    return fallback;
  }
  bool Flag(const Json& object, const char* key, bool fallback, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    Error(fmt::format("{}: \"{}\" is not true or false; {} is used", where, key, fallback));
    return fallback;
  }
  // Missing and not being text both come back as an empty string without a report, so each caller
  // decides whether empty is an error.
  std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
};

// On false `out` is untouched; the caller must then drop the parameter, or it would keep its
// default type.
bool ParseParameterType(const std::string& text, ParameterType& out) {
  if (text == "float") out = ParameterType::Float;
  else if (text == "int") out = ParameterType::Int;
  else if (text == "bool") out = ParameterType::Bool;
  else if (text == "trigger") out = ParameterType::Trigger;
  else return false;
  return true;
}

bool ParseMode(const std::string& text, ConditionMode& out) {
  static const std::map<std::string, ConditionMode, std::less<>> modes = {
      {"if", ConditionMode::If},         {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
      {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};
  auto it = modes.find(text);
  if (it == modes.end()) return false;
  out = it->second;
  return true;
}

// Bools and triggers can only be tested for being set or not, ints take the four comparisons, and
// floats take just greater and less, with no test for equality.
bool ModeFits(ConditionMode mode, ParameterType type) {
  switch (type) {
    case ParameterType::Bool:
    case ParameterType::Trigger: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case ParameterType::Int: return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    case ParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
  }
  return false;
}

// Must run before any transition or speed parameter is read, as those store an index into this
// list. Entries are only appended, so an index stays valid once given out.
void ParseParameters(const Json& json, AnimatorController& c, Reader& r) {
  auto list = json.find("parameters");
  if (list == json.end()) return;
  if (!list->is_array()) return r.Error("\"parameters\" is not a list");
  for (const Json& p : *list) {
    AnimatorParameter param;
    param.name = p.is_object() ? r.Text(p, "name") : std::string();
    std::string where = fmt::format("parameter \"{}\"", param.name);
    if (param.name.empty() || !ParseParameterType(r.Text(p, "type"), param.type)) {
      r.Error(fmt::format("{} needs a name and a type (float, int, bool or trigger); left out", where));
      continue;
    }
    // FindParameter returns the first match, so a second entry of the same name could never be
    // reached.
    if (c.FindParameter(param.name) >= 0) {
      r.Error(fmt::format("{} is declared twice; the first is kept", where));
      continue;
    }
    if (param.type == ParameterType::Float) param.defaultFloat = r.Number(p, "default", 0, where);
    // The default is read as a float and cut towards zero, so 2.7 becomes 2. A trigger has no
    // default and its "default" entry is not read.
    if (param.type == ParameterType::Int) param.defaultInt = static_cast<int>(r.Number(p, "default", 0, where));
    if (param.type == ParameterType::Bool) param.defaultBool = r.Flag(p, "default", false, where);
    c.parameters.push_back(std::move(param));
  }
}

// A failed condition takes its whole transition with it: dropping just the condition would let the
// transition fire more freely than written. An entry that is not an object has an empty name and
// fails as an unknown parameter.
bool ParseCondition(const Json& json, const AnimatorController& c, TransitionCondition& out, Reader& r,
                    std::string_view where) {
  std::string name = json.is_object() ? r.Text(json, "parameter") : std::string();
  out.parameter = c.FindParameter(name);
  if (out.parameter < 0) {
    r.Error(fmt::format("{}: condition on unknown parameter \"{}\"; the transition is left out", where, name));
    return false;
  }
  const AnimatorParameter& param = c.parameters[static_cast<size_t>(out.parameter)];
  std::string modeText = r.Text(json, "mode");
  // Leaving out the mode means "if", which fits only bools and triggers, so a condition on an int
  // or float must name its mode.
  if (modeText.empty()) modeText = "if";
  // ParseMode comes first because it fills out.mode, which ModeFits then reads.
  if (!ParseMode(modeText, out.mode) || !ModeFits(out.mode, param.type)) {
    r.Error(fmt::format("{}: mode \"{}\" does not fit parameter \"{}\"; the transition is left out", where, modeText,
                        name));
    return false;
  }
  out.threshold = r.Number(json, "threshold", 0, where);
  return true;
}

// Needs every state name and parameter to be in `c` already. On false `out` may hold some
// conditions and must be thrown away.
bool ParseTransition(const Json& json, const AnimatorController& c, StateTransition& out, Reader& r,
                     std::string_view from) {
  std::string to = json.is_object() ? r.Text(json, "to") : std::string();
  std::string where = fmt::format("transition {} -> \"{}\"", from, to);
  out.destination = c.FindState(to);
  if (out.destination < 0) {
    r.Error(fmt::format("{}: no such state; left out", where));
    return false;
  }
  if (auto conditions = json.find("conditions"); conditions != json.end()) {
    if (!conditions->is_array()) {
      r.Error(fmt::format("{}: \"conditions\" is not a list; left out", where));
      return false;
    }
    for (const Json& cj : *conditions) {
      TransitionCondition condition;
      if (!ParseCondition(cj, c, condition, r, where)) return false;
      out.conditions.push_back(condition);
    }
  }
  out.hasExitTime = r.Flag(json, "hasExitTime", false, where);
  // Negative exit time, duration and offset are raised to 0 without a report. A missing exit time
  // is 1, but it does not count as a reason to fire unless hasExitTime is true.
  out.exitTime = std::max(0.0f, r.Number(json, "exitTime", 1, where));
  out.duration = std::max(0.0f, r.Number(json, "duration", 0, where));
  out.offset = std::max(0.0f, r.Number(json, "offset", 0, where));
  out.canTransitionToSelf = r.Flag(json, "canTransitionToSelf", false, where);
  // An empty condition list is fine together with an exit time; only the lack of both is refused.
  if (!out.hasExitTime && out.conditions.empty()) {
    r.Error(fmt::format("{}: has neither conditions nor an exit time and would fire every frame; left out", where));
    return false;
  }
  return true;
}

// A null list means that none were written and is no error. The order is kept because it ranks the
// transitions: the animator fires the first one that holds.
std::vector<StateTransition> ParseTransitions(const Json* list, const AnimatorController& c, Reader& r,
                                              std::string_view from) {
  std::vector<StateTransition> out;
  if (!list) return out;
  if (!list->is_array()) {
    r.Error(fmt::format("transitions of {} are not a list", from));
    return out;
  }
  for (const Json& tj : *list) {
    StateTransition t;
    if (ParseTransition(tj, c, t, r, from)) out.push_back(std::move(t));
  }
  return out;
}

std::map<std::string, std::shared_ptr<const AnimationClip>> ParseInlineClips(const Json& json, Reader& r) {
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
  auto list = json.find("clips");
  if (list == json.end()) return clips;
  if (!list->is_object()) {
    r.Error("\"clips\" is not an object of named clips");
    return clips;
  }
  for (const auto& [clipName, clipJson] : list->items()) {
    std::vector<std::string> clipErrors;
    // A clip that could not be built gets no entry, so a state naming it falls through to the clip
    // source. One that lost only some tracks is still entered, with its errors reported below.
    if (auto clip = ParseClip(clipJson, clipName, clipErrors)) clips[clipName] = std::move(clip);
    for (auto& e : clipErrors) r.Error(e);
  }
  return clips;
}

// Lets an optional entry be passed on as one pointer, null when absent. It points into `object`,
// so it is valid only while that JSON lives unchanged.
const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

// Returns the first match or -1. Transitions and defaultState store this index, so states must not
// be reordered or removed once they are parsed.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Gives nullptr only when the JSON is not an object or has no states, so a returned controller has
// at least one state. Other problems are added to `errors` and parsing goes on.
std::shared_ptr<AnimatorController> ParseController(const json::Json& json, std::string_view name,
                                                    const ClipSource& clipSource, std::vector<std::string>& errors) {
  Reader r{name, errors};
  if (!json.is_object()) {
    r.Error("is not a JSON object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = std::string(name);
  ParseParameters(json, *c, r);
  auto inlineClips = ParseInlineClips(json, r);

  const Json* states = Member(json, "states");
  if (!states || !states->is_array() || states->empty()) {
    r.Error("has no \"states\"");
    return nullptr;
  }
  // Names first, so that transitions may point forward.
  for (const Json& sj : *states) {
    AnimatorState state;
    state.name = sj.is_object() ? r.Text(sj, "name") : std::string();
    if (state.name.empty() || c->FindState(state.name) >= 0) {
      // The index makes the new name differ: a second "Idle" at index 2 becomes "Idle#2", and a
      // nameless first state becomes "#0". Transitions to "Idle" still reach the first one.
      r.Error(fmt::format("a state without a name or with a repeated name \"{}\" is renamed", state.name));
      state.name = fmt::format("{}#{}", state.name, c->states.size());
    }
    // Every entry adds a state, even one that is not an object, so that index i means the same
    // state in the JSON and in c->states in the next loop.
    c->states.push_back(std::move(state));
  }
  for (size_t i = 0; i < states->size(); ++i) {
    const Json& sj = (*states)[i];
    // The reference holds for the whole pass because nothing is added to c->states any more.
    AnimatorState& state = c->states[i];
    if (!sj.is_object()) continue;
    std::string where = fmt::format("state \"{}\"", state.name);
    std::string clip = r.Text(sj, "clip");
    if (!clip.empty()) {
      // The controller's own clips win over packaged ones of the same name. An empty clipSource is
      // allowed; names not found inline are then reported as missing.
      if (auto it = inlineClips.find(clip); it != inlineClips.end()) state.clip = it->second;
      else if (clipSource) state.clip = clipSource(clip);
      if (!state.clip) r.Error(fmt::format("{}: clip \"{}\" not found; the state plays nothing", where, clip));
    }
    state.speed = r.Number(sj, "speed", 1, where);
    if (state.speed < 0) {
      r.Error(fmt::format("{}: a negative speed is not supported; 0 is used", where));
      state.speed = 0;
    }
    if (std::string sp = r.Text(sj, "speedParameter"); !sp.empty()) {
      // The index is checked before the type is read, as -1 would lie outside the list. After an
      // error it is put back to -1, so the state has no speed parameter.
      state.speedParameter = c->FindParameter(sp);
      if (state.speedParameter < 0 || c->parameters[static_cast<size_t>(state.speedParameter)].type != ParameterType::Float) {
        r.Error(fmt::format("{}: speed parameter \"{}\" is not a float parameter; ignored", where, sp));
        state.speedParameter = -1;
      }
    }
    // Only the names are stored here, in written order; entries that are not text are passed over.
    if (const Json* behaviours = Member(sj, "behaviours"); behaviours && behaviours->is_array())
      for (const Json& b : *behaviours)
        if (b.is_string()) state.behaviours.push_back(b.get<std::string>());
    state.transitions = ParseTransitions(Member(sj, "transitions"), *c, r, where);
  }
  c->anyStateTransitions = ParseTransitions(Member(json, "anyState"), *c, r, "any state");
  if (std::string def = r.Text(json, "defaultState"); !def.empty()) {
    c->defaultState = c->FindState(def);
    // Index 0 exists for certain, since an empty state list was refused above. Without a
    // "defaultState" text the member keeps its initial value.
    if (c->defaultState < 0) {
      r.Error(fmt::format("default state \"{}\" does not exist; the first state is used", def));
      c->defaultState = 0;
    }
  }
  return c;
}

std::shared_ptr<const AnimatorController> LoadController(std::string_view path) {
  Resources& resources = AppResources();
  // Parsed once a run, as its clips are (every customer's face and body play the same ones).
  static struct {
    std::string root;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
  } kept;
  // The kept controllers belong to one resource root, as the clips in LoadClip do, and are dropped
  // when it changes.
  if (kept.root != resources.Root().string()) {
    kept.root = resources.Root().string();
    kept.controllers.clear();
  }
  if (auto it = kept.controllers.find(path); it != kept.controllers.end()) return it->second;
  resources.RegisterLoader<AnimatorController>(
      {".json"}, [](const std::filesystem::path&, std::string_view assetPath) {
        auto json = AppResources().LoadJson(assetPath);
        if (!json) return std::shared_ptr<AnimatorController>();
        std::vector<std::string> errors;
        // LoadClip serves as the clip source, so controllers naming the same packaged clip share
        // one object, and each state's pointer keeps its clip alive even after LoadClip has
        // cleared its map.
        auto controller = ParseController(*json, assetPath, LoadClip, errors);
        for (const auto& e : errors) log::Error("Animation: " + e);
        return controller;
      });
  std::shared_ptr<const AnimatorController> controller = resources.Load<AnimatorController>(path);
  // A failed load is not kept, so a later call for the same path tries again.
  if (controller) kept.controllers.emplace(std::string(path), controller);
  return controller;
}

}  // namespace platform::anim
