// What assistive technology is told about a picture box that acts as a
// push button or as one option of a choice: its name (the word on the
// button's face, the text of the option's label), its role, whether it is
// available or chosen, and a press action that clicks it.
#pragma once

#include <QString>

namespace platform {

class PictureBox;

enum class PictureRole {
    Button, // a push button
    Option, // one option of a choice (a radio button)
};

void setAccessiblePicture(PictureBox& box, PictureRole role, const QString& name);
// Whether an option is the chosen one; announced as a change of state.
void setAccessibleChecked(PictureBox& box, bool checked);

} // namespace platform
