// The procedures every window and class of the program calls: settings,
// window placement, the two message-box entries, the orderly end of the
// program and small string routines. The sound procedures are in sounds.h.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace platform {
class Form;
struct OFSTRUCT;
} // namespace platform

namespace app {

// Reads section/key of varnelle.ini in the Windows directory; a missing key,
// section or file reads as one space.
QString ReadSetting(const QString& section, const QString& key);
// Writes section/key of varnelle.ini; false when the write failed.
bool WriteSetting(const QString& section, const QString& key, const QString& value);
// The Windows directory with a trailing backslash (or empty).
QString WindowsDirectory();

// The open-file record that every existence probe of the program shares.
platform::OFSTRUCT& sharedOfs();

// Places a window in the middle of the screen, in twips, without rounding.
void CentreWindow(platform::Form& form);
// Keeps a window above every window that is not topmost.
void MakeTopmost(QWidget& window);

// The program's message box: prompt, a message-box style number and a
// title. AskMessage returns the button code (1 OK, 2 Cancel, 6 Yes, 7 No).
int AskMessage(const QString& prompt, int style, const QString& title);
void ShowMessage(const QString& prompt, int style, const QString& title);

// Unloads the program's windows in their fixed order, drops the network
// connection of a network installation and ends the program with an exit
// status: 0 for an ordinary end, kExitFatal after a message that the
// program cannot run.
constexpr int kExitFatal = 1;
[[noreturn]] void ExitProgram(int exitStatus = 0);

// Removes every ch from text, trimming blanks around the pieces between.
QString RemoveCharacter(const QString& text, const QString& ch);
// A directory path that does not exist yet, numbered in its last characters
// so that the name keeps its length; stored back into dir. A path for which
// alsoTaken answers true counts as existing.
QString UniqueDirectory(QString& dir,
                        const std::function<bool(const QString&)>& alsoTaken = nullptr);
// The first n characters of text as a reader counts them (a letter with its
// accents, an emoji with its modifiers), never part of one.
QString LeftCharacters(const QString& text, int n);
// The text of a zero-terminated UTF-8 string (as the hypertext control
// passes hotspot data).
QString PointerToString(const char* pointer);
// The high and low 16 bits of a 32-bit value as signed 16-bit values.
int16_t HighWord(int32_t v);
int16_t LowWord(int32_t v);

} // namespace app
