// Picture buttons as assistive technology sees them: a push button with a
// name (the word on its face), a description, and a press action that acts
// like a click with the mouse.
#pragma once

#include <QString>

namespace platform {

class PictureBox;

// Marks a picture as a button and names it. The press action sends the
// picture's mouse down, mouse up and click, as a click with the mouse does.
void setAccessibleButton(PictureBox& picture, const QString& name, const QString& description);

} // namespace platform
