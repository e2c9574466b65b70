#include "sheet/native_file.h"

#include "sheet/byte_reader.h"
#include "sheet/byte_writer.h"
#include "sheet/expr_codec.h"
#include "sheet/functions.h"
#include "sheet/whole_file.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <zlib.h>

namespace sheet {

namespace {

constexpr size_t kHeaderSize = 16; // magic, version, reserved, size, checksum
constexpr uint32_t kMaxText = 1u << 20;

void writeStyle(ByteWriter& w, const CellStyle& s)
{
    w.text(s.numberFormat);
    w.text(s.fontName);
    w.f64(s.fontSize);
    w.u8(static_cast<uint8_t>((s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.locked ? 4 : 0)));
    w.u32(s.fontColour);
    w.u8(static_cast<uint8_t>(s.fill));
    w.u8(static_cast<uint8_t>(s.alignment));
    w.u8(static_cast<uint8_t>(s.borderLeft));
    w.u8(static_cast<uint8_t>(s.borderTop));
    w.u8(static_cast<uint8_t>(s.borderRight));
    w.u8(static_cast<uint8_t>(s.borderBottom));
}

enum ValueTag : uint8_t { TagEmpty, TagNumber, TagText, TagBoolean, TagError };

void writeValue(ByteWriter& w, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Empty:
        w.u8(TagEmpty);
        break;
    case Value::Type::Number:
        w.u8(TagNumber);
        w.f64(v.asNumber());
        break;
    case Value::Type::Text:
        w.u8(TagText);
        w.text(v.asText());
        break;
    case Value::Type::Boolean:
        w.u8(TagBoolean);
        w.u8(v.asBoolean() ? 1 : 0);
        break;
    case Value::Type::Error:
        w.u8(TagError);
        w.u8(static_cast<uint8_t>(v.asError()));
        break;
    }
}

// Reads the contents; any inconsistency makes it fail with a reason.
class Loader
{
public:
    Loader(const char* data, size_t size, uint16_t version) : m_in(data, size), m_version(version)
    {
    }

    std::unique_ptr<Workbook> run(QString* error)
    {
        auto wb = std::make_unique<Workbook>();
        wb->setAutoRecalculate(false);
        if (!load(*wb) || m_in.failed() || !m_in.atEnd()) {
            if (error)
                *error = m_reason.isEmpty() ? QStringLiteral("the file is damaged or truncated")
                                            : m_reason;
            return nullptr;
        }
        wb->recalculate(); // nothing pending: values are the stored ones
        wb->setAutoRecalculate(true);
        return wb;
    }

private:
    bool bad(const QString& reason)
    {
        m_reason = reason;
        return false;
    }

    QString text()
    {
        const uint32_t n = m_in.u32();
        if (n > kMaxText || n > m_in.remaining()) {
            m_in.fail();
            return {};
        }
        const std::string_view b = m_in.bytes(n);
        return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    }

    QString shortText()
    {
        const uint64_t n = m_in.varint();
        if (n > kMaxText || n > m_in.remaining()) {
            m_in.fail();
            return {};
        }
        const std::string_view b = m_in.bytes(static_cast<size_t>(n));
        return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    }

    // A cell's row, column or style number: 32 bits before version 3, a
    // varint since.
    uint64_t cellField() { return m_version >= 3 ? m_in.varint() : m_in.u32(); }

    // A count of records that each take at least minBytes.
    bool count(uint32_t& n, size_t minBytes)
    {
        n = m_in.u32();
        return !m_in.failed() && static_cast<uint64_t>(n) * minBytes <= m_in.remaining();
    }

