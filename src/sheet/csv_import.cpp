/*
 * Turns comma-separated text into cell entries in two stages. split reads the text with a small
 * state machine into rows of fields, and import puts those fields into a sheet of the workbook.
 * import does everything that can fail before its first write: it finds the sheet, splits, checks
 * the bounds and tries the formulas. New checks belong ahead of the write loop for the same
 * reason.
 */
#include "sheet/csv_import.h"

namespace sheet {

// On failure rows comes back empty, so a caller never sees the rows read before the fault. Rows
// may differ in length, since nothing here pads them.
bool CsvImport::split(const QByteArray& data, Rows& rows, QString* error)
{
    rows.clear();
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    auto fail = [&](const QString& why, int line) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        rows.clear();
        return false;
    };
    std::vector<Field> row;
    Field field;
    // fieldStarted makes a quote special only as the first character of a field: ab"c keeps its
    // quote as plain text.
    bool inQuotes = false, afterQuote = false, fieldStarted = false;
    int line = 1, fieldLine = 1;
    auto endField = [&] {
        row.push_back(std::move(field));
        field = Field();
        afterQuote = false;
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        rows.push_back(std::move(row));
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one, so "a""b" gives a"b.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field.text += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                    afterQuote = true;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field.text += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A carriage return with a line feed counts as one break; either of them alone also
            // ends the row.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
        } else if (afterQuote) {
            return fail(QStringLiteral("text after a closing quote"), line);
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            inQuotes = true;
            field.quoted = true;
            fieldStarted = true;
            // Kept so that a quote left open is reported where it began, not at the end of the
            // text.
            fieldLine = line;
        } else {
            field.text += c;
            fieldStarted = true;
        }
    }
    if (inQuotes)
        return fail(QStringLiteral("a quote that is never closed"), fieldLine);
    // A last line without its line break still counts; an empty tail does not.
    if (fieldStarted || !row.empty() || afterQuote)
        endRow();
    return true;
}

bool CsvImport::import(Workbook& wb, int sheet, const QByteArray& data, CellAddress origin,
                       QString* error)
{
    if (!wb.findSheet(sheet)) {
        if (error)
            *error = QStringLiteral("no sheet %1").arg(sheet);
        return false;
    }
    Rows rows;
    if (!split(data, rows, error))
        return false;
    // The last row used is origin.row + rows - 1: two rows placed at row 3 end at row 4.
    if (origin.row < 1 || origin.column < 1 ||
        static_cast<long>(origin.row) + static_cast<long>(rows.size()) - 1 > kMaxRow) {
        if (error)
            *error = QStringLiteral("too many rows for the sheet");
        return false;
    }
    for (const auto& r : rows) {
        if (static_cast<long>(origin.column) + static_cast<long>(r.size()) - 1 > kMaxColumn) {
            if (error)
                *error = QStringLiteral("too many columns for the sheet");
            return false;
        }
    }
    // Check every formula first, so that a bad one leaves the sheet untouched.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Field& f = rows[r][c];
            if (f.quoted || !f.text.startsWith(QLatin1Char('=')) || f.text.size() < 2)
                continue;
            QString why;
            // Only the reason matters here and the result is dropped, so the position 1, 1 serves
            // for every formula. An error value that comes without a reason does not stop the
            // import.
            if (wb.evaluate(f.text, sheet, 1, 1, &why).isError() && !why.isEmpty()) {
                if (error)
                    *error = QStringLiteral("line %1, field %2: %3").arg(r + 1).arg(c + 1).arg(why);
                return false;
            }
        }
    }
    const bool wasAuto = wb.autoRecalculate();
    wb.setAutoRecalculate(false);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Field& f = rows[r][c];
            const int row = origin.row + static_cast<int>(r);
            const int col = origin.column + static_cast<int>(c);
            // A quoted field bypasses the entry reading, so "007" stays text and "=A1" is no
            // formula; an empty quoted field becomes an empty value.
            if (f.quoted)
                wb.setValue(sheet, row, col, f.text.isEmpty() ? Value() : Value::text(f.text));
            else
                wb.setEntry(sheet, row, col, f.text);
        }
    }
    wb.setAutoRecalculate(wasAuto);
    if (!wasAuto)
        wb.recalculate();
    return true;
}

} // namespace sheet
