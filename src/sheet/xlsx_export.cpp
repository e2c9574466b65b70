#include "sheet/xlsx_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <map>
#include <xlsxwriter.h>

namespace sheet {

namespace {

lxw_color_t colour(uint32_t rgb)
{
    // 0 means "no colour" to the library; black has its own code.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

uint8_t border(BorderStyle b)
{
    switch (b) {
    case BorderStyle::None:
        return LXW_BORDER_NONE;
    case BorderStyle::Thin:
        return LXW_BORDER_THIN;
    case BorderStyle::Medium:
        return LXW_BORDER_MEDIUM;
    case BorderStyle::Thick:
        return LXW_BORDER_THICK;
    case BorderStyle::Double:
        return LXW_BORDER_DOUBLE;
    }
    return LXW_BORDER_NONE;
}

uint8_t alignment(HorizontalAlignment a)
{
    switch (a) {
    case HorizontalAlignment::General:
        return LXW_ALIGN_NONE;
    case HorizontalAlignment::Left:
        return LXW_ALIGN_LEFT;
    case HorizontalAlignment::Center:
        return LXW_ALIGN_CENTER;
    case HorizontalAlignment::Right:
        return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

class Exporter
{
public:
    Exporter(const Workbook& wb, lxw_workbook* out) : m_wb(wb), m_out(out) {}

    lxw_format* format(const CellStyle& s)
    {
        for (auto& [style, f] : m_formats) {
            if (style == s)
                return f;
        }
        lxw_format* f = workbook_add_format(m_out);
        const QByteArray code = s.numberFormat.toUtf8();
        if (s.numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
            format_set_num_format(f, code.constData());
        const QByteArray font = s.fontName.toUtf8();
        format_set_font_name(f, font.constData());
        format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        format_set_font_color(f, colour(s.fontColour));
        if (s.fill >= 1 && s.fill <= Palette::kSize) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, colour(m_wb.palette().entry(s.fill)));
        }
        if (s.alignment != HorizontalAlignment::General)
            format_set_align(f, alignment(s.alignment));
        format_set_left(f, border(s.borderLeft));
        format_set_top(f, border(s.borderTop));
        format_set_right(f, border(s.borderRight));
        format_set_bottom(f, border(s.borderBottom));
        if (!s.locked)
            format_set_unlocked(f);
        m_formats.emplace_back(s, f);
        return f;
    }

    bool sheet(const Sheet& sh, const QString& name, QString* error)
    {
        const QByteArray n = name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(m_out, n.constData());
        if (!ws) {
            if (error)
                *error = QStringLiteral("cannot add sheet %1").arg(name);
            return false;
        }
        worksheet_gridlines(ws, sh.showGridLines() ? LXW_SHOW_SCREEN_GRIDLINES
                                                   : LXW_HIDE_ALL_GRIDLINES);
        // Twips to pixels at 15 twips a pixel.
        for (auto [c, t] : sh.columnWidths())
            worksheet_set_column_pixels(ws, static_cast<lxw_col_t>(c - 1),
                                        static_cast<lxw_col_t>(c - 1), t / 15, nullptr);
        for (auto [r, t] : sh.rowHeights())
            worksheet_set_row_pixels(ws, static_cast<lxw_row_t>(r - 1), t / 15, nullptr);
        for (const auto& [k, cell] : sh.cells()) {
            const auto row = static_cast<lxw_row_t>(Sheet::keyRow(k) - 1);
            const auto col = static_cast<lxw_col_t>(Sheet::keyColumn(k) - 1);
            lxw_format* f = format(cell.style);
            const Value& v = cell.value;
            lxw_error e = LXW_NO_ERROR;
            if (cell.hasFormula()) {
                const QByteArray formula = cell.formula.toUtf8();
                if (v.isNumber())
                    e = worksheet_write_formula_num(ws, row, col, formula.constData(), f,
                                                    v.asNumber());
                else if (v.isBoolean())
                    e = worksheet_write_formula_num(ws, row, col, formula.constData(), f,
                                                    v.asBoolean() ? 1 : 0);
                else
                    e = worksheet_write_formula_str(ws, row, col, formula.constData(), f,
                                                    v.toText().toUtf8().constData());
            } else {
                switch (v.type()) {
                case Value::Type::Empty:
                    e = worksheet_write_blank(ws, row, col, f);
                    break;
                case Value::Type::Number:
                    e = worksheet_write_number(ws, row, col, v.asNumber(), f);
                    break;
                case Value::Type::Text:
                    e = worksheet_write_string(ws, row, col, v.asText().toUtf8().constData(), f);
                    break;
                case Value::Type::Boolean:
                    e = worksheet_write_boolean(ws, row, col, v.asBoolean() ? 1 : 0, f);
                    break;
                case Value::Type::Error: {
                    const QByteArray t = (QLatin1Char('=') + v.toText()).toUtf8();
                    e = worksheet_write_formula_str(ws, row, col, t.constData(), f,
                                                    v.toText().toUtf8().constData());
                    break;
                }
                }
            }
            if (e != LXW_NO_ERROR) {
                if (error)
                    *error = QString::fromUtf8(lxw_strerror(e));
                return false;
            }
        }
        return true;
    }

private:
    const Workbook& m_wb;
    lxw_workbook* m_out;
    std::vector<std::pair<CellStyle, lxw_format*>> m_formats;
};

} // namespace

QString XlsxExport::sheetName(const QString& name, const QStringList& taken)
{
    QString n = name;
    for (QChar& c : n) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    n = n.left(31);
    if (n.isEmpty())
        n = QStringLiteral("Sheet");
    QString candidate = n;
    for (int i = 2; taken.contains(candidate, Qt::CaseInsensitive); ++i) {
        const QString suffix = QStringLiteral(" (%1)").arg(i);
        candidate = n.left(31 - suffix.size()) + suffix;
    }
    return candidate;
}

bool XlsxExport::write(const Workbook& wb, const QString& path, QString* error)
{
    const QFileInfo target(path);
    QString temp;
    {
        // Reserve a unique name beside the target; the library writes it.
        QTemporaryFile t(target.absoluteDir().filePath(QStringLiteral(".xlsx-XXXXXX")));
        t.setAutoRemove(false);
        if (!t.open()) {
            if (error)
                *error = t.errorString();
            return false;
        }
        temp = t.fileName();
    }
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* out = workbook_new(tempName.constData());
    if (!out) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    Exporter exporter(wb, out);
    QStringList names;
    bool ok = true;
    for (int n = 1; n <= wb.sheetCount() && ok; ++n) {
        names << sheetName(wb.sheet(n).name(), names);
        ok = exporter.sheet(wb.sheet(n), names.back(), error);
    }
    if (ok && wb.sheetCount() == 0)
        ok = workbook_add_worksheet(out, nullptr) != nullptr;
    const lxw_error closed = workbook_close(out);
    if (ok && closed != LXW_NO_ERROR) {
        ok = false;
        if (error)
            *error = QString::fromUtf8(lxw_strerror(closed));
    }
    if (ok && std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        if (error)
            *error = QStringLiteral("cannot replace %1").arg(path);
    }
    if (!ok)
        QFile::remove(temp);
    return ok;
}

} // namespace sheet