    bool load(Workbook& wb)
    {
        const int active = m_in.u16();
        for (int i = 1; i <= Palette::kSize; ++i)
            wb.palette().setEntry(i, m_in.u32());

        uint32_t styleCount;
        if (!count(styleCount, 30))
            return bad(QStringLiteral("bad style count"));
        std::vector<CellStyleRef> styles;
        styles.reserve(styleCount);
        for (uint32_t i = 0; i < styleCount; ++i) {
            CellStyle s;
            s.numberFormat = text();
            s.fontName = text();
            s.fontSize = m_in.f64();
            const uint8_t flags = m_in.u8();
            s.bold = flags & 1;
            s.italic = flags & 2;
            s.locked = flags & 4;
            s.fontColour = m_in.u32() & 0xFFFFFF;
            s.fill = m_in.u8();
            const uint8_t align = m_in.u8();
            uint8_t borders[4];
            for (uint8_t& b : borders)
                b = m_in.u8();
            if (m_in.failed())
                return false;
            if (!std::isfinite(s.fontSize) || s.fontSize <= 0 || s.fontSize > 1000 ||
                s.fill > Palette::kSize || align > 3 || flags > 7)
                return bad(QStringLiteral("bad style"));
            for (uint8_t b : borders) {
                if (b > 4)
                    return bad(QStringLiteral("bad border"));
            }
            s.alignment = static_cast<HorizontalAlignment>(align);
            s.borderLeft = static_cast<BorderStyle>(borders[0]);
            s.borderTop = static_cast<BorderStyle>(borders[1]);
            s.borderRight = static_cast<BorderStyle>(borders[2]);
            s.borderBottom = static_cast<BorderStyle>(borders[3]);
            styles.emplace_back(s);
        }

        // The functions that stored trees name by number, as this program
        // knows them (an unknown name calls nothing and gives #NAME?).
        std::vector<const FunctionInfo*> functions;
        bool sameFunctions = true;
        if (m_version >= 3) {
            const std::span<const FunctionInfo> mine = allFunctions();
            const int n = m_in.u16();
            for (int i = 0; i < n && !m_in.failed(); ++i) {
                const FunctionInfo* f = findFunction(m_in.shortText());
                if (static_cast<size_t>(i) >= mine.size() || f != &mine[static_cast<size_t>(i)])
                    sameFunctions = false;
                functions.push_back(f);
            }
            if (m_in.failed())
                return false;
            sameFunctions = sameFunctions && functions.size() == mine.size();
        }

        const int sheets = m_in.u16();
        if (m_in.failed() || static_cast<size_t>(sheets) * 4 > m_in.remaining())
            return bad(QStringLiteral("bad sheet count"));
        // A formula cell takes some 60 bytes of the file.
        if (m_version >= 3)
            wb.beginLoading(m_in.remaining() / 64);
        // Formulas without a stored tree are parsed once every sheet exists.
        struct Pending
        {
            int sheet, row, column;
            CellStyleRef style;
            QString formula;
            Value value;
        };
        std::vector<Pending> formulas;
        for (int n = 1; n <= sheets; ++n) {
            const QString name = text();
            if (m_in.failed())
                return false;
            if (name.isEmpty() || wb.sheetNumber(name) != 0)
                return bad(QStringLiteral("missing or repeated sheet name"));
            wb.addSheet(name);
            Sheet& sh = wb.sheet(n);
            sh.setDefaultColumnWidth(static_cast<int>(m_in.u32()));
            sh.setDefaultRowHeight(static_cast<int>(m_in.u32()));
            uint32_t widths;
            if (!count(widths, 8))
                return bad(QStringLiteral("bad column count"));
            for (uint32_t i = 0; i < widths; ++i) {
                const uint32_t c = m_in.u32(), t = m_in.u32();
                if (c < 1 || c > kMaxColumn || t > 32767)
                    return bad(QStringLiteral("bad column width"));
                sh.setColumnWidth(static_cast<int>(c), static_cast<int>(t));
            }
            uint32_t heights;
            if (!count(heights, 8))
                return bad(QStringLiteral("bad row count"));
            for (uint32_t i = 0; i < heights; ++i) {
                const uint32_t r = m_in.u32(), t = m_in.u32();
                if (r < 1 || r > kMaxRow || t > 32767)
                    return bad(QStringLiteral("bad row height"));
                sh.setRowHeight(static_cast<int>(r), static_cast<int>(t));
            }
            uint32_t view[8];
            for (uint32_t& v : view)
                v = m_in.u32();
            for (int i = 0; i < 8; ++i) {
                const uint32_t limit = (i % 2 == 0) ? kMaxRow : kMaxColumn;
                if (view[i] < 1 || view[i] > limit)
                    return bad(QStringLiteral("bad view position"));
            }
            sh.setTopRow(static_cast<int>(view[0]));
            sh.setLeftColumn(static_cast<int>(view[1]));
            sh.setActiveCell({static_cast<int>(view[2]), static_cast<int>(view[3])});
            sh.setSelection({{static_cast<int>(view[4]), static_cast<int>(view[5])},
                             {static_cast<int>(view[6]), static_cast<int>(view[7])}});

            uint32_t cells;
            if (!count(cells, m_version >= 3 ? 5 : 17))
                return bad(QStringLiteral("bad cell count"));
            // Files list the cells in order: a cell after the last one is
            // new, any other is looked up.
            uint32_t lastRow = 0, lastColumn = 0;
            for (uint32_t i = 0; i < cells; ++i) {
                const uint64_t r = cellField(), c = cellField(), st = cellField();
                Value v = readValue();
                QString formula = m_version >= 3 ? shortText() : text();
                ExprTree expr;
                if (m_version >= 3 && !formula.isEmpty()) {
                    expr = decodeExpr(m_in, functions, sheets, sameFunctions);
                    if (m_in.failed())
                        return bad(QStringLiteral("bad formula"));
                }
                if (m_in.failed())
                    return false;
                if (r < 1 || r > kMaxRow || c < 1 || c > kMaxColumn || st >= styleCount)
                    return bad(QStringLiteral("bad cell"));
                const bool after = r > lastRow || (r == lastRow && c > lastColumn);
                static_assert(kMaxRow <= UINT32_MAX && kMaxColumn <= UINT32_MAX);
                if (!after && sh.cell(static_cast<int>(r), static_cast<int>(c)))
                    return bad(QStringLiteral("cell stored twice"));
                if (after) {
                    lastRow = static_cast<uint32_t>(r);
                    lastColumn = static_cast<uint32_t>(c);
                }
                const int row = static_cast<int>(r), column = static_cast<int>(c);
                if (formula.isEmpty()) {
                    wb.loadCell(n, row, column, styles[st], std::move(v));
                } else if (expr) {
                    wb.loadFormula(n, row, column, styles[st], std::move(formula),
                                   std::move(expr), std::move(v));
                } else {
                    // Parsed once every sheet exists, so that references to
                    // later sheets resolve.
                    wb.loadCell(n, row, column, styles[st], Value());
                    formulas.push_back(
                        {n, row, column, styles[st], std::move(formula), std::move(v)});
                }
            }

            uint32_t boxes;
            if (!count(boxes, 32))
                return bad(QStringLiteral("bad check-box count"));
            for (uint32_t i = 0; i < boxes; ++i) {
                CheckBox b;
                b.id = m_in.i32();
                b.left = m_in.i32();
                b.top = m_in.i32();
                b.width = m_in.i32();
                b.height = m_in.i32();
                b.caption = text();
                const uint32_t r = m_in.u32(), c = m_in.u32();
                if (m_in.failed())
                    return false;
                if (r < 1 || r > kMaxRow || c < 1 || c > kMaxColumn || sh.checkBox(b.id))
                    return bad(QStringLiteral("bad check box"));
                b.linkedCell = {static_cast<int>(r), static_cast<int>(c)};
                sh.addCheckBox(b);
            }
            if (m_version >= 2) {
                const uint8_t display = m_in.u8();
                if (m_in.failed())
                    return false;
                if (display > 1)
                    return bad(QStringLiteral("bad display settings"));
                sh.setShowGridLines(display & 1);
            }
        }
        wb.finishLoading();
        for (Pending& p : formulas)
            wb.loadFormula(p.sheet, p.row, p.column, p.style, std::move(p.formula), ExprTree(),
                           std::move(p.value));
        if (sheets > 0 && (active < 1 || active > sheets))
            return bad(QStringLiteral("bad active sheet"));
        wb.setActiveSheet(active);
        return true;
    }

