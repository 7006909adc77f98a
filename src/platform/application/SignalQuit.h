#pragma once
// Ends the message loop when the process gets SIGTERM, SIGINT or SIGHUP, so that the program ends the
// ordinary way and its exit procedures run. The signal is only noted in the handler; the loop acts on
// it between events, so a handler that is running (a frame transfer, say) always runs to its end. A
// picture being decoded is the one exception: its decode is told to stop at once (DecodeStop.h), so
// that a huge or hostile file cannot keep the program from ending.

namespace platform {

// Call once, after the QApplication exists.
void QuitOnTerminationSignals();

// True once such a signal has been acted on. A signal taken during the start-up (while its error box
// is shown) ends that box; the program main then ends without running the message loop.
bool TerminationRequested();

}  // namespace platform
