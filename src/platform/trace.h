// An opt-in trace for diagnosing problems and for black-box tests: when the
// environment variable VARNELLE_TRACE names a file, every traced event
// appends one line "<word> <text> @<ms>", ms being the program clock's
// milliseconds since the program started. Off by default.
#pragma once

#include <QString>

namespace platform {

bool traceEnabled();
// Appends "word text @ms" (or "word @ms" for an empty text) and flushes.
void trace(const QString& word, const QString& text = {});

} // namespace platform
