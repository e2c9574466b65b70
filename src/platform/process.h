// The end of the program as a seam call: the program ends through here, so
// that tests can see it end without losing their own process.
#pragma once

#include <functional>

namespace platform {

// Writes "end <code>" to the trace (after "unload NAME" for each window
// whose unload is in progress), hides every window and ends the process at
// once with the exit code. Never returns.
[[noreturn]] void EndProgram(int code = 0);

// Tests install a handler that throws, to observe the end and carry on;
// a handler that returns still lets the process end.
void setEndProgramHandler(std::function<void(int code)> handler);

} // namespace platform
