// Reads the readable source of a workbook, one statement a line:
//   sheet NAME                  starts the next sheet ("quoted" when it has blanks)
//   A1 CONTENT                  a cell as typed: =formula, number, TRUE, text;
//                               "quoted" for a text that would read otherwise
//   style RANGE key=value ...   format="..." font="..." size=N bold italic
//                               colour=RRGGBB fill=N align=left|center|right|general
//                               border[-left|-top|-right|-bottom]=thin|medium|thick|double|none
//                               unlocked
//   width COLUMNS TWIPS         (B or B:D)   height ROWS TWIPS   (3 or 3:7)
//   default-width TWIPS         default-height TWIPS
//   checkbox ID LINKCELL "caption" LEFT TOP WIDTH HEIGHT   (twips)
//   view top=ROW left=COL active=CELL selection=RANGE gridlines=on|off
//   palette INDEX R G B         active SHEETNUMBER
//   csv FILE [CELL]             imports a CSV file beside the source
// Lines starting with # are comments.
#pragma once

#include "sheet/workbook.h"

#include <QString>
#include <QStringList>

class WorkbookSource
{
public:
    explicit WorkbookSource(sheet::Workbook& wb) : m_wb(wb) {}
    // Adds the statements of one source file; false with *error set
    // ("file:line: why") on the first bad statement.
    bool read(const QString& path, QString* error);
    bool readText(const QString& text, const QString& name, const QString& baseDir, QString* error);

    // Splits a line into words; "quoted" parts keep their blanks ("" is a quote).
    static QStringList words(const QString& line);
    static QString unquote(const QString& word);

private:
    bool statement(const QString& line, const QString& baseDir, QString* why);
    bool style(const QStringList& w, QString* why);
    int m_sheet = 0;
    sheet::Workbook& m_wb;
};
