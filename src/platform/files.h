// Files the program saves: written whole, and the copy a save replaces kept
// beside it.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes as the host file path whole: flushed and synced in a
// temporary file beside it, then renamed into place. False, with the
// system's description of what failed in *error, when the old file stays.
bool WriteWholeFile(const QString& hostPath, const QByteArray& bytes, QString* error = nullptr);

// Keeps the host file path as the host file place, replacing what place
// held, in one step: a hard link renamed over place, or a whole copy where
// the disk has no links. "" or why it could not be kept.
QString KeepFileAs(const QString& hostPath, const QString& place);

} // namespace platform
