// An opt-in trace for diagnosing problems and for black-box tests: when the
// environment variable VARNELLE_TRACE names a file, every traced event
// appends one line "<word> <text> @<ms>", ms being the program clock's
// milliseconds since the program started. Off by default.
//
// The words: load, show, hide, unload NAME (every window, from the window
// model); msgbox TEXT<TAB>STYLE<TAB>TITLE when a message box shows and
// answer CODE when it closes; jump KEY for every storyboard the navigator
// shows; segment N (the demonstration); media EVENT PATH; home PATH;
// start; guide ...; pane-error TEXT; end CODE.
#pragma once

#include <QString>
#include <functional>

namespace platform {

bool traceEnabled();
// Appends "word text @ms" (or "word @ms" for an empty text) and flushes.
void trace(const QString& word, const QString& text = {});

// Ends the trace: nothing after this call is written (the end of the
// program calls it once "end CODE" is written, so that the windows it
// takes down leave no lines).
void closeTrace();

// Sees every traced event (word and text, before the line is written),
// whether a trace file is open or not; tests follow the program with it.
// nullptr removes it.
using TraceObserver = std::function<void(const QString& word, const QString& text)>;
void setTraceObserver(TraceObserver observer);

} // namespace platform
