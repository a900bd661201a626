#pragma once
// Small helpers used across the game: delayed calls on a host, move-to routines, null-safe calls,
// random selection, culture-fixed text, and small collection, vector and colour operations.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/EventExtensionMethods.h"
#include "platform/core/GameObject.h"
#include "platform/random/Random.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class Image;
}  // namespace platform::ui

namespace extensions_detail {
template <class F>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};
// Actions that can be absent: a std::function or a plain function pointer.
template <class F>
inline constexpr bool kNullable = IsStdFunction<F>::value || std::is_pointer_v<F>;
}  // namespace extensions_detail

class Extensions {
 public:
  // The call is lost if the host is destroyed or deactivated before the delay is over.
  static void InvokeWithDelay(platform::Component* host, float delay, std::function<void()> target);
  static void InvokeNextFrame(platform::Component* host, std::function<void()> target);

  // Linear moves that end by distance (within 0.01), not by time; the caller starts them.
  static platform::Routine animateToPosition(platform::Transform* transform, platform::Vec3 target, float duration,
                                             std::function<void()> callback);
  static platform::Routine animateToLocalPosition(platform::Transform* transform, platform::Vec3 target,
                                                  float duration, std::function<void()> callback);

  // The null-safe invoke is EventExtensionMethods'; these are its one- and two-argument forms here.
  static void SafeInvoke(const std::function<void()>& action) { EventExtensionMethods::SafeInvoke(action); }
  template <class T, class V>
  static void SafeInvoke(const std::function<void(T)>& action, V&& value) {
    EventExtensionMethods::SafeInvoke(action, std::forward<V>(value));
  }

  // --- random selection: every draw comes from the engine's one generator ----------------------

  // Callers check for emptiness first; an empty sequence logs an error and yields a default value
  // rather than reading out of bounds.
  template <std::ranges::random_access_range R>
  static std::ranges::range_value_t<R> RandomChoice(const R& sequence) {
    const auto count = std::ranges::size(sequence);
    if (count == 0) return EmptySelection<std::ranges::range_value_t<R>>("RandomChoice");
    return std::ranges::begin(sequence)[platform::random::IntRange(0, static_cast<int>(count))];
  }

  // `items` and `weights` are parallel; an item is chosen with probability proportional to its weight.
  template <std::ranges::random_access_range Items, std::ranges::forward_range Weights>
  static std::ranges::range_value_t<Items> WeightedRandomChoice(const Items& items, const Weights& weights) {
    const auto count = std::ranges::size(items);
    if (count == 0) return EmptySelection<std::ranges::range_value_t<Items>>("WeightedRandomChoice");
    float total = 0;
    for (const auto& weight : weights) total += static_cast<float>(weight);
    std::size_t index = WeightedIndexForDraw(weights, platform::random::FloatRange(0, total));
    // Weights listed beyond the items cannot be returned; the first item is the fallback.
    if (index >= count) index = 0;
    return std::ranges::begin(items)[static_cast<std::ptrdiff_t>(index)];
  }

  // The index the weighted choice picks for a draw in [0, total]: the first whose running sum reaches
  // the draw, so a tie goes to the earlier item and a draw of 0 picks the first item even when its
  // weight is 0. A draw past the last running sum (rounding) also picks the first item.
  template <std::ranges::input_range Weights>
  static std::size_t WeightedIndexForDraw(const Weights& weights, float draw) {
    float running = 0;
    std::size_t index = 0;
    for (const auto& weight : weights) {
      running += static_cast<float>(weight);
      if (draw <= running) return index;
      ++index;
    }
    return 0;
  }

  // Forward Fisher-Yates: position i swaps with a uniform position in [i, count).
  template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
  static void Shuffle(R&& list) {
    const int count = static_cast<int>(std::ranges::size(list));
    auto first = std::ranges::begin(list);
    for (int i = 0; i < count; ++i) {
      int j = platform::random::IntRange(i, count);
      std::ranges::iter_swap(first + i, first + j);
    }
  }

