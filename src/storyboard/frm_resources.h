// The hidden resource window: it holds the element layout table in its
// spreadsheet control ssElementsLayout, read from the title's home
// directory when the window loads, and the reader that turns the table
// into storyboards.
#pragma once

#include "platform/forms.h"
#include "platform/spreadsheet.h"
#include "storyboard/element_layout.h"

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

    platform::Spreadsheet* ssElementsLayout;

    // Reads the table again from strHomePath; 0, or the control's file
    // error (20011) with the table left empty.
    int LoadLayoutTable();
    // 0 when the table was read, else the control's file error.
    int layoutError() const { return m_layoutError; }
    ElementLayout& elementLayout() { return *m_reader; }

protected:
    void Form_Load() override;

private:
    std::unique_ptr<ElementLayout> m_reader;
    int m_layoutError = 0;
};
