// Writing a file whole: the bytes go to a temporary file beside it, are
// flushed and synced to the disk, and only then take the file's place. A
// full disk, a failed write or a killed process leaves the old file as it
// was. Every file the program and its tools save is written this way.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <span>

namespace sheet {

// Writes bytes as the file path. False when the file could not be written
// whole, with the system's description of what failed in *error ("No space
// left on device"); path is then untouched.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a file given in pieces, written one after the other.
bool writeWholeFile(const QString& path, std::span<const QByteArray> pieces,
                    QString* error = nullptr);

// The steps of a write, in their order.
enum class WriteStep { Open, Write, Flush, Sync, Replace };

// A stand-in for a failing disk, for tests: called at each step of every
// writeWholeFile with the file's path. A non-empty result makes that step
// fail with the text as the system's description; nullptr removes it.
using WriteFault = std::function<QString(const QString& path, WriteStep step)>;
void setWriteFault(WriteFault fault);

} // namespace sheet
