// Reading the plain-text sources of content/: records are the non-empty
// lines that do not start with '#', fields are separated by '|'.
#pragma once

#include <QString>
#include <QStringList>

namespace mediagen {

// The records of a source file, trimmed; sets ERROR when it cannot be read.
QStringList recordsOf(const QString& path, QString* error);

// The '|'-separated fields of a record, trimmed.
QStringList fieldsOf(const QString& record);

} // namespace mediagen
