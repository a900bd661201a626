#pragma once
// The commit the program was built from, as `git describe --always --dirty` gave it at build time
// ("unknown" when built outside a git checkout). Shown by --version and written into the balance
// simulator's records, so a figure can be traced to the code that made it.
#include <string_view>

namespace platform {

std::string_view BuildCommit();

}  // namespace platform
