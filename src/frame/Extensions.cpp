/*
 * Helpers for delayed calls, movement, text and scene objects. Delays and movements are coroutine
 * routines that advance frame by frame, and a movement looks its object up again after every wait.
 * Formatting makes a single pass over the template and keeps whatever it cannot fill. Case
 * conversion decodes UTF-8, maps each code point through a fixed table and encodes it again, so
 * the result does not depend on the locale.
 */
#include "frame/Extensions.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "frame/LogManager.h"
#include "frame/Util.h"
#include "platform/core/App.h"
#include "platform/ui/Image.h"

// With a null host the call is dropped and target never runs.
void Extensions::InvokeWithDelay(platform::Component* host, float delay, std::function<void()> target) {
  if (host) host->StartRoutine(Util::DelayedExecutionCoroutine(delay, std::move(target)));
}

void Extensions::InvokeNextFrame(platform::Component* host, std::function<void()> target) {
  if (host) host->StartRoutine(Util::NextFrameCoroutine(std::move(target)));
}

namespace {

// The loop in MoveTo ends within this distance of the target; the final placement closes the gap.
constexpr float kArrivalDistance = 0.01f;

// Interpolates from the start position by elapsed time: 0.5 s into a 2 s move it stands a quarter
// of the way. The reference is taken by value so that it lives in the coroutine's own frame across
// waits.
platform::Routine MoveTo(platform::ObjectRef<platform::Transform> ref, platform::Vec3 target, float duration,
                         std::function<void()> callback, bool local) {
  platform::Transform* t = ref.get();
  if (!t) co_return;
  // Both lambdas capture t by reference, so they use the pointer refreshed after each wait.
  auto current = [&] { return local ? t->localPosition() : t->position(); };
  auto place = [&](platform::Vec3 p) {
    if (local)
      t->SetLocalPosition(p);
    else
      t->SetPosition(p);
  };
  const platform::Vec3 start = current();
  float elapsed = 0;
  // Already at the target, the loop is skipped and the callback comes without waiting a frame.
  while (platform::Vec3::Distance(current(), target) > kArrivalDistance) {
    elapsed += platform::Time::deltaTime();
    // A zero or negative duration goes straight to the target and avoids the division.
    float fraction = duration > 0 ? platform::Clamp01(elapsed / duration) : 1.0f;
    place(platform::Vec3::Lerp(start, target, fraction));
    co_await platform::NextFrame();
    // The object may have been destroyed during the wait; the routine then ends and the callback
    // is not called.
    t = ref.get();
    if (!t) co_return;
  }
  place(target);
  if (callback) callback();
}

}  // namespace

platform::Routine Extensions::animateToPosition(platform::Transform* transform, platform::Vec3 target, float duration,
                                                std::function<void()> callback) {
  return MoveTo(transform, target, duration, std::move(callback), false);
}

// The target is relative to the parent, so the movement follows a parent that moves meanwhile.
platform::Routine Extensions::animateToLocalPosition(platform::Transform* transform, platform::Vec3 target,
                                                     float duration, std::function<void()> callback) {
  return MoveTo(transform, target, duration, std::move(callback), true);
}

// --- selection, text and collections ------------------------------------------------------------

void Extensions::ReportEmptySelection(const char* operation) {
  // Only logs; supplying the default value is up to the caller.
  LogManager::LogError<Extensions>(nullptr, fmt::format("{} of an empty sequence; a default value is returned", operation));
}

// A separate float overload keeps the short form: 0.1f gives "0.1", while widened to double it
// would give 0.10000000149011612.
std::string Extensions::FormatArgument(float value) { return fmt::format("{}", value); }
std::string Extensions::FormatArgument(double value) { return fmt::format("{}", value); }

