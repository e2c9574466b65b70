/*
 * Implements a spreadsheet control around one workbook that it owns, acting mostly on the active
 * sheet. Reads look the active sheet up anew and fall back to a neutral value when there is none;
 * changes go to the workbook or the sheet and then raise a signal so that a view can redraw. The
 * calls made for user input also raise a signal of their own, and handlers of key presses and
 * edits can alter or cancel the input through pointers. Loading builds a separate workbook and
 * swaps it in only when parsing has succeeded.
 */
#include "platform/spreadsheet.h"

#include "sheet/evaluator.h"
#include "sheet/native_file.h"
#include "sheet/number_format.h"
#include "sheet/record_stream.h"
#include "sheet/sheet_painter.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <climits>

namespace platform {

namespace {

// Rows and columns count from 1, and both upper limits are still inside the sheet.
bool valid(int row, int column)
{
    return row >= 1 && row <= sheet::kMaxRow && column >= 1 && column <= sheet::kMaxColumn;
}

} // namespace

// Starts with one sheet, so the control can be used before any file is loaded.
Spreadsheet::Spreadsheet(QObject* parent)
    : QObject(parent), m_wb(std::make_unique<sheet::Workbook>())
{
    m_wb->addSheet();
}

Spreadsheet::~Spreadsheet() = default;

// A null workbook is ignored without a signal. Otherwise the old workbook is destroyed here, so
// references taken from workbook() and pointers to its sheets must not be kept across this call.
// An empty workbook is given a sheet before the signal goes out.
void Spreadsheet::setWorkbook(std::unique_ptr<sheet::Workbook> wb)
{
    if (!wb)
        return;
    m_wb = std::move(wb);
    if (m_wb->sheetCount() == 0)
        m_wb->addSheet();
    emit contentsChanged();
}

// Looked up on each call and not cached, so it follows a change of sheet or workbook. The result
// can be null, which the callers check.
sheet::Sheet* Spreadsheet::active()
{
    return m_wb->findSheet(m_wb->activeSheet());
}

const sheet::Sheet* Spreadsheet::active() const
{
    return m_wb->findSheet(m_wb->activeSheet());
}

bool Spreadsheet::setSheet(int number)
{
    if (!m_wb->findSheet(number))
        return false;
    // Choosing the sheet that is already active succeeds without a signal, which spares the view a
    // redraw.
    if (number != m_wb->activeSheet()) {
        m_wb->setActiveSheet(number);
        emit contentsChanged();
    }
    return true;
}

double Spreadsheet::number(int row, int column) const
{
    const sheet::Sheet* s = active();
    if (!s)
        return 0;
    // A value that cannot be converted counts as 0, so callers cannot tell it from a real 0.
    const sheet::Number n = sheet::Evaluator::toNumber(s->value(row, column));
    return n.error ? 0 : n.value;
}

void Spreadsheet::setNumber(int row, int column, double value)
{
    m_wb->setValue(sheet(), row, column, sheet::Value::number(value));
    emit contentsChanged();
}

QString Spreadsheet::text(int row, int column) const
{
    const sheet::Sheet* s = active();
    if (!s)
        return {};
    const sheet::Cell* c = s->cell(row, column);
    if (!c)
        return {};
    return sheet::NumberFormat(c->style->numberFormat).format(c->value).text;
}

void Spreadsheet::setText(int row, int column, const QString& text)
{
    // An entry that setEntry refuses is stored as plain text instead, whereas finishEdit rejects
    // it.
    if (!m_wb->setEntry(sheet(), row, column, text))
        m_wb->setValue(sheet(), row, column, sheet::Value::text(text));
    emit contentsChanged();
}

void Spreadsheet::clearRange(int row1, int column1, int row2, int column2)
{
    if (!valid(row1, column1) || !valid(row2, column2))
        return;
    // The corners may come in any order: (5, 3) and (2, 1) clear rows 2 to 5 of columns 1 to 3.
    m_wb->clearContents(sheet(), {{std::min(row1, row2), std::min(column1, column2)},
                                  {std::max(row1, row2), std::max(column1, column2)}});
    emit contentsChanged();
}

int Spreadsheet::topRow() const
{
    return active() ? active()->topRow() : 1;
}

void Spreadsheet::setTopRow(int row)
{
    sheet::Sheet* s = active();
    if (!s)
        return;
    const int before = s->topRow();
    s->setTopRow(row);
    // Compares what the sheet holds after the call, not the argument, so the signal goes out only
    // when the view really moved, and with the row the sheet settled on.
    if (s->topRow() != before)
        emit topLeftChanged(s->topRow(), s->leftColumn());
}

int Spreadsheet::leftColumn() const
{
    return active() ? active()->leftColumn() : 1;
}

void Spreadsheet::setLeftColumn(int column)
{
    sheet::Sheet* s = active();
    if (!s)
        return;
    const int before = s->leftColumn();
    s->setLeftColumn(column);
    if (s->leftColumn() != before)
        emit topLeftChanged(s->topRow(), s->leftColumn());
}

// Gives 0 for a sheet without cells, so a loop from row 1 to the last row does not run at all.
int Spreadsheet::lastRow() const
{
    return active() && !active()->cells().empty() ? active()->usedRange().last.row : 0;
}

int Spreadsheet::lastColumn() const
{
    return active() && !active()->cells().empty() ? active()->usedRange().last.column : 0;
}

int Spreadsheet::activeRow() const
{
    return active() ? active()->activeCell().row : 1;
}

int Spreadsheet::activeColumn() const
{
    return active() ? active()->activeCell().column : 1;
}

void Spreadsheet::setActiveCell(int row, int column)
{
    if (sheet::Sheet* s = active()) {
        s->setActiveCell({row, column});
        emit contentsChanged();
    }
}

sheet::CellRange Spreadsheet::selection() const
{
    return active() ? active()->selection() : sheet::CellRange{};
}

// Raises contentsChanged but not selectionChanged, which is kept for selections by the user; a
// handler of that signal can call this without raising it again.
void Spreadsheet::setSelection(int row1, int column1, int row2, int column2)
{
    if (sheet::Sheet* s = active()) {
        s->setSelection({{row1, column1}, {row2, column2}});
        emit contentsChanged();
    }
}

QString Spreadsheet::activeCellNumberFormat() const
{
    const sheet::Sheet* s = active();
    if (!s)
        return {};
    return s->style(s->activeCell().row, s->activeCell().column).numberFormat;
}

sheet::CellAddress Spreadsheet::cellAt(int xTwips, int yTwips) const
{
    const sheet::Sheet* s = active();
    if (!s)
        return {};
    // Adds up widths from the first visible column until the next one would pass the point. With
    // left column 3 and widths of 1000, x = 2500 passes columns 3 and 4 and gives 5. A point
    // exactly on a border, such as 1000, belongs to the column after it. Points left of the view
    // give the first visible column, and points far to the right stop at kMaxColumn. Rows work the
    // same way.
    int column = s->leftColumn();
    for (int x = 0; column < sheet::kMaxColumn && x + s->columnWidth(column) <= xTwips; ++column)
        x += s->columnWidth(column);
    int row = s->topRow();
    for (int y = 0; row < sheet::kMaxRow && y + s->rowHeight(row) <= yTwips; ++row)
        y += s->rowHeight(row);
    return {row, column};
}

QRect Spreadsheet::rangeRect(int row1, int column1, int row2, int column2) const
{
    const sheet::Sheet* s = active();
    if (!s || !valid(row1, column1) || !valid(row2, column2))
        return {};
    // Sums the sizes from one index to another, both included. For a range that starts at column 1
    // the offset runs from 1 to 0, so the loop does not run and the offset is 0.
    auto span = [](int from, int to, auto size) {
        long total = 0;
        for (int i = from; i <= to; ++i)
            total += size(i);
        return static_cast<int>(std::min<long>(total, INT_MAX));
    };
    const int r1 = std::min(row1, row2), r2 = std::max(row1, row2);
    const int c1 = std::min(column1, column2), c2 = std::max(column1, column2);
    auto width = [s](int c) { return s->columnWidth(c); };
    auto height = [s](int r) { return s->rowHeight(r); };
    return QRect(span(1, c1 - 1, width), span(1, r1 - 1, height), span(c1, c2, width),
                 span(r1, r2, height));
}

bool Spreadsheet::isLocked(int row, int column) const
{
    const sheet::Sheet* s = active();
    // Without an active sheet the answer is locked, so nothing is offered for editing.
    return !s || s->style(row, column).locked;
}

QSizeF Spreadsheet::drawRange(QPainter& painter, int left, int top, int width, int height,
                              int firstRow, int firstColumn, int rowCount, int columnCount,
                              const DrawOptions& options) const
{
    const sheet::Sheet* s = active();
    // A painter that is not active has no device, and the device is needed below to set up the
    // sheet painter.
    if (!s || !painter.device() || rowCount < 1 || columnCount < 1 || !valid(firstRow, firstColumn))
        return {};
    // Counts that reach past the sheet are cut at its edge: starting at kMaxRow with a rowCount of
    // 10 draws that one row.
    const int lastRow = std::min<long>(sheet::kMaxRow, long(firstRow) + rowCount - 1);
    const int lastColumn = std::min<long>(sheet::kMaxColumn, long(firstColumn) + columnCount - 1);
    const sheet::SheetPainter sp(*m_wb, *s, *painter.device(), false);
    return sp.drawRange(painter, QRectF(left, top, width, height),
                        {{firstRow, firstColumn}, {lastRow, lastColumn}},
                        {options.gridLines, options.checkBoxes});
}

int Spreadsheet::checkBoxValue(int id) const
{
    const sheet::Sheet* s = active();
    const sheet::CheckBox* b = s ? s->checkBox(id) : nullptr;
    if (!b)
        return -1;
    // The box holds no state of its own; its linked cell does. Any number other than 0 counts as
    // ticked, and a cell without a usable number as clear.
    return number(b->linkedCell.row, b->linkedCell.column) != 0 ? 1 : 0;
}

// Does not raise checkBoxChanged, unlike toggleCheckBox, but contentsChanged still tells the view
// to redraw.
void Spreadsheet::setCheckBoxValue(int id, int value)
{
    sheet::Sheet* s = active();
    const sheet::CheckBox* b = s ? s->checkBox(id) : nullptr;
    if (!b)
        return;
    m_wb->setValue(sheet(), b->linkedCell.row, b->linkedCell.column,
                   sheet::Value::number(value ? 1 : 0));
    emit contentsChanged();
}

uint32_t Spreadsheet::paletteEntry(int index) const
{
    return m_wb->palette().entry(index);
}

// The palette belongs to the workbook, so a change reaches all its sheets.
void Spreadsheet::setPaletteEntry(int index, uint32_t rgb)
{
    m_wb->palette().setEntry(index, rgb);
    emit contentsChanged();
}

// The format is recognized from the contents, not from the file name, and the native format is
// tried first. Until parsing has succeeded, the current workbook and fileType are left alone.
int Spreadsheet::read(const QString& path, int* fileType)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_lastError = f.errorString();
        return kFileError;
    }
    const QByteArray bytes = f.readAll();
    std::unique_ptr<sheet::Workbook> wb;
    int type = 0;
    if (sheet::NativeFile::looksLike(bytes)) {
        wb = sheet::NativeFile::parse(bytes, &m_lastError);
        type = kWorkbookFile;
    } else if (sheet::RecordStream::looksLike(bytes)) {
        wb = sheet::RecordStream::parse(bytes, &m_lastError);
        type = kRecordStreamFile;
    } else {
        m_lastError = QCoreApplication::translate("users", "not a workbook file");
    }
    if (!wb)
        return kFileError;
    if (fileType)
        *fileType = type;
    // fileType is filled in before this call, because the signal raised here can already run
    // handlers.
    setWorkbook(std::move(wb));
    return 0;
}

