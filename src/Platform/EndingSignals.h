#pragma once

namespace quillory {

// The session ending, a closed terminal and Ctrl+C (SIGTERM, SIGHUP, SIGINT) end the application as a
// quit does: the event loop ends, and what waits on aboutToQuit (the text typed since the last pause)
// is stored. A second such signal ends the process at once. Once per process; needs the application.
void quitOnEndingSignals();

}  // namespace quillory
