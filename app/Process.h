// The program as a process: its standard descriptors, what it prints, and the signals that ask it
// to stop. Each is something a run can be handed broken (stdout closed or full, a SIGTERM in the
// middle of a save), and the run must still end saying what happened.
#pragma once

#include <string>
#include <string_view>

namespace furrow::app {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file opened
// later takes one of their numbers (the trace would receive what is printed, a save's temporary
// file the error messages). Call before anything else opens a file.
void fillStandardDescriptors();

// Writes `text` to the standard output, every byte, checked. False once any write has failed;
// outputError() then says why, and nothing more is written.
bool say(std::string_view text);
const std::string& outputError();

// SIGTERM, SIGINT and SIGHUP are noted, not obeyed at once: the run finishes its frame, makes its
// last save and ends with 128 + the signal's number (one already ignored, as under nohup, stays so).
// SIGPIPE is ignored, so that output to a closed pipe is a write that fails (and is reported), not
// a silent end.
void catchEndingSignals();
// The signal that asked the run to stop, or 0.
int endingSignal();
// Its name, for the message: "SIGTERM".
std::string signalName(int signal);

}  // namespace furrow::app