    Value readValue()
    {
        switch (m_in.u8()) {
        case TagEmpty:
            return Value();
        case TagNumber: {
            const double d = m_in.f64();
            if (!std::isfinite(d))
                m_in.fail();
            return Value::number(d);
        }
        case TagText:
            return Value::text(text());
        case TagBoolean: {
            const uint8_t b = m_in.u8();
            if (b > 1)
                m_in.fail();
            return Value::boolean(b == 1);
        }
        case TagError: {
            const uint8_t e = m_in.u8();
            if (e < 1 || e > static_cast<uint8_t>(ErrorCode::NA))
                m_in.fail();
            return Value::error(static_cast<ErrorCode>(e));
        }
        default:
            m_in.fail();
            return Value();
        }
    }

    ByteReader m_in;
    uint16_t m_version;
    QString m_reason;
};

} // namespace

bool NativeFile::looksLike(const QByteArray& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.constData(), kMagic, 4) == 0;
}

uint32_t NativeFile::crc32(const char* data, size_t size)
{
    uLong c = ::crc32(0L, Z_NULL, 0);
    const auto* p = reinterpret_cast<const Bytef*>(data);
    // zlib takes lengths of 32 bits.
    while (size > 0) {
        const auto n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        c = ::crc32(c, p, n);
        p += n;
        size -= n;
    }
    return static_cast<uint32_t>(c);
}

