// varnelle-sheet: the workbook tool for title authors. Builds workbooks from
// readable sources, dumps, reads and writes cells, imports CSV and exports
// xlsx; `format` and `eval` have a fixed one-line output for scripts.
#include "cli/command_line.h"
#include "sheet/csv_import.h"
#include "sheet/native_file.h"
#include "sheet/number_format.h"
#include "sheet/record_stream.h"
#include "sheet/xlsx_export.h"
#include "workbook_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

// The text stops at "options:" because usageText() appends cli::commonOptions() directly after it.
const char* const kUsage =
    "usage:\n"
    "  varnelle-sheet format CODE VALUE        text a cell with that format shows\n"
    "  varnelle-sheet eval FORMULA             value of a formula without references\n"
    "  varnelle-sheet build -o OUT SOURCE...   workbook from readable sources\n"
    "  varnelle-sheet dump FILE [SHEET]        cells: value, formula, format, display\n"
    "  varnelle-sheet get FILE CELL            value of a cell (CELL: [Sheet!]A1)\n"
    "  varnelle-sheet set FILE CELL CONTENT    enter a cell as typed, recalculate, save\n"
    "  varnelle-sheet import-csv FILE SHEET CSV [CELL]\n"
    "  varnelle-sheet export-xlsx FILE OUT.xlsx\n"
    "SHEET is a number or a name; FILE may be a workbook file or a record stream.\n"
    "options:\n";

// Results go to stdout as UTF-8 whatever the locale. The byte count is passed explicitly, so a NUL
// character inside a cell's text does not cut the line short as it would with a C string.
void out(const QString& s)
{
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fputc('\n', stdout);
}

// Returns the exit status so that callers can write `return fail(...)`. A failed operation exits
// with 1, while a wrong command line goes through usage() and exits with cli::kUsageError.
int fail(const QString& s)
{
    std::fprintf(stderr, "varnelle-sheet: %s\n", s.toUtf8().constData());
    return 1;
}

QString usageText()
{
    return QString::fromLatin1(kUsage) + cli::commonOptions();
}

int usage()
{
    cli::printErr(usageText());
    return cli::kUsageError;
}

// Chooses the parser by the content of the file, not by its name. On failure the result is null
// and *error already starts with the path, so the caller can hand it to fail() unchanged.
std::unique_ptr<sheet::Workbook> load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return nullptr;
    }
    const QByteArray bytes = f.readAll();
    std::unique_ptr<sheet::Workbook> wb;
    QString why;
    if (sheet::RecordStream::looksLike(bytes))
        wb = sheet::RecordStream::parse(bytes, &why);
    else
        wb = sheet::NativeFile::parse(bytes, &why);
    if (!wb)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return wb;
}

// Returns 0 when there is no such sheet. An argument that reads as a number is taken only as a
// sheet number: "12" gives 0 in a workbook of three sheets, even if one of them is named 12.
int sheetArg(const sheet::Workbook& wb, const QString& s)
{
    bool ok = false;
    const int n = s.toInt(&ok);
    if (ok)
        return wb.findSheet(n) ? n : 0;
    return wb.sheetNumber(s);
}

// "[Sheet!]A1" or "'Loan Calc'!B4" to sheet and cell.
bool cellArg(const sheet::Workbook& wb, const QString& s, int& sheetNo, sheet::CellAddress& a)
{
    // The last '!' separates sheet and cell, so a sheet name may contain one itself. Without any,
    // bang is -1: the active sheet stands and mid(bang + 1) below is the whole string.
    const qsizetype bang = s.lastIndexOf(QLatin1Char('!'));
    sheetNo = wb.activeSheet();
    if (bang >= 0) {
        QString name = s.left(bang);
        // Inside quotes a doubled apostrophe stands for one, so 'Bob''s'!A1 names the sheet Bob's.
        // The size test keeps a single apostrophe from counting as both the opening and the
        // closing quote.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) &&
            name.endsWith(QLatin1Char('\'')))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        sheetNo = sheetArg(wb, name);
    }
    auto c = sheet::parseCellName(s.mid(bang + 1));
    // A name that sheetArg() could not resolve is caught here as well. By now sheetNo may have
    // been overwritten, whereas the address is stored only on success.
    if (!c || !wb.findSheet(sheetNo))
        return false;
    a = *c;
    return true;
}

