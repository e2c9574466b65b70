/*
 * Turns the line-based workbook source into calls on a sheet::Workbook. read() loads a file and
 * passes its text to readText(), which gives each line that is neither blank nor a comment to
 * statement(); this splits it with words() and acts on the first word. The state kept between
 * lines is m_sheet, the current sheet, which is 0 until a `sheet` statement sets it and carries
 * over to the next file read by the same object. Reading stops at the first bad statement, and the
 * statements before it stay applied to the workbook.
 */
#include "workbook_source.h"

#include "sheet/csv_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <optional>

namespace {

// Both limits are inclusive, and out keeps its old value when the text is refused.
bool toInt(const QString& s, int& out, int lo, int hi)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// "B" or "B:D"; "3" or "3:7".
bool span(const QString& s, bool columns, int& first, int& last)
{
    const QStringList parts = s.split(QLatin1Char(':'));
    // Also keeps the loop below within the two elements of v.
    if (parts.size() > 2)
        return false;
    int v[2] = {0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        if (columns) {
            v[i] = sheet::parseColumnName(parts[i]);
            if (!v[i])
                return false;
        } else if (!toInt(parts[i], v[i], 1, sheet::kMaxRow)) {
            return false;
        }
    }
    first = v[0];
    last = parts.size() == 2 ? v[1] : v[0];
    // Reversed spans are accepted: "7:3" fills v with 7 and 3 and comes out as 3 to 7, so callers
    // can loop from first to last.
    if (first > last)
        std::swap(first, last);
    return true;
}

std::optional<sheet::BorderStyle> borderStyle(const QString& s)
{
    // The position in this list is cast to sheet::BorderStyle, so the names must stay in the order
    // of that enum. "thick", for example, becomes the enumerator with value 3.
    static const char* const kNames[] = {"none", "thin", "medium", "thick", "double"};
    for (int i = 0; i < 5; ++i) {
        if (s.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<sheet::BorderStyle>(i);
    }
    return std::nullopt;
}

} // namespace

// Quotes stay in the words, so that callers can tell quoted text from plain and strip it with
// unquote(). A quote may open in the middle of a word: `font="Times New Roman" size=12` gives the
// two words `font="Times New Roman"` and `size=12`.
QStringList WorkbookSource::words(const QString& line)
{
    QStringList out;
    QString cur;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            // A doubled quote inside a quoted part does not end it and is kept doubled; unquote()
            // halves it later. The word `"a ""b"" c"` passes through unchanged and unquotes to `a
            // "b" c`.
            if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cur += QStringLiteral("\"\"");
                ++i;
                continue;
            }
            quoted = !quoted;
            cur += c;
            any = true;
        } else if (!quoted && c.isSpace()) {
            // Only a word that has begun is stored, so a run of several blanks yields no empty
            // words.
            if (any)
                out << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // The last word has no blank after it to end it. A quote that is never closed ends here too,
    // with the rest of the line in one word.
    if (any)
        out << cur;
    return out;
}

QString WorkbookSource::unquote(const QString& word)
{
    // Both ends must be quoted, so `format="0.00"` comes back unchanged; callers cut off the key
    // before they unquote the value. The size test keeps a single quote character from matching at
    // both ends.
    if (word.size() >= 2 && word.startsWith(QLatin1Char('"')) && word.endsWith(QLatin1Char('"')))
        return word.mid(1, word.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return word;
}

bool WorkbookSource::read(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    // The folder of the source file becomes the base directory, so csv statements find their files
    // whatever the current directory is.
    return readText(QString::fromUtf8(f.readAll()), path, QFileInfo(path).absolutePath(), error);
}

bool WorkbookSource::readText(const QString& text, const QString& name, const QString& baseDir,
                              QString* error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming allows indented statements. A # is a comment sign only at the start of the
        // line; in `A1 #x` it belongs to the content.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString why;
        // statement() gives only the reason; the name and the line number are added here. Skipped
        // lines still count, so the number matches what an editor shows.
        if (!statement(line, baseDir, &why)) {
            *error = QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(why);
            return false;
        }
    }
    return true;
}

