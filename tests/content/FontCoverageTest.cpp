// The packaged fonts are cut down to the characters the game can show: every character of every
// packaged text (the configurations, catalogues, episodes, food names) and of the game's own
// sources must still have its glyph in each packaged font.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The code points of UTF-8 text; a broken sequence counts as U+FFFD.
void AddCodePoints(const std::string& text, std::set<std::uint32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.insert(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (cp >= 0x20) out.insert(cp);
    i += extra + 1;
  }
}

TEST(FontCoverageTest, EveryCharacterOfTheGamesTextsIsInEveryPackagedFont) {
  const fs::path root(QUOBBLE_SOURCE_DIR);
  std::set<std::uint32_t> used;
  for (int c = 0x20; c < 0x7F; ++c) used.insert(c);
  size_t files = 0;
  for (const char* folder : {"resources", "src"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".json" && ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      AddCodePoints(std::string(std::istreambuf_iterator<char>(in), {}), used);
      ++files;
    }
  }
  ASSERT_GT(files, 100u);
  ASSERT_EQ(TTF_Init(), 0);
  size_t fonts = 0;
  for (const auto& entry : fs::directory_iterator(root / "resources" / "Fonts")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".ttf" && ext != ".otf") continue;
    TTF_Font* font = TTF_OpenFont(entry.path().string().c_str(), 32);
    ASSERT_NE(font, nullptr) << entry.path();
    ++fonts;
    for (std::uint32_t cp : used)
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << entry.path().filename() << " lacks U+" << std::hex << cp;
    // What a configuration from the host may still bring: accented Latin letters and the euro sign.
    if (entry.path().filename().string().rfind("Lato", 0) == 0) {
      for (std::uint32_t cp : {0xE9u, 0xF1u, 0x141u, 0x20ACu, 0x2026u}) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << entry.path().filename() << " lacks U+" << std::hex << cp;
      }
    }
    TTF_CloseFont(font);
  }
  EXPECT_EQ(fonts, 4u);
  TTF_Quit();
}

}  // namespace
