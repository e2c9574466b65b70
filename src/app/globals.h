// The run-time state every window and class of the program reads: filled by
// the start-up, the sign-in and the options window.
#pragma once

#include <QString>

namespace app {

inline QString strHomePath;   // home of the title: CD drive or mapped network drive
inline bool bNetwork = false; // the title runs from a network server
inline bool bPrintAllowed = false;
inline bool bWaveDevice = false;
inline QString strUserName;   // "ADMIN" or the user's name in upper case
inline QString strDataFile;   // full path of the user's data workbook
inline QString strStoryboard; // key of the storyboard to resume at
inline QString strBookmark;
inline bool bPlaySounds = false;
inline bool bShowTips = false;
inline bool bSaveData = false;
inline bool bSoundLooping = false;
inline bool bSoundSuspended = false;

// The user's workbook that was missing when the main window opened the
// figures, so that the empty set was supplied instead (its DOS path), and,
// once the user chose to keep a workbook that turned up there later, where
// this session's figures are saved instead.
inline QString strMissingDataFile;
inline QString strSaveBeside;

// The command line after the program name, arguments joined by blanks,
// as the original program received it (" k" makes the demonstration loop).
inline QString strCommandLine;
// Start the interactive guide instead of the demonstration (--guide).
inline bool bGuideStart = false;

// Back to the state at launch (every flag false, every text empty, the
// program speaking English).
void resetGlobals();

} // namespace app
