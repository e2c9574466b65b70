// Writes a workbook's values in the persisted record-stream form that the
// spreadsheet control reads: a 32-bit byte count, then the workbook part
// (beginning of file, sheet names, a font record, end of file) and one part
// per sheet (beginning of file, dimensions, text cells, number cells and
// runs of number cells, end of file). Numbers must fit the 30-bit
// compressed encoding; texts are Latin-1 of at most 247 characters.
#pragma once

#include "sheet/workbook.h"

#include <QByteArray>
#include <QString>

class RecordStreamWriter
{
public:
    // The stream, or an empty array with *error set when a value cannot be
    // written in this form.
    static QByteArray serialize(const sheet::Workbook& wb, QString* error = nullptr);
    // The compressed form of a number, false when it has none.
    static bool encodeNumber(double v, uint32_t& rk);
};
