/*
 * Turns clip JSON into AnimationClip objects, samples their tracks and keeps the loaded clips.
 * LoadClip answers from its kept map or has the resources run a loader, which passes the JSON to
 * ParseClip; that hands each track and event to its own parser and collects error lines instead of
 * stopping at the first. Track keys pass through RawKey, are sorted by time and end up as a curve
 * or as step values beside the times. Sampling relies on that order, so times and step values must
 * stay parallel.
 */
#include "platform/anim/AnimationClip.h"

#include <map>

#include <algorithm>
#include <fmt/format.h>
#include <numeric>

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform::anim {
namespace {

using json::Json;

// Returns false so that a parser can report and give up in one statement. The message is the end
// of a sentence that ParseClip completes, as in: clip "Bounce": track 2 has no "keys"; left out.
bool Fail(std::string& error, const char* message) {
  error = message;
  return false;
}

// A key as written, before its value's kind is known. The value pointer leads into the parsed
// JSON, which must outlive the RawKey; the has flags tell a written tangent of 0 from none.
struct RawKey {
  float time = 0;
  const Json* value = nullptr;
  bool hasIn = false, hasOut = false;
  float in = 0, out = 0;
};

// Accepts the short form [0.5, 1] or an object with "t" and "v"; only the object can carry
// tangents. A tangent that is not a number counts as not written, while a time that is not a
// number rejects the key.
bool ReadKey(const Json& key, RawKey& out) {
  if (key.is_array() && key.size() == 2 && key[0].is_number()) {
    out.time = key[0].get<float>();
    out.value = &key[1];
    return true;
  }
  if (key.is_object() && key.contains("t") && key["t"].is_number() && key.contains("v")) {
    out.time = key["t"].get<float>();
    out.value = &key["v"];
    if (auto in = key.find("in"); in != key.end() && in->is_number()) {
      out.hasIn = true;
      out.in = in->get<float>();
    }
    if (auto o = key.find("out"); o != key.end() && o->is_number()) {
      out.hasOut = true;
      out.out = o->get<float>();
    }
    return true;
  }
  return false;
}

// Whatever is neither true/false nor text counts as Float here, even null or a list, so ParseTrack
// has to check for a real number itself.
TrackKind KindOf(const Json& value) {
  if (value.is_boolean()) return TrackKind::Bool;
  if (value.is_string()) return TrackKind::String;
  return TrackKind::Float;
}

// A missing entry is fine and leaves the default already in `out`; false means an entry is there
// but is not one of the three words.
bool ReadInterpolation(const Json& track, Interpolation& out) {
  auto it = track.find("interpolation");
  if (it == track.end()) return true;
  if (!it->is_string()) return false;
  const auto& s = it->get_ref<const std::string&>();
  if (s == "linear") out = Interpolation::Linear;
  else if (s == "smooth") out = Interpolation::Smooth;
  else if (s == "constant") out = Interpolation::Constant;
  else return false;
  return true;
}

// Needs keys sorted by time and one value per key. For keys (0, 0), (1, 2) and (3, 2), Linear
// gives the middle key an in slope of 2 and an out slope of 0, while Smooth gives both sides (2 -
// 0) / 3, about 0.67.
AnimationCurve BuildCurve(const std::vector<RawKey>& keys, const std::vector<float>& values, Interpolation mode) {
  std::vector<Keyframe> frames(keys.size());
  const size_t n = keys.size();
  for (size_t i = 0; i < n; ++i) {
    frames[i].time = keys[i].time;
    frames[i].value = values[i];
  }
  auto slope = [&](size_t a, size_t b) {
    float dt = frames[b].time - frames[a].time;
    // Two keys may share a time, as in a sudden jump; their slope is then 0 instead of a division
    // by zero.
    return dt > 0 ? (frames[b].value - frames[a].value) / dt : 0.0f;
  };
  for (size_t i = 0; i < n; ++i) {
    float in = 0, out = 0;
    if (mode == Interpolation::Linear) {
      in = i > 0 ? slope(i - 1, i) : 0;
      out = i + 1 < n ? slope(i, i + 1) : 0;
    } else if (i > 0 && i + 1 < n) {
      in = out = slope(i - 1, i + 1);  // smooth: the neighbours' slope, flat at the ends
    }
    // A written tangent wins over the computed one, each side on its own, so a key may fix only
    // its "in" and leave "out" to the mode.
    frames[i].inTangent = keys[i].hasIn ? keys[i].in : in;
    frames[i].outTangent = keys[i].hasOut ? keys[i].out : out;
  }
  return AnimationCurve(std::move(frames));
}

// On false the track may be half filled, so the caller must discard it. On true it has at least
// one key and its times ascend, which ParseClip and StepIndex rely on.
bool ParseTrack(const Json& json, AnimationTrack& track, std::string& error) {
  if (!json.is_object()) return Fail(error, "is not an object");
  auto binding = json.find("binding");
  if (binding == json.end() || !binding->is_string()) return Fail(error, "has no \"binding\" text");
  track.binding = binding->get<std::string>();
  if (!ReadInterpolation(json, track.interpolation))
    return Fail(error, "has an unknown \"interpolation\" (linear, smooth or constant)");
  if (auto optional = json.find("optional"); optional != json.end()) {
    if (!optional->is_boolean()) return Fail(error, "has an \"optional\" that is not true or false");
    track.optional = optional->get<bool>();
  }
  auto keysJson = json.find("keys");
  if (keysJson == json.end() || !keysJson->is_array() || keysJson->empty()) return Fail(error, "has no \"keys\"");

  std::vector<RawKey> keys;
  for (const Json& k : *keysJson) {
    RawKey key;
    if (!ReadKey(k, key)) return Fail(error, "has a key that is neither [time, value] nor {\"t\", \"v\"}");
    keys.push_back(key);
  }
  // Stable, so keys with equal times keep their written order and the one written last is in
  // effect from that time on for step tracks.
  std::stable_sort(keys.begin(), keys.end(), [](const RawKey& a, const RawKey& b) { return a.time < b.time; });
  // The earliest key after sorting sets the kind, and all the others must match it.
  track.kind = KindOf(*keys.front().value);
  for (const RawKey& k : keys) {
    if (KindOf(*k.value) != track.kind || (track.kind == TrackKind::Float && !k.value->is_number()))
      return Fail(error, "mixes value kinds (numbers, true/false, texts)");
    track.times.push_back(k.time);
  }
  switch (track.kind) {
    case TrackKind::Float: {
      std::vector<float> values;
      for (const RawKey& k : keys) values.push_back(k.value->get<float>());
      // Constant tracks skip the curve: EvaluateFloat picks their value by index, so floatValues
      // must have one entry per time.
      if (track.interpolation == Interpolation::Constant)
        track.floatValues = std::move(values);
      else
        track.curve = BuildCurve(keys, values, track.interpolation);
      break;
    }
    case TrackKind::Bool:
      for (const RawKey& k : keys) track.boolValues.push_back(k.value->get<bool>() ? 1 : 0);
      break;
    case TrackKind::String:
      for (const RawKey& k : keys) track.stringValues.push_back(k.value->get<std::string>());
      break;
  }
  return true;
}

bool ParseEvent(const Json& json, AnimationEvent& event, std::string& error) {
  if (!json.is_object()) return Fail(error, "is not an object");
  auto time = json.find("time");
  auto function = json.find("function");
  if (time == json.end() || !time->is_number()) return Fail(error, "has no numeric \"time\"");
  if (function == json.end() || !function->is_string() || function->get_ref<const std::string&>().empty())
    return Fail(error, "has no \"function\" name");
  // An event written before the start is moved to 0, so -0.5 becomes 0.
  event.time = std::max(0.0f, time->get<float>());
  event.function = function->get<std::string>();
  if (auto s = json.find("string"); s != json.end()) {
    if (!s->is_string()) return Fail(error, "has a \"string\" that is not text");
    event.args.stringParameter = s->get<std::string>();
  }
  if (auto i = json.find("int"); i != json.end()) {
    // A number with a fraction, such as 1.5, is refused rather than rounded, and the whole event
    // is left out.
    if (!i->is_number_integer()) return Fail(error, "has an \"int\" that is not an integer");
    event.args.intParameter = i->get<int>();
  }
  if (auto f = json.find("float"); f != json.end()) {
    if (!f->is_number()) return Fail(error, "has a \"float\" that is not a number");
    event.args.floatParameter = f->get<float>();
  }
  return true;
}

}  // namespace

float AnimationTrack::EvaluateFloat(float time) const {
  if (interpolation != Interpolation::Constant) return curve.Evaluate(time);
  return floatValues.empty() ? 0 : floatValues[StepIndex(time)];
}

// Finds the first key later than `time` and steps back one. With times 0, 1, 1, 2, a time of 1 or
// 1.5 gives index 2, and -1 gives index 0. An empty list also gives 0, so callers must check for
// values before indexing.
size_t AnimationTrack::StepIndex(float time) const {
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

std::shared_ptr<AnimationClip> ParseClip(const json::Json& json, std::string_view name, std::vector<std::string>& errors) {
  if (!json.is_object()) {
    errors.push_back(fmt::format("clip \"{}\" is not a JSON object", name));
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::string(name);
  if (auto loop = json.find("loop"); loop != json.end()) {
    if (loop->is_boolean()) clip->loop = loop->get<bool>();
    else errors.push_back(fmt::format("clip \"{}\": \"loop\" is not true or false; the clip plays once", name));
  }
  if (auto tracks = json.find("tracks"); tracks != json.end() && tracks->is_array()) {
    for (size_t i = 0; i < tracks->size(); ++i) {
      AnimationTrack track;
      std::string error;
      if (ParseTrack((*tracks)[i], track, error)) clip->tracks.push_back(std::move(track));
      else errors.push_back(fmt::format("clip \"{}\": track {} {}; left out", name, i, error));
    }
  }
  if (auto events = json.find("events"); events != json.end() && events->is_array()) {
    for (size_t i = 0; i < events->size(); ++i) {
      AnimationEvent event;
      std::string error;
      if (ParseEvent((*events)[i], event, error)) clip->events.push_back(std::move(event));
      else errors.push_back(fmt::format("clip \"{}\": event {} {}; left out", name, i, error));
    }
    // Events at the same time keep the order in which they were written.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // Without a written length the clip ends at its last key or event: tracks ending at 1.2 and an
  // event at 1.5 give 1.5. Calling back() is valid because ParseTrack accepts no track without
  // keys.
  float last = 0;
  for (const auto& t : clip->tracks) last = std::max(last, t.times.back());
  for (const auto& e : clip->events) last = std::max(last, e.time);
  clip->length = last;
  if (auto length = json.find("length"); length != json.end()) {
    // A written length is taken even when it is shorter than the last key's time; a negative one
    // falls back to `last`.
    if (length->is_number() && length->get<float>() >= 0) clip->length = length->get<float>();
    else errors.push_back(fmt::format("clip \"{}\": \"length\" is not a number of seconds; {} is used", name, last));
  }
  return clip;
}

std::shared_ptr<const AnimationClip> LoadClip(std::string_view path) {
  Resources& resources = AppResources();
  // Clips are packaged content that every customer plays: parsed once a run and kept, while the
  // resources stay rooted where they were, however often a scene's assets are unloaded.
  static struct {
    std::string root;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
  } kept;
  // Another root means the same path may name another file, so the kept clips are dropped. Clips
  // already handed out live on through their shared pointers.
  if (kept.root != resources.Root().string()) {
    kept.root = resources.Root().string();
    kept.clips.clear();
  }
  if (auto it = kept.clips.find(path); it != kept.clips.end()) return it->second;
  // The loaders go with the resources object, which tests may replace; registering is cheap.
  resources.RegisterLoader<AnimationClip>({".json"}, [](const std::filesystem::path&, std::string_view assetPath) {
    auto json = AppResources().LoadJson(assetPath);
    if (!json) return std::shared_ptr<AnimationClip>();
    std::vector<std::string> errors;
    auto clip = ParseClip(*json, assetPath, errors);
    // A clip can load and still have lost tracks or events, so the lines are logged whether or not
    // a clip came back.
    for (const auto& e : errors) log::Error("Animation: " + e);
    return clip;
  });
  std::shared_ptr<const AnimationClip> clip = resources.Load<AnimationClip>(path);
  // Only successes are kept; after a failure the next call asks the resources again.
  if (clip) kept.clips.emplace(std::string(path), clip);
  return clip;
}

}  // namespace platform::anim
