// Picture boxes that act as buttons or as choices get what an assistive
// tool needs: a role (push button or radio button), a name, the checked
// state of a choice, and a "press" action that clicks them as the mouse
// would (mouse down, mouse up, click).
#pragma once

#include <QString>

namespace platform {

class PictureBox;

// A picture box acting as a push button, named by the word on its face.
void setAccessibleButton(PictureBox& box, const QString& name);
// A picture box acting as one choice of a group, named by its label's text.
void setAccessibleOption(PictureBox& box, const QString& name);
// The checked state of a choice; assistive tools are told when it changes.
void setAccessibleChecked(PictureBox& box, bool checked);
bool accessibleChecked(const PictureBox& box);

} // namespace platform
