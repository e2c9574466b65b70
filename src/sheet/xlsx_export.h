// Exports a whole workbook as an .xlsx file through libxlsxwriter, so that a
// user can take their figures into any spreadsheet program: values, formulas
// with their last results, number formats, fonts, fills, alignment,
// borders, lock flags, column widths and row heights. Check boxes are not
// drawn: their linked cells carry their values (1 or 0).
#pragma once

#include "sheet/workbook.h"

#include <QString>

namespace sheet {

class XlsxExport
{
public:
    // Writes to a temporary file beside path and renames it into place.
    static bool write(const Workbook& wb, const QString& path, QString* error = nullptr);
    // The name a sheet gets in the file: at most 31 characters, none of
    // []:*?/\ and unique among the names already given.
    static QString sheetName(const QString& name, const QStringList& taken);
};

} // namespace sheet
