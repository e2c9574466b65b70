// What assistive technology is told about a picture box that is one option
// of a choice: a radio button named by its label's text, whether it is the
// chosen one, and a toggle action that clicks it. (Picture buttons are
// accessibility.h's.)
#pragma once

#include <QString>

namespace platform {

class PictureBox;

void setAccessibleOption(PictureBox& option, const QString& name);
// Whether the option is the chosen one; announced as a change of state.
void setAccessibleChecked(PictureBox& option, bool checked);

} // namespace platform