int Spreadsheet::write(const QString& path, int fileType)
{
    // Refused before the file is touched. A workbook read from a record stream therefore has to be
    // saved as kWorkbookFile.
    if (fileType != kWorkbookFile) {
        m_lastError =
            QCoreApplication::translate("users", "file type %1 cannot be written").arg(fileType);
        return kFileError;
    }
    return sheet::NativeFile::write(*m_wb, path, &m_lastError) ? 0 : kFileError;
}

int Spreadsheet::pressKey(int keyCode, int shift)
{
    // Handlers get the address of a local variable, so they must run during the emit; a queued
    // connection would come too late to change the key.
    emit keyDown(&keyCode, shift);
    return keyCode;
}

bool Spreadsheet::finishEdit(const QString& editText)
{
    bool cancel = false;
    QString entry = editText;
    emit editEnded(&entry, &cancel);
    if (cancel)
        return false;
    QString error;
    // The active cell is read after the handlers have run, so the entry goes to whichever cell is
    // active by then. A refused entry returns false without any further signal.
    if (!m_wb->setEntry(sheet(), activeRow(), activeColumn(), entry, &error))
        return false;
    emit sheetChanged(sheet());
    emit contentsChanged();
    return true;
}

void Spreadsheet::selectByUser(int row1, int column1, int row2, int column2)
{
    sheet::Sheet* s = active();
    if (!s)
        return;
    s->setSelection({{row1, column1}, {row2, column2}});
    // The first corner given becomes the active cell, even when it is not the top left one:
    // selecting from (5, 3) to (2, 1) makes (5, 3) active.
    s->setActiveCell({row1, column1});
    emit selectionChanged();
    emit contentsChanged();
}

void Spreadsheet::toggleCheckBox(int id)
{
    sheet::Sheet* s = active();
    const sheet::CheckBox* b = s ? s->checkBox(id) : nullptr;
    if (!b)
        return;
    // The box is known to exist here, so checkBoxValue gives 0 or 1 and not -1, which would count
    // as ticked. The cell is written before the signals, so handlers already read the new state.
    const int value = checkBoxValue(id) ? 0 : 1;
    m_wb->setValue(sheet(), b->linkedCell.row, b->linkedCell.column, sheet::Value::number(value));
    emit checkBoxChanged(id, value);
    emit contentsChanged();
}

} // namespace platform
