// Imports comma-separated text into a sheet, for authoring: unquoted fields
// are read as typed entries (numbers, TRUE/FALSE, "=" formulas, else text),
// quoted fields stay text. All or nothing: a malformed file changes nothing.
#pragma once

#include "sheet/workbook.h"

#include <QByteArray>
#include <QString>

namespace sheet {

class CsvImport
{
public:
    struct Field
    {
        QString text;
        bool quoted = false;
    };
    using Rows = std::vector<std::vector<Field>>;

    // Splits UTF-8 text (a leading byte-order mark is dropped) into rows of
    // fields; false with a reason for an unterminated quote or text after
    // a closing quote.
    static bool split(const QByteArray& data, Rows& rows, QString* error = nullptr);
    // Puts the fields into the sheet with their first one at origin.
    static bool import(Workbook& wb, int sheet, const QByteArray& data, CellAddress origin = {1, 1},
                       QString* error = nullptr);
};

} // namespace sheet
