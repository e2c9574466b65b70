#pragma once

#include <QString>

namespace sheet {

// Every file the program saves is written to "<file>.XXXXXX" beside it and
// renamed into place; a save that was killed leaves that temporary behind.
// Removes the ones of path that nobody has touched for a minute (they
// belong to no save still running). Call it before saving path.
void removeStaleSaveTemporaries(const QString& path);

} // namespace sheet
