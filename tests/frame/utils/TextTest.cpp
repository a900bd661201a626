#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "frame/Extensions.h"
#include "support/AppFixture.h"

namespace {

using testing_support::LogCapture;

TEST(FormatTest, PlaceholdersAreFilledByIndex) {
  platform::log::SetStderrEnabled(false);
  struct Case {
    std::string expected;
    std::string actual;
  };
  const Case cases[] = {
      {"Slot 3", Extensions::format("Slot {0}", 3)},
      {"b a b", Extensions::format("{1} {0} {1}", "a", std::string("b"))},
      {"show PopupType", Extensions::format("show {0}", std::string_view("PopupType"))},
      {"2.5 and 3 and -1", Extensions::format("{0} and {1} and {2}", 2.5f, 3.0, -1L)},
      {"True/False", Extensions::format("{0}/{1}", true, false)},
      {"[   7] [7   ]", Extensions::format("[{0,4}] [{0,-4}]", 7)},
      {"{0} {x}", Extensions::format("{{0}} {{{0}}}", "x")},
      {"12", Extensions::format("{0:D2}", 12)},  // format parts are not interpreted
      {"no placeholders", Extensions::format("no placeholders")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, PlaceholdersThatCannotBeFilledStayAsWrittenWithAWarning) {
  platform::log::SetStderrEnabled(false);
  const std::pair<std::string, std::string> cases[] = {
      {"{1} of {0}", "{1} of a"},   // no second argument
      {"{-1}", "{-1}"},
      {"{x}", "{x}"},
      {"open { brace", "open { brace"},
      {"close } brace", "close } brace"},
      {"{0", "{0"},
      {"{{0} {0}", "{0} a"},  // "{{" is a literal brace, then "0}" has a stray closer
  };
  for (const auto& [pattern, expected] : cases) {
    LogCapture log;
    EXPECT_EQ(Extensions::format(pattern, "a"), expected) << pattern;
    EXPECT_TRUE(log.Contains("WARNING [Extensions] => format \"" + pattern + "\"")) << pattern;
  }
}

struct CaseConversion {
  const char* text;
  const char* upper;
  const char* lower;
};

// UTF-8 escapes keep the table readable on any terminal.
const CaseConversion kCaseTable[] = {
    {"Hello, World 42!", "HELLO, WORLD 42!", "hello, world 42!"},
    {"i", "I", "i"},
    {"I", "I", "i"},
    {"\u0131", "I", "\u0131"},                     // dotless i
    {"\u0130", "\u0130", "i"},                     // capital I with dot
    {"\u00e7\u011f\u00f6\u015f\u00fc", "\u00c7\u011e\u00d6\u015e\u00dc", "\u00e7\u011f\u00f6\u015f\u00fc"},
    {"stra\u00dfe", "STRA\u00dfE", "stra\u00dfe"},  // sharp s has no one-letter capital
    {"\u00ff\u0178", "\u0178\u0178", "\u00ff\u00ff"},
    {"\u03c3\u03c2\u03ac", "\u03a3\u03a3\u0386", "\u03c3\u03c2\u03ac"},
    {"\u041f\u0440\u0438\u0432\u0435\u0442\u0451", "\u041f\u0420\u0418\u0412\u0415\u0422\u0401",
     "\u043f\u0440\u0438\u0432\u0435\u0442\u0451"},
    {"\u00d7\u00f7\U0001F354", "\u00d7\u00f7\U0001F354", "\u00d7\u00f7\U0001F354"},  // no case
    {"a\xff" "b\xc3", "A\xff" "B\xc3", "a\xff" "b\xc3"},  // bytes that are not UTF-8 stay as they are
    {"\xc0\xaf" "z", "\xc0\xaf" "Z", "\xc0\xaf" "z"},      // an overlong form is not a letter
    {"", "", ""},
};

void ExpectFixedCaseRules() {
  for (const CaseConversion& c : kCaseTable) {
    EXPECT_EQ(Extensions::ToUpperUS(c.text), c.upper) << c.text;
    EXPECT_EQ(Extensions::ToLowerUS(c.text), c.lower) << c.text;
  }
}

TEST(CaseTest, FixedRulesForLettersOfSeveralScripts) { ExpectFixedCaseRules(); }

// A ctype that cases the Turkish way, for processes where no Turkish locale is installed: a
// conversion that consulted the C++ locale would give it away.
class TurkishCtype : public std::ctype<char> {
 protected:
  char do_toupper(char c) const override { return c == 'i' ? '?' : std::ctype<char>::do_toupper(c); }
  const char* do_toupper(char* low, const char* high) const override {
    for (char* p = low; p != high; ++p) *p = do_toupper(*p);
    return high;
  }
  char do_tolower(char c) const override { return c == 'I' ? '?' : std::ctype<char>::do_tolower(c); }
  const char* do_tolower(char* low, const char* high) const override {
    for (char* p = low; p != high; ++p) *p = do_tolower(*p);
    return high;
  }
};

TEST(CaseTest, TheProcessLocaleIsNeverConsulted) {
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const std::locale savedCpp;

  if (std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr) {
    ExpectFixedCaseRules();
  }
  std::setlocale(LC_ALL, savedC.c_str());

  std::locale::global(std::locale(std::locale::classic(), new TurkishCtype));
  ASSERT_EQ(std::toupper('i', std::locale()), '?') << "the stand-in locale is in place";
  ExpectFixedCaseRules();

  std::locale::global(savedCpp);
  std::setlocale(LC_ALL, savedC.c_str());
}

}  // namespace
