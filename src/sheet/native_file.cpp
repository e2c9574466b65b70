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
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <zlib.h>

namespace sheet {

namespace {

// 4 + 2 + 2 + 4 + 4 bytes. The checksum covers only what follows these 16 bytes.
constexpr size_t kHeaderSize = 16; // magic, version, reserved, size, checksum
// Counted in UTF-8 bytes, not characters, and applied to each string on reading.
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

// These numbers are stored in files, so existing tags must keep their values; a new one goes at
// the end.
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

    // Recalculation stays off while the cells go in, because formulas arrive with their stored
    // results and may refer to cells not loaded yet.
    std::unique_ptr<Workbook> run(QString* error)
    {
        auto wb = std::make_unique<Workbook>();
        wb->setAutoRecalculate(false);
        // Three things must hold: load found no inconsistency, no read failed, and nothing is left
        // over. Bytes after the last field count as damage too. On failure the partly filled
        // workbook is destroyed here and the caller gets only nullptr and the reason.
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
    // Returns false so that a check can record its reason and leave load in one statement.
    bool bad(const QString& reason)
    {
        m_reason = reason;
        return false;
    }

    // Reads a length and that many bytes. A length that is too large marks the reader as failed
    // and gives an empty string, so callers must test m_in.failed() before they take an empty
    // result at its word.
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
        // The product is formed in 64 bits, so a huge count cannot wrap round and pass. With
        // minBytes 17, a count of 1000 needs at least 17000 bytes still unread.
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

    // Counterpart of writeValue. An unknown tag, a number that is not finite or a code out of
    // range marks the reader as failed; the value returned then means nothing, and load drops it
    // once it tests m_in.failed().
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

    // Shared by all the reading methods. A failure noted here is what text and readValue use to
    // report an error, since they return no status of their own.
    ByteReader m_in;
    uint16_t m_version;
    // Stays empty when a read failed without a specific reason; run then gives the general
    // message.
    QString m_reason;
};

} // namespace

// Compares only the four bytes of the signature. The size is tested first, so that a shorter array
// is not read past its end.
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

namespace {

// The sheets' section of a file is each sheet in turn: its head (name,
// sizes, view, cell count), its rows of cells and its tail (check boxes,
// display settings). A place in it is a sheet and a unit of that sheet:
// unit 0 is the head, 1 to R the R rows, R + 1 the tail.
struct Mark
{
    int sheet;
    size_t unit;
};

// One piece of the sheets' section, [from, to), with its bytes.
struct Part
{
    Mark from, to;
    size_t cells = 0;
    // The distinct styles its cells meet, in the order they meet them.
    std::vector<const CellStyle*> styles;
    // The room to write it in, then what it holds.
    QByteArray bytes;
    uint32_t crc = 0;
};

// Style numbers: each distinct style numbered in the order the cells meet
// it, so that the same workbook always gives the same bytes.
class StyleNumbers
{
public:
    uint32_t add(const CellStyle* s)
    {
        auto [it, fresh] = m_indexOf.try_emplace(s, static_cast<uint32_t>(m_order.size()));
        if (fresh)
            m_order.push_back(s);
        return it->second;
    }
    // The number of a style already added.
    uint32_t of(const CellStyle* s) const { return m_indexOf.find(s)->second; }
    const std::vector<const CellStyle*>& order() const { return m_order; }

private:
    std::vector<const CellStyle*> m_order;
    std::unordered_map<const CellStyle*, uint32_t> m_indexOf;
};

// Calls f(sheet, first row, end row, head, tail) for each sheet that
// [from, to) touches: the rows are indexes into the sheet's rows, head and
// tail whether the part holds them.
template <class F> void forEachSheetIn(const Workbook& wb, Mark from, Mark to, F&& f)
{
    const int last = std::min(to.sheet, wb.sheetCount());
    for (int n = from.sheet; n <= last; ++n) {
        const Sheet& sh = wb.sheet(n);
        const size_t rows = sh.cells().rows().size();
        const size_t begin = n == from.sheet ? from.unit : 0;
        const size_t end = n == to.sheet ? to.unit : rows + 2;
        if (begin >= end)
            continue;
        f(sh, std::max<size_t>(begin, 1) - 1, std::min(end, rows + 1) - 1, begin == 0,
          end == rows + 2);
    }
}

void writeSheetHead(ByteWriter& w, const Sheet& sh)
{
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
}

void writeSheetTail(ByteWriter& w, const Sheet& sh)
{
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

// Writes rows [begin, end) of a sheet; number(style) gives a style's number.
template <class Number>
void writeRows(ByteWriter& w, const std::vector<CellStore::Row>& rows, size_t begin, size_t end,
               bool trees, Number&& number)
{
    const CellStyle* lastStyle = nullptr;
    uint32_t lastIndex = 0;
    // Rows' cells, formulas' texts and stored trees lie all over the heap,
    // far more than the caches hold: ask for the cells some rows ahead and
    // for what they point to some cells ahead. A tree's stored form is at
    // the start of its block.
    size_t aheadRow = begin, aheadCell = 0;
    constexpr size_t kRowsAhead = 6;
    auto prefetchRow = [&rows, end](size_t r) {
        if (r < end) {
            const char* cells = reinterpret_cast<const char*>(rows[r].cells.data());
            __builtin_prefetch(cells);
            __builtin_prefetch(cells + 64);
            __builtin_prefetch(cells + 128);
        }
    };
    for (size_t r = begin; r < begin + kRowsAhead; ++r)
        prefetchRow(r);
    auto prefetchNext = [&] {
        while (aheadRow < end && aheadCell >= rows[aheadRow].cells.size()) {
            ++aheadRow;
            aheadCell = 0;
            prefetchRow(aheadRow + kRowsAhead);
        }
        if (aheadRow >= end)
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
    for (size_t r = begin; r < end; ++r) {
        const CellStore::Row& row = rows[r];
        const size_t count = row.cells.size();
        for (size_t i = 0; i < count; ++i) {
            prefetchNext();
            const CellStore::Entry& e = row.cells[i];
            const Cell& c = e.cell;
            const CellStyle* s = &c.style.get();
            if (s != lastStyle) {
                lastStyle = s;
                lastIndex = number(s);
            }
            if (trees) {
                // Rows, columns and style numbers are mostly small.
                w.varint(static_cast<uint64_t>(row.row));
                w.varint(static_cast<uint64_t>(e.column));
                w.varint(lastIndex);
                writeValue(w, c.value);
                w.shortText(c.formula);
                if (c.hasFormula()) {
                    if (c.expr)
                        encodeStoredExpr(c.expr, w);
                    else
                        encodeNoExpr(w); // a text that does not parse
                }
            } else {
                w.u32(static_cast<uint32_t>(row.row));
                w.u32(static_cast<uint32_t>(e.column));
                w.u32(lastIndex);
                writeValue(w, c.value);
                w.text(c.formula);
            }
        }
    }
}

// Cells take some 60 bytes each with their formulas' texts and trees: room
// for more, so that a part's buffer is not copied as it grows (room not
// written to costs no memory).
qsizetype roomFor(size_t cells)
{
    return static_cast<qsizetype>(4096 + cells * 128);
}

template <class Number> void writePart(const Workbook& wb, Part& p, bool trees, Number&& number)
{
    ByteWriter w(std::move(p.bytes));
    forEachSheetIn(wb, p.from, p.to,
                   [&](const Sheet& sh, size_t begin, size_t end, bool head, bool tail) {
                       if (head)
                           writeSheetHead(w, sh);
                       writeRows(w, sh.cells().rows(), begin, end, trees, number);
                       if (tail)
                           writeSheetTail(w, sh);
                   });
    p.bytes = w.take();
    p.crc = NativeFile::crc32(p.bytes.constData(), static_cast<size_t>(p.bytes.size()));
}

// The distinct styles of a part's cells, in the order they meet them.
void collectStyles(const Workbook& wb, Part& p)
{
    std::unordered_set<const CellStyle*> seen;
    const CellStyle* last = nullptr;
    forEachSheetIn(wb, p.from, p.to, [&](const Sheet& sh, size_t begin, size_t end, bool, bool) {
        const auto& rows = sh.cells().rows();
        for (size_t r = begin; r < end; ++r) {
            for (const CellStore::Entry& e : rows[r].cells) {
                const CellStyle* s = &e.cell.style.get();
                if (s != last && seen.insert(s).second)
                    p.styles.push_back(s);
                last = s;
            }
        }
    });
}

// Cuts the sheets' section into up to count parts of about as many cells,
// at the starts of rows.
std::vector<Part> cutIntoParts(const Workbook& wb, size_t cellCount, size_t count)
{
    std::vector<Part> parts(1);
    parts[0].from = {1, 0};
    size_t done = 0, start = 0;
    for (int n = 1; n <= wb.sheetCount(); ++n) {
        const auto& rows = wb.sheet(n).cells().rows();
        for (size_t r = 0; r < rows.size(); ++r) {
            if (parts.size() < count && done > start && done >= cellCount * parts.size() / count) {
                parts.back().to = {n, r + 1};
                parts.back().cells = done - start;
                start = done;
                parts.emplace_back().from = {n, r + 1};
            }
            done += rows[r].cells.size();
        }
    }
    parts.back().to = {wb.sheetCount() + 1, 0};
    parts.back().cells = done - start;
    // Each part's room is taken here, not on the thread that writes it, so
    // that it comes from and goes back to the memory of this thread.
    for (Part& p : parts)
        p.bytes = QByteArray(roomFor(p.cells), Qt::Uninitialized);
    return parts;
}

// Runs job(i) for every i below count: job(0) on this thread, each other
// on a thread of its own; a job whose thread cannot be had runs here too.
template <class Job> void runSideBySide(size_t count, const Job& job)
{
    std::vector<std::thread> threads;
    std::vector<size_t> here{0};
    threads.reserve(count);
    for (size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back([&job, i] { job(i); });
        } catch (const std::system_error&) {
            here.push_back(i);
        }
    }
    for (size_t i : here)
        job(i);
    for (std::thread& t : threads)
        t.join();
}

// Each thread writes this many cells at least, so that a workbook of fewer
// than twice as many is written on this thread alone: for it, starting
// threads would cost more than they save.
constexpr size_t kCellsPerThread = 16384;
constexpr size_t kMostThreads = 8;

size_t threadsFor(size_t cellCount)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(std::min(cores, cellCount / kCellsPerThread), 1, kMostThreads);
}

// The file in pieces, in order: the header with the tables, then the
// sheets' section in one or more parts.
std::vector<QByteArray> writeFile(const Workbook& wb, uint16_t version, int threads)
{
    version = std::clamp<uint16_t>(version, 2, NativeFile::kVersion);
    const bool trees = version >= 3;
    size_t cellCount = 0;
    for (int n = 1; n <= wb.sheetCount(); ++n)
        cellCount += wb.sheet(n).cells().size();

    std::vector<Part> parts = cutIntoParts(
        wb, cellCount, threads > 0 ? static_cast<size_t>(threads) : threadsFor(cellCount));
    StyleNumbers styles;
    if (parts.size() == 1) {
        writePart(wb, parts[0], trees, [&styles](const CellStyle* s) { return styles.add(s); });
    } else {
        // Each part's styles are gathered side by side, then numbered in the
        // order of the parts, as one pass through the cells would number
        // them; the parts are written side by side with those numbers.
        runSideBySide(parts.size(), [&](size_t i) { collectStyles(wb, parts[i]); });
        for (const Part& p : parts)
            for (const CellStyle* s : p.styles)
                styles.add(s);
        runSideBySide(parts.size(), [&](size_t i) {
            writePart(wb, parts[i], trees, [&styles](const CellStyle* s) { return styles.of(s); });
        });
    }

    // The header, the palette and the tables; the tables (the styles, and
    // the functions a stored tree names by number) come before the sheets.
    ByteWriter w(static_cast<qsizetype>(4096 + styles.order().size() * 48));
    w.bytes(NativeFile::kMagic, 4);
    w.u16(version);
    w.u16(0);
    w.u32(0); // size and checksum, filled in at the end
    w.u32(0);
    w.u16(static_cast<uint16_t>(wb.sheetCount() ? wb.activeSheet() : 0));
    for (int i = 1; i <= Palette::kSize; ++i)
        w.u32(wb.palette().entry(i));
    w.u32(static_cast<uint32_t>(styles.order().size()));
    for (const CellStyle* st : styles.order())
        writeStyle(w, *st);
    if (trees) {
        const std::span<const FunctionInfo> functions = allFunctions();
        w.u16(static_cast<uint16_t>(functions.size()));
        for (const FunctionInfo& f : functions)
            w.shortText(QString::fromLatin1(f.name));
    }
    w.u16(static_cast<uint16_t>(wb.sheetCount()));

    size_t payload = static_cast<size_t>(w.size()) - kHeaderSize;
    uint32_t crc = NativeFile::crc32(w.at(kHeaderSize), payload);
    for (const Part& p : parts) {
        const auto size = static_cast<z_off_t>(p.bytes.size());
        crc = static_cast<uint32_t>(::crc32_combine(crc, p.crc, size));
        payload += static_cast<size_t>(p.bytes.size());
    }
    w.patchU32(8, static_cast<uint32_t>(payload));
    w.patchU32(12, crc);

    std::vector<QByteArray> pieces;
    pieces.reserve(parts.size() + 1);
    pieces.push_back(w.take());
    for (Part& p : parts)
        pieces.push_back(std::move(p.bytes));
    return pieces;
}

} // namespace

QByteArray NativeFile::serialize(const Workbook& wb, uint16_t version, int threads)
{
    const std::vector<QByteArray> pieces = writeFile(wb, version, threads);
    qsizetype size = 0;
    for (const QByteArray& p : pieces)
        size += p.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray& p : pieces)
        bytes.append(p);
    return bytes;
}

// The contents carry no version of their own, so the caller must give the right one; it decides
// whether the display byte is expected in each sheet.
std::unique_ptr<Workbook> NativeFile::parseContents(const char* data, size_t size, QString* error,
                                                    uint16_t version)
{
    return Loader(data, size, version).run(error);
}

// The checks go from cheap to costly, and each relies on those before it: the header is read only
// once its 16 bytes are known to exist, and the checksum is computed only over a size that matches
// the array.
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
    // Tested before the reserved field and the size, so that a later layout that changes them is
    // still reported as newer and not as damaged.
    if (version > kVersion)
        return fail("the file was written by a newer version");
    if (version == 0 || reserved != 0)
        return fail("not a workbook file");
    // The size must match exactly: a file of 100 bytes must state 84. This also keeps crc32 and
    // the loader within the array.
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
    return writeWholeFile(path, writeFile(wb, kVersion, 0), error);
}

} // namespace sheet
