// The end of the session, which asks nothing: SIGTERM, or the desktop logging
// out. Every changed level's recovery copy is written, so that the next start
// offers them all, and then the program ends.
#pragma once

#include <functional>

class OpenLevels;

// Installs the handlers; then runs after the copies are written. By default
// the event loop ends with no window closed: a window closed would ask.
void keep_levels_at_session_end(OpenLevels &levels, std::function<void()> then = {});
