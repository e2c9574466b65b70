// DOS paths on the host. The program keeps the paths of the original system
// ("D:\program\varnelle.exe", "\\SERVER\SHARE"); this layer maps them to host
// folders through a drive table and a share table kept in the platform file
// (platform.ini in the Windows directory), and matches every component of a
// path without regard to case, as the original file system did.
//
// Platform file:
//   [drives]       D=cdrom,/host/folder      (types: removable, fixed, remote, cdrom)
//   [shares]       \\VNSERVER\VARNELLE=/host/folder
//   [connections]  F=\\VNSERVER\VARNELLE     (connected before the program starts)
// Two folders are always there: C:\WINDOWS is the Windows directory and
// C:\VARNELLE the program's own folder (both on the fixed drive C:).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

// Host folder of the Windows directory: $VARNELLE_WINDOWS, else
// $XDG_CONFIG_HOME/varnelle (~/.config/varnelle).
QString windowsHostDir();
// Host folder of the program's own folder: $VARNELLE_PROGRAM, else
// $XDG_DATA_HOME/varnelle (~/.local/share/varnelle).
QString programHostDir();
// The program's own folder as the program sees it.
QString programDosDir();

namespace dos {

// Re-reads the platform file and forgets connections made by this process,
// the current drive and the current directories.
void reset();

// The host path of a DOS path (absolute, drive-relative or relative to the
// current directory; '/' is taken as '\'); empty when the drive or share is
// unknown. Components that exist are found without regard to case; the rest
// are appended as given, so the result can name a file to be created.
QString hostPath(const QString& dosPath);
bool fileExists(const QString& dosPath);
// A host path with each existing component found without regard to case
// (for paths that tools and tests give as host paths).
QString matchHostPath(const QString& hostPath);
bool directoryExists(const QString& dosPath);

// The current drive letter and the current directory of a drive ("D:\SUB").
QChar currentDrive();
QString CurDir(QChar drive = QChar());
// Error 76 (path not found) when the drive or folder cannot be reached.
constexpr int kPathNotFound = 76;
int ChDrive(const QString& drive);
int ChDir(const QString& path);

// Creates a folder (its parent must exist); false on failure.
bool MkDir(const QString& dosPath);

// The host folders that the drive table and the share table map drives and
// shares to (the floppy's stand-in among them), cleaned.
QStringList mappedFolders();

} // namespace dos

// --- File probes ------------------------------------------------------------

// The open-file record of the original file call; only ever written.
struct OFSTRUCT
{
    uint8_t cBytes = 136;
    uint8_t fFixedDisk = 0;
    uint16_t nErrCode = 0;
    char szPathName[128] = {};
};

constexpr unsigned OF_READ = 0x0000;
constexpr unsigned OF_EXIST = 0x4000;
constexpr int HFILE_ERROR = -1;

// Opens a file for reading: a handle, or HFILE_ERROR. With OF_EXIST the file
// is only probed and closed again (the handle returned is still positive).
int OpenFile(const QString& dosPath, OFSTRUCT& ofs, unsigned mode);
int _lclose(int handle);

// --- Drives and network connections -----------------------------------------

constexpr int DRIVE_NONE = 0;
constexpr int DRIVE_REMOVABLE = 2;
constexpr int DRIVE_FIXED = 3;
constexpr int DRIVE_REMOTE = 4;
constexpr int DRIVE_CDROM = 5;

// Type of drive number n (0 = A:).
int GetDriveType(int driveNumber);

constexpr int WN_SUCCESS = 0;
constexpr int WN_NOT_CONNECTED = 48;
constexpr int WN_BAD_NETNAME = 50;
constexpr int WN_BAD_LOCALNAME = 51;
constexpr int WN_ALREADY_CONNECTED = 52;

// Connects a share to a drive ("F:"); names may end in a zero character, as
// the original calls passed them. The connection lasts for the process.
int WNetAddConnection(const QString& netPath, const QString& password, const QString& localName);
// Writes the share connected to localName, followed by a zero character,
// over the start of buffer (its other characters stay), and sets size to
// the length written. WN_NOT_CONNECTED for a drive with no connection.
int WNetGetConnection(const QString& localName, QString& buffer, int& size);
int WNetCancelConnection(const QString& name, bool force);

} // namespace platform
