// Running the outside programs mediagen relies on (espeak-ng, ffmpeg).
#pragma once

#include <QString>
#include <QStringList>

namespace mediagen {

// Runs PROGRAM with ARGS and waits for it; false with ERROR set when it is
// missing, fails or exits with a non-zero code.
bool runProgram(const QString& program, const QStringList& args, QString* error);

} // namespace mediagen
