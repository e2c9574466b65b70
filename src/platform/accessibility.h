// The program's windows and picture buttons as assistive technology sees
// them: a window is a frame (or a dialog) with its caption as its name; a
// picture button is a push button with a name (the word on its face), a
// description, and a press action that acts like a click with the mouse; a
// picture option is a radio button named by its label; a picture that shows
// something (a chart, a segment of the demonstration) is an image. Each of
// them can carry the words of the picture it shows (picture_words.h).
#pragma once

#include <QAccessible>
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

// Marks a picture (a PictureBox or an ImageEffectControl) as an image.
void setAccessibleImage(QWidget& picture);

// What a picture shows, in words: WIDGET (a picture button, an image or a
// window of the kinds above) shows the picture file PICTUREPATH (a DOS
// path). Its name becomes NAMEPATTERN with the picture's title for "%1" (an
// empty pattern keeps the name it has); with DESCRIBE, its description
// becomes the picture's other words, followed by the description it had
// (what pressing it does). The words are read from the file beside the
// picture when assistive technology first asks for them, so that showing a
// picture costs nothing more without it. Where the picture has no words,
// the name and description stay as they were; an empty path takes the
// words away. Screen readers are told of the change.
void setAccessibleWords(QWidget& widget, const QString& picturePath,
                        const QString& namePattern = QStringLiteral("%1"), bool describe = true);

// The name or description of WIDGET with the words of its picture, as
// setAccessibleWords gives them; OTHERWISE where they give none. For the
// accessible interfaces of the program's controls.
QString accessibleText(QWidget& widget, QAccessible::Text text, const QString& otherwise);

} // namespace platform