  // --- text --------------------------------------------------------------------------------------

  // Composite formatting: "{0}" is the first argument, "{1,5}" the second right-aligned in 5 columns
  // ("{1,-5}" left-aligned), "{{" and "}}" are literal braces. A format part after ':' is not
  // interpreted: the value is written as it is. A placeholder that names no argument, or a stray
  // brace, stays in the text as written and is reported once as a warning.
  template <class... Args>
  static std::string format(std::string_view target, const Args&... args) {
    return FormatComposite(target, {FormatArgument(args)...});
  }
  static std::string FormatComposite(std::string_view target, const std::vector<std::string>& arguments);

  // Case conversion by fixed rules (ASCII and the simple one-to-one mappings of Latin, Greek and
  // Cyrillic letters), never by the process locale: "i" becomes "I" on a Turkish device too.
  // Text that is not valid UTF-8 keeps its offending bytes unchanged.
  static std::string ToLowerUS(std::string_view text);
  static std::string ToUpperUS(std::string_view text);

  // --- collections and values --------------------------------------------------------------------

  template <class T>
  static bool isBetweenInclusive(const T& value, const T& min, const T& max) {
    return min <= value && value <= max;
  }

  template <std::ranges::input_range R, class V>
  static int IndexOf(const R& array, const V& value) {
    int index = 0;
    for (const auto& element : array) {
      if (element == value) return index;
      ++index;
    }
    return -1;
  }

  template <class Map, class K, class V>
  static typename Map::mapped_type GetValueOrDefault(const Map& dictionary, const K& key, V&& fallback) {
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return static_cast<typename Map::mapped_type>(std::forward<V>(fallback));
    return found->second;
  }

  template <std::ranges::input_range R, class F>
  static void ForEach(R&& collection, const F& action) {
    if constexpr (extensions_detail::kNullable<F>) {
      if (!action) return;
    }
    for (auto&& element : collection) action(element);
  }

  static platform::Vec2 CopyWithX(platform::Vec2 vector, float x) { return {x, vector.y}; }
  static platform::Vec2 CopyWithY(platform::Vec2 vector, float y) { return {vector.x, y}; }
  static platform::Vec3 CopyWithX(platform::Vec3 vector, float x) { return {x, vector.y, vector.z}; }
  static platform::Vec3 CopyWithY(platform::Vec3 vector, float y) { return {vector.x, y, vector.z}; }

  static platform::Color withAlpha(platform::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
  // Only the alpha of the picture's colour changes.
  static void SetAlpha(platform::ui::Image* image, float alpha);

  // The children go at the end of the current frame, as every destruction does; they are
  // deactivated at once, so they leave a layout that arranges them (and the pointer's hits) now.
  static void DestroyAllChildren(platform::Transform* transform);

 private:
  template <class T>
  static T EmptySelection(const char* operation) {
    ReportEmptySelection(operation);
    return T{};
  }
  static void ReportEmptySelection(const char* operation);

  static std::string FormatArgument(const std::string& value) { return value; }
  static std::string FormatArgument(std::string_view value) { return std::string(value); }
  static std::string FormatArgument(const char* value) { return value ? value : ""; }
  static std::string FormatArgument(char value) { return std::string(1, value); }
  static std::string FormatArgument(bool value) { return value ? "True" : "False"; }
  static std::string FormatArgument(int value) { return std::to_string(value); }
  static std::string FormatArgument(long value) { return std::to_string(value); }
  static std::string FormatArgument(long long value) { return std::to_string(value); }
  static std::string FormatArgument(unsigned value) { return std::to_string(value); }
  static std::string FormatArgument(unsigned long value) { return std::to_string(value); }
  static std::string FormatArgument(unsigned long long value) { return std::to_string(value); }
  // The shortest text that reads back as the same number ("0.1", "3", "2.5").
  static std::string FormatArgument(float value);
  static std::string FormatArgument(double value);
};
