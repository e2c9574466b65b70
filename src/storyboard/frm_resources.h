// The hidden resource window: it holds the element layout table in its
// spreadsheet control ssElementsLayout, read from the title's home
// directory when the window loads, the reader that turns the table into
// storyboards, and the faces of the main window's buttons.
#pragma once

#include "platform/forms.h"
#include "platform/spreadsheet.h"
#include "storyboard/element_layout.h"

#include <QPixmap>
#include <memory>

class frmResources : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmResources";
    // Where the table lies under the home path: the native workbook or the
    // persisted record stream, told apart by their contents.
    static constexpr const char* kLayoutFile = "\\program\\layout.vts";

    frmResources();
    ~frmResources() override;

    // Paints the command buttons' faces, with the words of the language
    // spoken (the window does it when it is made).
    void PaintFaces();

    platform::Spreadsheet* ssElementsLayout;

    // Reads the table again from strHomePath; 0, or the control's file
    // error (20011) with the table left empty.
    int LoadLayoutTable();
    // 0 when the table was read, else the control's file error.
    int layoutError() const { return m_layoutError; }
    ElementLayout& elementLayout() { return *m_reader; }

    // Faces of the main window's command buttons: at rest (Up), under the
    // mouse (Focus) and pressed (Down); the print button also switched off.
    QPixmap imgTOCUp, imgTOCFocus, imgTOCDown;
    QPixmap imgGlossaryUp, imgGlossaryFocus, imgGlossaryDown;
    QPixmap imgOptionsUp, imgOptionsFocus, imgOptionsDown;
    QPixmap imgSearchUp, imgSearchFocus, imgSearchDown;
    QPixmap imgExitUp, imgExitFocus, imgExitDown;
    QPixmap imgBinderUp, imgBinderFocus, imgBinderDown, imgBinderDisabled;
    // The video button: play (paused or ended video) and pause (playing).
    QPixmap imgVideoPlay, imgVideoPause;
    // The scroll bars' arrows released (Up) and pressed (Down), tracks and
    // knob.
    QPixmap imgUpArrowUp, imgUpArrowDown, imgDownArrowUp, imgDownArrowDown;
    QPixmap imgLeftArrowUp, imgLeftArrowDown, imgRightArrowUp, imgRightArrowDown;
    QPixmap imgVertTrack, imgHorzTrack, imgThumb;

protected:
    void Form_Load() override;

private:
    std::unique_ptr<ElementLayout> m_reader;
    int m_layoutError = 0;
};