namespace {

// The alignment is a minimum width: positive pads on the left, negative on the right, 0 not at
// all.
struct Placeholder {
  std::size_t index = 0;
  int alignment = 0;
};

// The whole text must be a number that fits an int: "12x" and overflowing values are refused.
// from_chars accepts a leading minus but no plus.
std::optional<int> ParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The text between the braces: index[,alignment][:format].
std::optional<Placeholder> ParsePlaceholder(std::string_view inside) {
  // The format part is ignored because arguments arrive as finished strings: "{0:F2}" is filled
  // like "{0}". It is cut off first so that a comma inside it is not taken for an alignment.
  if (auto colon = inside.find(':'); colon != std::string_view::npos) inside = inside.substr(0, colon);
  std::string_view indexText = inside;
  std::string_view alignmentText;
  if (auto comma = inside.find(','); comma != std::string_view::npos) {
    indexText = inside.substr(0, comma);
    alignmentText = Trim(inside.substr(comma + 1));
    if (alignmentText.empty()) return std::nullopt;
  }
  indexText = Trim(indexText);
  // A negative index would turn into a huge one in the cast to size_t below.
  if (indexText.empty() || indexText.front() == '-' || indexText.front() == '+') return std::nullopt;
  auto index = ParseInteger(indexText);
  if (!index) return std::nullopt;
  Placeholder placeholder{static_cast<std::size_t>(*index), 0};
  if (!alignmentText.empty()) {
    // The plus is removed here because ParseInteger refuses it.
    auto alignment = ParseInteger(alignmentText.front() == '+' ? alignmentText.substr(1) : alignmentText);
    if (!alignment) return std::nullopt;
    placeholder.alignment = *alignment;
  }
  return placeholder;
}

// "7" becomes "  7" with alignment 3 and "7  " with -3. A longer value is never cut; width is
// counted in bytes.
void AppendAligned(std::string& out, const std::string& value, int alignment) {
  std::size_t width = static_cast<std::size_t>(alignment < 0 ? -static_cast<long>(alignment) : alignment);
  std::size_t padding = width > value.size() ? width - value.size() : 0;
  if (alignment > 0) out.append(padding, ' ');
  out += value;
  if (alignment < 0) out.append(padding, ' ');
}

}  // namespace

// Fills numbered placeholders, with doubled braces standing for single ones. "{{{0}}}" with the
// argument "x" gives "{x}": the first pair yields a brace, {0} yields x, the last pair the closing
// brace.
std::string Extensions::FormatComposite(std::string_view target, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(target.size() + 16);
  bool malformed = false;
  for (std::size_t i = 0; i < target.size();) {
    const char c = target[i];
    const bool doubled = i + 1 < target.size() && target[i + 1] == c;
    if ((c == '{' || c == '}') && doubled) {
      out += c;
      i += 2;
    } else if (c == '{') {
      std::size_t close = target.find('}', i + 1);
      std::size_t nextOpen = target.find('{', i + 1);
      // No closing brace, or another opening one before it: keep this brace as text and go on
      // right after it, so a later placeholder still works. "{a {0}" with "x" gives "{a x".
      if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
        malformed = true;
        out += c;
        ++i;
        continue;
      }
      auto placeholder = ParsePlaceholder(target.substr(i + 1, close - i - 1));
      // An index past the arguments is treated like an unreadable placeholder: its source text is
      // kept.
      if (placeholder && placeholder->index < arguments.size()) {
        AppendAligned(out, arguments[placeholder->index], placeholder->alignment);
      } else {
        malformed = true;
        out.append(target.substr(i, close - i + 1));
      }
      i = close + 1;
    } else {
      if (c == '}') malformed = true;
      out += c;
      ++i;
    }
  }
  // One warning per call, however many placeholders failed.
  if (malformed) {
    LogManager::LogWarning<Extensions>(
        nullptr, fmt::format("format \"{}\" with {} argument(s) has a placeholder that cannot be filled; it is kept as written",
                             target, arguments.size()));
  }
  return out;
}

