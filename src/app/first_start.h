// The first start of an installed copy. The package puts a title beside the
// program (share/varnelle/title next to its bin folder); a copy that finds
// no settings file runs the install step for that title itself, as a CD in
// drive D: for a single user, and starts without a set-up of the user's.
#pragma once

#include <QString>

namespace app {

// The title installed with a program in programFolder: the folder that the
// package puts at <prefix>/share/varnelle/title for <prefix>/bin, when it
// holds the CD marker program\varnelle.exe; empty otherwise (as in a build
// tree).
QString InstalledTitle(const QString& programFolder);

// Runs the install tool that lies in programFolder beside the program for
// title: drive D: is a CD drive holding title, and the settings file names
// it for the single user. The tool writes into the Windows directory and
// the program's folder of this process's environment. False, with what went
// wrong in error, when the tool is missing or fails.
bool WriteFirstSettings(const QString& programFolder, const QString& title, QString* error);

} // namespace app