// Expects a trimmed line that is not empty, as readText() passes it, since w[0] is read without a
// check. Statements that concern the whole workbook come first, then the test for a current sheet,
// then those that write to that sheet.
bool WorkbookSource::statement(const QString& line, const QString& baseDir, QString* why)
{
    const QStringList w = words(line);
    const QString& key = w[0];
    // n counts the keyword as well, hence n - 1 in the message. Surplus words are not refused
    // here.
    auto need = [&](qsizetype n) {
        if (w.size() < n) {
            *why = QStringLiteral("'%1' needs %2 arguments").arg(key).arg(n - 1);
            return false;
        }
        return true;
    };
    auto inSheet = [&] {
        if (m_sheet == 0) {
            *why = QStringLiteral("no sheet yet: start one with 'sheet NAME'");
            return false;
        }
        return true;
    };
    if (key == QLatin1String("sheet")) {
        if (!need(2))
            return false;
        // Taken from the line instead of w[1], so `sheet Loan Calc` gives the full name Loan Calc
        // even without quotes.
        const QString name = unquote(line.mid(line.indexOf(QLatin1Char(' '))).trimmed());
        if (m_wb.sheetNumber(name)) {
            m_sheet = m_wb.sheetNumber(name); // adding to an existing sheet
            return true;
        }
        m_sheet = m_wb.addSheet(name);
        return true;
    }
    if (key == QLatin1String("palette")) {
        int idx, r, g, b;
        // need() has to come first: the || chain stops there when words are missing, before w[1]
        // to w[4] are read.
        if (!need(5) || !toInt(w[1], idx, 1, 56) || !toInt(w[2], r, 0, 255) ||
            !toInt(w[3], g, 0, 255) || !toInt(w[4], b, 0, 255)) {
            *why = QStringLiteral("palette INDEX(1-56) R G B (0-255)");
            return false;
        }
        // Red takes the high byte: `palette 3 255 128 0` stores 0xFF8000 as entry 3.
        m_wb.palette().setEntry(idx, static_cast<uint32_t>((r << 16) | (g << 8) | b));
        return true;
    }
    if (key == QLatin1String("active")) {
        int n;
        // The upper limit is the number of sheets so far, so `active 2` must come after the
        // statement that adds the second sheet.
        if (!need(2) || !toInt(w[1], n, 1, m_wb.sheetCount())) {
            *why = QStringLiteral("active needs a sheet number");
            return false;
        }
        m_wb.setActiveSheet(n);
        return true;
    }
    if (!inSheet())
        return false;
    sheet::Sheet& sh = m_wb.sheet(m_sheet);
    if (auto a = sheet::parseCellName(key)) {
        // Cut from the line, not joined from the words, so that several blanks in a row inside the
        // content survive.
        QString content = line.mid(key.size()).trimmed();
        // Content quoted as a whole is stored as text without going through setEntry(), so `A1
        // "007"` keeps its zeros. A formula such as `="a"&"b"` starts with = and is still entered
        // as typed.
        if (content.size() >= 2 && content.startsWith(QLatin1Char('"')) &&
            content.endsWith(QLatin1Char('"'))) {
            m_wb.setValue(m_sheet, a->row, a->column, sheet::Value::text(unquote(content)));
            return true;
        }
        if (!m_wb.setEntry(m_sheet, a->row, a->column, content, why))
            return false;
        return true;
    }
    if (key == QLatin1String("style"))
        return style(w, why);
    if (key == QLatin1String("width") || key == QLatin1String("height")) {
        // Selects how span() reads its argument: `width B:D 900` sets columns 2, 3 and 4, while
        // `height 3:7 300` sets rows 3 to 7.
        const bool columns = key == QLatin1String("width");
        int first, last, twips;
        if (!need(3) || !span(w[1], columns, first, last) || !toInt(w[2], twips, 0, 32767)) {
            *why = QStringLiteral("%1 %2 TWIPS").arg(key, columns ? "COLUMNS" : "ROWS");
            return false;
        }
        for (int i = first; i <= last; ++i) {
            if (columns)
                sh.setColumnWidth(i, twips);
            else
                sh.setRowHeight(i, twips);
        }
        return true;
    }
    if (key == QLatin1String("default-width") || key == QLatin1String("default-height")) {
        int twips;
        if (!need(2) || !toInt(w[1], twips, 0, 32767)) {
            *why = QStringLiteral("%1 TWIPS").arg(key);
            return false;
        }
        if (key == QLatin1String("default-width"))
            sh.setDefaultColumnWidth(twips);
        else
            sh.setDefaultRowHeight(twips);
        return true;
    }
    if (key == QLatin1String("checkbox")) {
        sheet::CheckBox b;
        // Worked out before need() has checked the count, so it needs a size test of its own. A
        // missing or bad cell name leaves link empty and is refused below.
        auto link = w.size() > 2 ? sheet::parseCellName(w[2]) : std::nullopt;
        if (!need(8) || !toInt(w[1], b.id, INT_MIN, INT_MAX) || !link ||
            !toInt(w[4], b.left, 0, INT_MAX) || !toInt(w[5], b.top, 0, INT_MAX) ||
            !toInt(w[6], b.width, 0, INT_MAX) || !toInt(w[7], b.height, 0, INT_MAX)) {
            *why = QStringLiteral("checkbox ID LINKCELL \"caption\" LEFT TOP WIDTH HEIGHT");
            return false;
        }
        b.caption = unquote(w[3]);
        b.linkedCell = *link;
        sh.addCheckBox(b);
        // An empty linked cell starts at 0, while a value entered by an earlier statement is kept.
        if (sh.value(link->row, link->column).isEmpty())
            m_wb.setValue(m_sheet, link->row, link->column, sheet::Value::number(0));
        return true;
    }
    if (key == QLatin1String("view")) {
        for (qsizetype i = 1; i < w.size(); ++i) {
            const QString k = w[i].section(QLatin1Char('='), 0, 0);
            const QString v = w[i].section(QLatin1Char('='), 1);
            int n;
            // The value is checked as part of each condition, so a known key with a bad value
            // falls through to the same message as an unknown key. Settings to the left of the bad
            // one have already been applied.
            if (k == QLatin1String("top") && toInt(v, n, 1, sheet::kMaxRow)) {
                sh.setTopRow(n);
            } else if (k == QLatin1String("left") && toInt(v, n, 1, sheet::kMaxColumn)) {
                sh.setLeftColumn(n);
            } else if (k == QLatin1String("active") && sheet::parseCellName(v)) {
                sh.setActiveCell(*sheet::parseCellName(v));
            } else if (k == QLatin1String("selection") && sheet::parseRangeName(v)) {
                sh.setSelection(*sheet::parseRangeName(v));
            } else if (k == QLatin1String("gridlines") &&
                       (v == QLatin1String("on") || v == QLatin1String("off"))) {
                sh.setShowGridLines(v == QLatin1String("on"));
            } else {
                *why = QStringLiteral(
                    "view top=ROW left=COL active=CELL selection=RANGE gridlines=on|off");
                return false;
            }
        }
        return true;
    }
    if (key == QLatin1String("csv")) {
        if (!need(2))
            return false;
        // filePath() joins a relative name to the base directory and returns an absolute one as it
        // is.
        const QString path = QDir(baseDir).filePath(unquote(w[1]));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("%1: %2").arg(path, f.errorString());
            return false;
        }
        auto origin = w.size() > 2 ? sheet::parseCellName(w[2]) : sheet::CellAddress{1, 1};
        if (!origin) {
            *why = QStringLiteral("csv FILE [CELL]");
            return false;
        }
        return sheet::CsvImport::import(m_wb, m_sheet, f.readAll(), *origin, why);
    }
    *why = QStringLiteral("unknown statement '%1'").arg(key);
    return false;
}