QByteArray NativeFile::serialize(const Workbook& wb, uint16_t version)
{
    version = std::clamp<uint16_t>(version, 2, kVersion);
    const bool trees = version >= 3;
    size_t cellCount = 0;
    for (int n = 1; n <= wb.sheetCount(); ++n)
        cellCount += wb.sheet(n).cells().size();

    // Cells take some 60 bytes each with their formulas' texts and trees:
    // room for more, so that the buffer is not copied as it grows (room
    // not written to costs no memory).
    ByteWriter w(static_cast<qsizetype>(kHeaderSize + 4096 + cellCount * 128));
    w.bytes(kMagic, 4);
    w.u16(version);
    w.u16(0);
    w.u32(0); // size and checksum, filled in at the end
    w.u32(0);
    w.u16(static_cast<uint16_t>(wb.sheetCount() ? wb.activeSheet() : 0));
    for (int i = 1; i <= Palette::kSize; ++i)
        w.u32(wb.palette().entry(i));

    // The style table comes next, but which styles it holds is known once
    // the cells are written: it is put in place afterwards. Cells share one
    // copy of each distinct style, numbered in the order the cells meet
    // them, so that the same workbook always gives the same bytes.
    const qsizetype tablesAt = w.size();
    std::vector<const CellStyle*> styles;
    std::unordered_map<const CellStyle*, uint32_t> indexOf;
    auto styleIndex = [&](const CellStyle* s) {
        auto [it, fresh] = indexOf.try_emplace(s, static_cast<uint32_t>(styles.size()));
        if (fresh)
            styles.push_back(s);
        return it->second;
    };

    w.u16(static_cast<uint16_t>(wb.sheetCount()));
    for (int n = 1; n <= wb.sheetCount(); ++n) {
        const Sheet& sh = wb.sheet(n);
        w.text(sh.name());
        w.u32(static_cast<uint32_t>(sh.defaultColumnWidth()));
        w.u32(static_cast<uint32_t>(sh.defaultRowHeight()));
        w.u32(static_cast<uint32_t>(sh.columnWidths().size()));
        for (auto [c, t] : sh.columnWidths()) {
            w.u32(static_cast<uint32_t>(c));
            w.u32(static_cast<uint32_t>(t));
        }
        w.u32(static_cast<uint32_t>(sh.rowHeights().size()));
        for (auto [r, t] : sh.rowHeights()) {
            w.u32(static_cast<uint32_t>(r));
            w.u32(static_cast<uint32_t>(t));
        }
        const CellRange sel = sh.selection();
        for (int v : {sh.topRow(), sh.leftColumn(), sh.activeCell().row, sh.activeCell().column,
                      sel.first.row, sel.first.column, sel.last.row, sel.last.column})
            w.u32(static_cast<uint32_t>(v));
        w.u32(static_cast<uint32_t>(sh.cells().size()));
        const CellStyle* lastStyle = nullptr;
        uint32_t lastIndex = 0;
        // Rows' cells, formulas' texts and stored trees lie all over the
        // heap, far more than the caches hold: ask for the cells some rows
        // ahead and for what they point to some cells ahead. A tree's stored
        // form is at the start of its block.
        const auto& rows = sh.cells().rows();
        size_t aheadRow = 0, aheadCell = 0;
        constexpr size_t kRowsAhead = 6;
        auto prefetchRow = [&rows](size_t r) {
            if (r < rows.size()) {
                const char* cells = reinterpret_cast<const char*>(rows[r].cells.data());
                __builtin_prefetch(cells);
                __builtin_prefetch(cells + 64);
                __builtin_prefetch(cells + 128);
            }
        };
        for (size_t r = 0; r < kRowsAhead; ++r)
            prefetchRow(r);
        auto prefetchNext = [&] {
            while (aheadRow < rows.size() && aheadCell >= rows[aheadRow].cells.size()) {
                ++aheadRow;
                aheadCell = 0;
                prefetchRow(aheadRow + kRowsAhead);
            }
            if (aheadRow == rows.size())
                return;
            const Cell& c = rows[aheadRow].cells[aheadCell++].cell;
            if (c.expr) {
                const char* block = static_cast<const char*>(c.expr.block());
                __builtin_prefetch(c.formula.constData());
                __builtin_prefetch(block);
                __builtin_prefetch(block + 64);
            }
        };
        for (int i = 0; i < 10; ++i)
            prefetchNext();
        for (const auto& row : rows) {
            const size_t count = row.cells.size();
            for (size_t i = 0; i < count; ++i) {
                prefetchNext();
                const CellStore::Entry& e = row.cells[i];
                const Cell& c = e.cell;
                const CellStyle* s = &c.style.get();
                if (s != lastStyle) {
                    lastStyle = s;
                    lastIndex = styleIndex(s);
                }
                if (trees) {
                    // Rows, columns and style numbers are mostly small.
                    w.varint(static_cast<uint64_t>(row.row));
                    w.varint(static_cast<uint64_t>(e.column));
                    w.varint(lastIndex);
                    writeValue(w, c.value);
                    w.shortText(c.formula);
                } else {
                    w.u32(static_cast<uint32_t>(row.row));
                    w.u32(static_cast<uint32_t>(e.column));
                    w.u32(lastIndex);
                    writeValue(w, c.value);
                    w.text(c.formula);
                }
                if (trees && c.hasFormula()) {
                    if (c.expr)
                        encodeStoredExpr(c.expr, w);
                    else
                        encodeNoExpr(w); // a text that does not parse
                }
            }
        }
        w.u32(static_cast<uint32_t>(sh.checkBoxes().size()));
        for (const CheckBox& b : sh.checkBoxes()) {
            w.i32(b.id);
            w.i32(b.left);
            w.i32(b.top);
            w.i32(b.width);
            w.i32(b.height);
            w.text(b.caption);
            w.u32(static_cast<uint32_t>(b.linkedCell.row));
            w.u32(static_cast<uint32_t>(b.linkedCell.column));
        }
        w.u8(sh.showGridLines() ? 1 : 0);
    }

    ByteWriter tables(static_cast<qsizetype>(4096 + styles.size() * 48));
    tables.u32(static_cast<uint32_t>(styles.size()));
    for (const CellStyle* st : styles)
        writeStyle(tables, *st);
    if (trees) {
        // The functions a stored tree names by number.
        const std::span<const FunctionInfo> functions = allFunctions();
        tables.u16(static_cast<uint16_t>(functions.size()));
        for (const FunctionInfo& f : functions)
            tables.shortText(QString::fromLatin1(f.name));
    }
    w.insert(tablesAt, tables.at(0), tables.size());

    const auto payload = static_cast<size_t>(w.size()) - kHeaderSize;
    w.patchU32(8, static_cast<uint32_t>(payload));
    w.patchU32(12, crc32(w.at(kHeaderSize), payload));
    return w.take();
}

