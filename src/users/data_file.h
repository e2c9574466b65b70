// Where each user's figures live: the set-up of a new user's data workbook
// for the chosen save mode, the path the main window reads at start, the
// saving of the resume point and the workbook, the exit rule and the
// options flow that changes the save mode, tips and sounds.
#pragma once

#include <QString>
#include <functional>

namespace platform {
class Spreadsheet;
}

namespace users {

// Save modes: the hard disk, a floppy disk in drive A:, or nowhere.
enum SaveModes { kSaveHardDisk = 0, kSaveFloppy = 1, kSaveNothing = 2 };

// The empty workbook every user starts from: in the program folder's Admin
// folder, or the title's own copy where the program folder has none.
QString TemplateFile();

// Copies the template to a DOS path in one step (the target is whole or
// untouched). Returns "" or the description of the error that stopped it.
QString CopyTemplate(const QString& target);

// Writes File and Save for a new user's mode and puts a copy of the
// template where the mode keeps the workbook (a floppy user's file is named
// after the user's folder, and a file of that name on the disk is kept).
// False when the settings or the workbook in the user's folder could not be
// written, with what failed and where in *failure.
bool SetUpDataFile(const QString& strName, int nMode, QString* failure = nullptr);

// What a failed write of the settings file tells the user: the file and the
// system's reason.
QString SettingsWriteFailure();

// The workbook the main window reads: the user's own, or after a question
// the empty template (the answer No ends the program).
QString GetDataFile();

// Gives the workbook on screen the calculators' labels and notes of the
// language spoken, from the title's template of that language
// (Admin\fr\varnelle.vts beside the English Admin\varnelle.vts), keeping
// every figure the user typed; with no template of that language, the
// English labels. OpenDataFile does it for every workbook it opens.
void RelabelDataFile(platform::Spreadsheet& ssObject);

// Reads the user's workbook (as GetDataFile chooses it) into the workbook
// control. A workbook of the user's that does not read is left as it is;
// the user hears why and may open the copy of the previous save or an empty
// set. An empty set that cannot be read ends the program with a message.
void OpenDataFile(platform::Spreadsheet& ssObject);

// The current save mode, derived from the run-time state.
int CurrentSaveMode();

// Writes the resume point and, when saving is on, the workbook, keeping the
// workbook it replaces beside it (".bak", or ".damaged" for one that did not
// read). A workbook that turned up after the empty set was supplied is
// replaced only when the user says so. False when a write failed and the
// user chose to stay in the program.
bool SaveProfile(const QString& currentStoryboard, platform::Spreadsheet& ssObject);

// The question the main window asks when it is closed; true when it may
// close (with what SaveProfile had to save written).
bool ExitRule(const QString& currentStoryboard, platform::Spreadsheet& ssObject);

// Applies a save mode chosen in the options window to the run-time state
// and the user's profile; no file is copied or written.
void ApplySaveMode(int nMode);

// What the options window needs from the main window.
struct OptionsHooks
{
    std::function<void()> pauseVideo;
    std::function<void()> buttonSound;
    std::function<void()> resumeVideo;
    // SaveProfile with the main window's storyboard and workbook.
    std::function<bool()> saveProfile;
    // The language was changed: the main window speaks it.
    std::function<void()> languageChanged;
};

// The main window's Options button: the options window and the writing of
// what changed.
void OptionsFlow(const OptionsHooks& hooks);

} // namespace users
