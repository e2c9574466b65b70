// The program's windows and picture buttons as assistive technology sees
// them: a window is a frame (or a dialog) with its caption as its name; a
// picture button is a push button with a name (the word on its face), a
// description, and a press action that acts like a click with the mouse; a
// picture option is a radio button named by its label.
#pragma once

#include <QString>

class QWidget;

namespace platform {

class PictureBox;

// Marks a picture as a button and names it. The press action sends the
// picture's mouse down, mouse up and click, as a click with the mouse does.
void setAccessibleButton(PictureBox& picture, const QString& name, const QString& description);

// Marks a picture as one option of a choice (a radio button) named by its
// label's text; its toggle action clicks it as the press of a button does.
void setAccessibleOption(PictureBox& picture, const QString& name);
// Whether the option is the chosen one; announced as a change of state.
void setAccessibleChecked(PictureBox& picture, bool checked);

// Makes a top-level window a frame (dialog = false) or a dialog for
// assistive technology; its name is its caption.
void setAccessibleWindow(QWidget& window, bool dialog);

} // namespace platform