namespace {

// One-to-one case mappings of a block of code points: every code point of [first, last], or only
// those of one parity, moves by delta.
enum class Parity { All, Even, Odd };
struct CaseRange {
  char32_t first;
  char32_t last;
  Parity parity;
  int delta;
};

// Parity handles blocks where capital and small letters alternate: U+0101 is odd and moves to
// U+0100. Code points outside the table stay as they are, among them U+00DF, whose capital form is
// two letters and cannot be a one-to-one entry.
constexpr CaseRange kToUpper[] = {
    {U'a', U'z', Parity::All, -32},
    {0x00B5, 0x00B5, Parity::All, 0x039C - 0x00B5},
    {0x00E0, 0x00F6, Parity::All, -32},
    {0x00F8, 0x00FE, Parity::All, -32},
    {0x00FF, 0x00FF, Parity::All, 0x0178 - 0x00FF},
    {0x0100, 0x012F, Parity::Odd, -1},
    {0x0131, 0x0131, Parity::All, 0x0049 - 0x0131},
    {0x0132, 0x0137, Parity::Odd, -1},
    {0x0139, 0x0148, Parity::Even, -1},
    {0x014A, 0x0177, Parity::Odd, -1},
    {0x0179, 0x017E, Parity::Even, -1},
    {0x017F, 0x017F, Parity::All, 0x0053 - 0x017F},
    {0x03AC, 0x03AC, Parity::All, 0x0386 - 0x03AC},
    {0x03AD, 0x03AF, Parity::All, 0x0388 - 0x03AD},
    {0x03B1, 0x03C1, Parity::All, -32},
    {0x03C2, 0x03C2, Parity::All, 0x03A3 - 0x03C2},
    {0x03C3, 0x03CB, Parity::All, -32},
    {0x03CC, 0x03CC, Parity::All, 0x038C - 0x03CC},
    {0x03CD, 0x03CE, Parity::All, 0x038E - 0x03CD},
    {0x0430, 0x044F, Parity::All, -32},
    {0x0450, 0x045F, Parity::All, -80},
    {0x0460, 0x0481, Parity::Odd, -1},
    {0x048A, 0x04BF, Parity::Odd, -1},
    {0x04C1, 0x04CE, Parity::Even, -1},
    {0x04CF, 0x04CF, Parity::All, 0x04C0 - 0x04CF},
    {0x04D0, 0x04FF, Parity::Odd, -1},
};

// Not an exact inverse of kToUpper: final sigma U+03C2 goes up to U+03A3, which comes back down as
// U+03C3.
constexpr CaseRange kToLower[] = {
    {U'A', U'Z', Parity::All, 32},
    {0x00C0, 0x00D6, Parity::All, 32},
    {0x00D8, 0x00DE, Parity::All, 32},
    {0x0100, 0x012F, Parity::Even, 1},
    {0x0130, 0x0130, Parity::All, 0x0069 - 0x0130},
    {0x0132, 0x0137, Parity::Even, 1},
    {0x0139, 0x0148, Parity::Odd, 1},
    {0x014A, 0x0177, Parity::Even, 1},
    {0x0178, 0x0178, Parity::All, 0x00FF - 0x0178},
    {0x0179, 0x017E, Parity::Odd, 1},
    {0x0386, 0x0386, Parity::All, 0x03AC - 0x0386},
    {0x0388, 0x038A, Parity::All, 0x03AD - 0x0388},
    {0x038C, 0x038C, Parity::All, 0x03CC - 0x038C},
    {0x038E, 0x038F, Parity::All, 0x03CD - 0x038E},
    {0x0391, 0x03A1, Parity::All, 32},
    {0x03A3, 0x03AB, Parity::All, 32},
    {0x0400, 0x040F, Parity::All, 80},
    {0x0410, 0x042F, Parity::All, 32},
    {0x0460, 0x0481, Parity::Even, 1},
    {0x048A, 0x04BF, Parity::Even, 1},
    {0x04C0, 0x04C0, Parity::All, 0x04CF - 0x04C0},
    {0x04C1, 0x04CE, Parity::Odd, 1},
    {0x04D0, 0x04FF, Parity::Even, 1},
};

// The first range that fits in both bounds and parity decides; a parity mismatch moves on to the
// next range.
template <std::size_t N>
char32_t MapCase(char32_t c, const CaseRange (&table)[N]) {
  for (const CaseRange& range : table) {
    if (c < range.first || c > range.last) continue;
    if (range.parity == Parity::Even && c % 2 != 0) continue;
    if (range.parity == Parity::Odd && c % 2 == 0) continue;
    // Computed as int because delta may be negative and char32_t is unsigned.
    return static_cast<char32_t>(static_cast<int>(c) + range.delta);
  }
  return c;
}

// The code point at text[at] and its length in bytes; length 0 for bytes that are not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  // A continuation byte, 0x80 to 0xBF, cannot start a character and gets length 0.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // The bounds test comes before any continuation byte is read, so a sequence cut off at the end
  // is refused.
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {0, 0};
  // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t c = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by length: the lowest value that needs that many bytes. C0 80 decodes to 0, below
  // 0x80, and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

// Expects a valid code point, as DecodeUtf8 and the tables provide. U+0416 becomes D0 96: 0xC0 |
// 0x10, then 0x80 | 0x16.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

template <std::size_t N>
std::string ConvertCase(std::string_view text, const CaseRange (&table)[N]) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    auto [c, length] = DecodeUtf8(text, at);
    // An invalid byte is copied unchanged and decoding resumes at the next one, so damaged text
    // loses nothing.
    if (length == 0) {
      out += text[at++];
      continue;
    }
    AppendUtf8(out, MapCase(c, table));
    at += length;
  }
  return out;
}

}  // namespace

std::string Extensions::ToLowerUS(std::string_view text) { return ConvertCase(text, kToLower); }
std::string Extensions::ToUpperUS(std::string_view text) { return ConvertCase(text, kToUpper); }

void Extensions::SetAlpha(platform::ui::Image* image, float alpha) {
  if (image) image->SetAlpha(alpha);
}

void Extensions::DestroyAllChildren(platform::Transform* transform) {
  if (!transform) return;
  // A copy: the list is the engine's, and destruction may reorder it.
  const std::vector<platform::Transform*> children = transform->children();
  for (platform::Transform* child : children) {
    // Switched off first, so the child is inactive whenever the destruction itself takes effect.
    child->gameObject()->SetActive(false);
    platform::Destroy(child->gameObject());
  }
}
