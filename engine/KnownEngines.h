#pragma once
// The USI engines a new user probably has: Debian's packaged ones in /usr/games and any program
// on the search path named like a known engine. The game settings list them on the first start.

#include <string>
#include <vector>

namespace kesuramo {

// Absolute paths of executable files, the packaged engines first, then the search path's finds in
// its order; a file reached twice (through /usr/games on the path, or a link) is listed once.
// searchPath is a PATH value: folders separated by ':'; relative folders are skipped.
std::vector<std::string> findKnownEngines(const std::string& searchPath);

} // namespace kesuramo
