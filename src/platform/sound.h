// The Windows sound functions the program calls: sndPlaySound for the
// background sound, waveOutGetNumDevs, and mciSendString, a small
// interpreter of the MCI command strings the program sends (open with type
// and alias, play with and without wait, stop, pause, resume, seek, close,
// set time format, status, setvideo palette, realize).
#pragma once

#include <QString>

namespace platform {

constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_MEMORY = 0x0004;
constexpr unsigned SND_LOOP = 0x0008;
constexpr unsigned SND_NOSTOP = 0x0010;

// Plays a wave file (DOS path). A null or empty path stops the sound that is
// playing. Without SND_ASYNC the call returns when the sound has ended;
// SND_LOOP (with SND_ASYNC) repeats it until the next call; SND_NOSTOP
// fails instead of cutting off a sound that plays. False when the file
// cannot be played (there is no default sound to fall back on).
bool sndPlaySound(const QString& path, unsigned flags);

// The number of wave output devices.
unsigned waveOutGetNumDevs();

// Carries out one MCI command string; 0 on success, otherwise an MCI error
// code. ret, when given, receives the command's text result.
long mciSendString(const QString& command, QString* ret = nullptr);

// The text of an MCI error code.
QString mciGetErrorString(long error);

} // namespace platform