const char* typeName(const sheet::Value& v)
{
    switch (v.type()) {
    case sheet::Value::Type::Empty:
        return "empty";
    case sheet::Value::Type::Number:
        return "number";
    case sheet::Value::Type::Text:
        return "text";
    case sheet::Value::Type::Boolean:
        return "boolean";
    case sheet::Value::Type::Error:
        return "error";
    }
    return "";
}

void dumpSheet(const sheet::Workbook& wb, int n)
{
    const sheet::Sheet& s = wb.sheet(n);
    // The number is filled in first and the two strings together in one call, so a sheet name that
    // contains something like "%3" is printed as it stands.
    out(QStringLiteral("== sheet %1 \"%2\"%3")
            .arg(n)
            .arg(s.name(), s.showGridLines() ? QStringLiteral(" gridlines") : QString()));
    for (const auto& [k, c] : s.cells()) {
        const QString display = sheet::NumberFormat(c.style->numberFormat).format(c.value).text;
        // Toolchains can split on the tabs, since the formula column is kept even when it is
        // empty. The third column is the value itself and the bracketed one is what the number
        // format makes of it.
        out(QStringLiteral("%1\t%2\t%3\t%4\t%5\t[%6]")
                .arg(sheet::cellName(sheet::Sheet::keyRow(k), sheet::Sheet::keyColumn(k)),
                     QString::fromLatin1(typeName(c.value)), c.value.toText(), c.formula,
                     c.style->numberFormat, display));
    }
    for (const sheet::CheckBox& b : s.checkBoxes()) {
        out(QStringLiteral("checkbox %1\t%2\t\"%3\"\t%4,%5 %6x%7")
                .arg(b.id)
                .arg(sheet::cellName(b.linkedCell.row, b.linkedCell.column), b.caption)
                .arg(b.left)
                .arg(b.top)
                .arg(b.width)
                .arg(b.height));
    }
}

