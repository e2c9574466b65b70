// What assistive technology is told about the program's combo boxes (the
// typed-in box and the drop-down list): the box's name is the text of its
// label, its value the text in its field. Qt's own interface names such a
// box by its text on this desktop.
#pragma once

namespace platform {

// Installs the interface once; the boxes' constructors call it.
void installAccessibleComboBoxes();

} // namespace platform
