// The end of the session, which asks nothing: SIGTERM, or the desktop logging
// out. Every changed level's recovery copy is written, so that the next start
// offers them all, and then the program ends.
#pragma once

#include <functional>

class OpenLevels;

// Installs the handlers; then runs after the copies are written (the
// program's own quits the event loop).
void keep_levels_at_session_end(OpenLevels &levels, std::function<void()> then);
