/*
 * Writes text to a temporary file and renames it into place.
 */
#include "simulator/Files.h"

#include <fstream>

namespace simulator {

bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename; a failed write returns early and leaves
    // the destination as it was.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) error = "cannot write " + file.string() + ": " + ec.message();
  return !ec;
}

}  // namespace simulator