// Returns the exit status of the process. Commands that need no existing workbook (format, eval,
// build) come before the shared load(); those after it can rely on wb being set.
int run(const QStringList& a)
{
    if (a.isEmpty())
        return usage();
    if (const auto status = cli::handleFirst(a, QStringLiteral("varnelle-sheet"), usageText()))
        return *status;
    const QString& cmd = a[0];
    QString error;
    if (cmd == QLatin1String("format")) {
        if (a.size() != 3)
            return usage();
        // VALUE is tried as a number first; anything that does not parse is formatted as text, so
        // this command has no error for a bad value.
        const auto d = sheet::parseNumber(a[2]);
        const sheet::Value v = d ? sheet::Value::number(*d) : sheet::Value::text(a[2]);
        out(sheet::NumberFormat::render(v, a[1]));
        return 0;
    }
    if (cmd == QLatin1String("eval")) {
        if (a.size() != 2)
            return usage();
        sheet::Workbook wb;
        // A value comes back even when evaluation fails, so the error string is what tells failure
        // from success. It must still be empty when the call is made.
        const sheet::Value v = wb.evaluate(a[1], 1, 1, 1, &error);
        if (!error.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(a[1], error));
        out(v.toText());
        return 0;
    }
    if (cmd == QLatin1String("build")) {
        QString output;
        QStringList sources;
        // `-o` may stand anywhere among the sources, and the last one given wins. The extra ++i
        // steps over the output name so that it is not read as a source too.
        for (qsizetype i = 1; i < a.size(); ++i) {
            if (a[i] == QLatin1String("-o") && i + 1 < a.size())
                output = a[++i];
            else
                sources << a[i];
        }
        if (output.isEmpty() || sources.isEmpty())
            return usage();
        sheet::Workbook wb;
        // A formula may refer to cells that a later line or source file fills in, so recalculation
        // waits until everything is read and then runs once for the whole workbook.
        wb.setAutoRecalculate(false);
        // One reader serves all the sources. It remembers the current sheet, so a file can go on
        // filling the sheet that the previous file ended in.
        WorkbookSource src(wb);
        for (const QString& s : sources) {
            if (!src.read(s, &error))
                return fail(error);
        }
        wb.setAutoRecalculate(true);
        wb.recalculateAll();
        // Sources made up of comments or palette lines alone get this far without an error;
        // stopping here keeps an empty workbook from being written.
        if (wb.sheetCount() == 0)
            return fail(QStringLiteral("the sources define no sheet"));
        if (!sheet::NativeFile::write(wb, output, &error))
            return fail(QStringLiteral("%1: %2").arg(output, error));
        return 0;
    }
    if (a.size() < 2)
        return usage();
    auto wb = load(a[1], &error);
    if (!wb)
        return fail(error);
    if (cmd == QLatin1String("dump")) {
        if (a.size() > 3)
            return usage();
        if (a.size() == 3) {
            const int n = sheetArg(*wb, a[2]);
            if (!n)
                return fail(QStringLiteral("no sheet %1").arg(a[2]));
            dumpSheet(*wb, n);
        } else {
            for (int n = 1; n <= wb->sheetCount(); ++n)
                dumpSheet(*wb, n);
        }
        return 0;
    }
    if (cmd == QLatin1String("get") || cmd == QLatin1String("set")) {
        int n;
        sheet::CellAddress c;
        // The counts include the command word itself: `get FILE CELL` is 3 and `set FILE CELL
        // CONTENT` is 4.
        if (a.size() != (cmd == QLatin1String("get") ? 3 : 4))
            return usage();
        if (!cellArg(*wb, a[2], n, c))
            return fail(QStringLiteral("no cell %1").arg(a[2]));
        if (cmd == QLatin1String("get")) {
            out(wb->sheet(n).value(c.row, c.column).toText());
            return 0;
        }
        if (!wb->setEntry(n, c.row, c.column, a[3], &error))
            return fail(QStringLiteral("%1: %2").arg(a[3], error));
        // The new value is printed before the save, so a script has to check the exit status to
        // know that the file was written.
        out(wb->sheet(n).value(c.row, c.column).toText());
        // Saving uses NativeFile even when load() read a record stream, so such a file changes its
        // format in place.
        if (!sheet::NativeFile::write(*wb, a[1], &error))
            return fail(QStringLiteral("%1: %2").arg(a[1], error));
        return 0;
    }
    if (cmd == QLatin1String("import-csv")) {
        if (a.size() < 4 || a.size() > 5)
            return usage();
        int n = sheetArg(*wb, a[2]);
        // An unknown sheet is created under the name given. This includes numbers: "7" in a
        // workbook of three sheets adds a sheet named 7. The addition stays in memory if a later
        // step fails, because the file is written last.
        if (!n)
            n = wb->addSheet(a[2]);
        auto origin = a.size() == 5 ? sheet::parseCellName(a[4]) : sheet::CellAddress{1, 1};
        QFile f(a[3]);
        if (!origin)
            return fail(QStringLiteral("no cell %1").arg(a[4]));
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(a[3], f.errorString()));
        if (!sheet::CsvImport::import(*wb, n, f.readAll(), *origin, &error))
            return fail(QStringLiteral("%1: %2").arg(a[3], error));
        if (!sheet::NativeFile::write(*wb, a[1], &error))
            return fail(QStringLiteral("%1: %2").arg(a[1], error));
        return 0;
    }
    if (cmd == QLatin1String("export-xlsx")) {
        if (a.size() != 3)
            return usage();
        if (!sheet::XlsxExport::write(*wb, a[2], &error))
            return fail(QStringLiteral("%1: %2").arg(a[2], error));
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program name, so that a[0] in run() is the command.
    args.removeFirst();
    return run(args);
}
