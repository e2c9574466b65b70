// Sectioned settings files read and written with the rules of the Windows
// profile functions, so that settings files made for the original system
// read the same here.
#pragma once

#include <QString>

namespace platform {

// The Windows directory as a DOS path without a trailing backslash
// ("C:\WINDOWS"); the drive table maps it to the host folder that holds
// varnelle.ini (see dos.h).
QString GetWindowsDirectory();

// Reads section/key of file into returned and gives its length. Sections and
// keys match without regard to case; blanks around keys and values are
// trimmed and one matching pair of quotes around a value is removed. A key
// present with an empty value reads as "". A missing key, section or file
// gives def. The result is cut to size - 1 characters, as a buffer of size
// characters with its terminating zero would hold. A file name without a
// drive or folder is looked up in the Windows directory.
int GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                            QString& returned, int size, const QString& file);

// Writes key=value into section of file. The file and the section are created
// when missing (a new section goes at the end); an existing key keeps its
// line, spelling and place, and every other line of the file is kept as it
// was. The file is written whole (flushed and synced, then renamed into
// place), so a failed write leaves the old file intact. Returns 0 on
// failure, non-zero on success.
int WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                              const QString& file);

// Why the last WritePrivateProfileString that failed could not write, in the
// system's words ("No space left on device"); "" after a write that worked.
QString LastProfileWriteError();

} // namespace platform