// Each cell starts from its present style and only the named settings change, so statements add
// up: `bold` on A1:B2 followed by `italic` on A1 leaves A1 with both.
bool WorkbookSource::style(const QStringList& w, QString* why)
{
    auto range = w.size() > 1 ? sheet::parseRangeName(w[1]) : std::nullopt;
    if (!range) {
        *why = QStringLiteral("style RANGE key=value ...");
        return false;
    }
    sheet::Sheet& sh = m_wb.sheet(m_sheet);
    for (int r = range->first.row; r <= range->last.row; ++r) {
        for (int c = range->first.column; c <= range->last.column; ++c) {
            sheet::CellStyle s = sh.style(r, c);
            for (qsizetype i = 2; i < w.size(); ++i) {
                const QString k = w[i].section(QLatin1Char('='), 0, 0);
                // Section 1 runs to the end of the word, so the value may itself contain '='. For
                // a bare flag such as `bold` it is empty.
                const QString v = unquote(w[i].section(QLatin1Char('='), 1));
                bool ok = true;
                if (k == QLatin1String("format")) {
                    s.numberFormat = v;
                } else if (k == QLatin1String("font")) {
                    s.fontName = v;
                } else if (k == QLatin1String("size")) {
                    s.fontSize = v.toDouble(&ok);
                    ok = ok && s.fontSize > 0 && s.fontSize < 1000;
                } else if (k == QLatin1String("bold")) {
                    s.bold = true;
                } else if (k == QLatin1String("italic")) {
                    s.italic = true;
                } else if (k == QLatin1String("unlocked")) {
                    s.locked = false;
                } else if (k == QLatin1String("colour") || k == QLatin1String("color")) {
                    // Read as hexadecimal RRGGBB; the mask keeps the low 24 bits.
                    s.fontColour = v.toUInt(&ok, 16) & 0xFFFFFF;
                } else if (k == QLatin1String("fill")) {
                    ok = toInt(v, s.fill, 0, 56);
                } else if (k == QLatin1String("align")) {
                    // As with the borders, the index is cast to the enum, so the order must match
                    // sheet::HorizontalAlignment. Here the comparison is case-sensitive.
                    static const char* const kAlign[] = {"general", "left", "center", "right"};
                    ok = false;
                    for (int a = 0; a < 4; ++a) {
                        if (v == QLatin1String(kAlign[a])) {
                            s.alignment = static_cast<sheet::HorizontalAlignment>(a);
                            ok = true;
                        }
                    }
                } else if (k.startsWith(QLatin1String("border"))) {
                    auto b = borderStyle(v);
                    ok = b.has_value();
                    if (ok) {
                        // What follows "border" names the side: `border-left` leaves "-left", and
                        // plain `border` leaves nothing, which sets all four sides.
                        const QString side = k.mid(6);
                        if (side.isEmpty() || side == QLatin1String("-left"))
                            s.borderLeft = *b;
                        if (side.isEmpty() || side == QLatin1String("-top"))
                            s.borderTop = *b;
                        if (side.isEmpty() || side == QLatin1String("-right"))
                            s.borderRight = *b;
                        if (side.isEmpty() || side == QLatin1String("-bottom"))
                            s.borderBottom = *b;
                        // Refuses a suffix that matched none of the sides above, such as
                        // "-middle", which would otherwise be accepted without any effect.
                        ok = side.isEmpty() || side == QLatin1String("-left") ||
                             side == QLatin1String("-top") || side == QLatin1String("-right") ||
                             side == QLatin1String("-bottom");
                    }
                } else {
                    ok = false;
                }
                if (!ok) {
                    *why = QStringLiteral("bad style '%1'").arg(w[i]);
                    return false;
                }
            }
            // Reached only when every setting was accepted. Whether a setting is valid does not
            // depend on the cell, so a bad one fails at the first cell and the statement changes
            // nothing.
            sh.setStyle(r, c, s);
        }
    }
    return true;
}