std::unique_ptr<Workbook> NativeFile::parseContents(const char* data, size_t size, QString* error,
                                                    uint16_t version)
{
    return Loader(data, size, version).run(error);
}

std::unique_ptr<Workbook> NativeFile::parse(const QByteArray& bytes, QString* error)
{
    auto fail = [&](const char* why) -> std::unique_ptr<Workbook> {
        if (error)
            *error = QString::fromLatin1(why);
        return nullptr;
    };
    if (!looksLike(bytes))
        return fail("not a workbook file");
    if (static_cast<size_t>(bytes.size()) < kHeaderSize)
        return fail("the file is truncated");
    ByteReader h(bytes.constData() + 4, kHeaderSize - 4);
    const uint16_t version = h.u16();
    const uint16_t reserved = h.u16();
    const uint32_t size = h.u32();
    const uint32_t crc = h.u32();
    if (version > kVersion)
        return fail("the file was written by a newer version");
    if (version == 0 || reserved != 0)
        return fail("not a workbook file");
    if (size != static_cast<size_t>(bytes.size()) - kHeaderSize)
        return fail("the file is truncated or has extra bytes");
    const char* payload = bytes.constData() + kHeaderSize;
    if (crc32(payload, size) != crc)
        return fail("the file is damaged (checksum mismatch)");
    return parseContents(payload, size, error, version);
}

std::unique_ptr<Workbook> NativeFile::read(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return nullptr;
    }
    return parse(f.readAll(), error);
}

bool NativeFile::write(const Workbook& wb, const QString& path, QString* error)
{
    return writeWholeFile(path, serialize(wb), error);
}

} // namespace sheet
