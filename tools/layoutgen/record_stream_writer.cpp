/*
 * Turns a workbook into one block of bytes, sheet by sheet, with rows and columns in ascending
 * order. Out appends the integers and records, encodeNumber() packs a double into 32 bits, and
 * serialize() drives both, gathering neighbouring numbers into runs. The first value that cannot
 * be expressed stops the work and gives an empty array with the reason. The byte count is put in
 * front last, when the size is known.
 */
#include "record_stream_writer.h"

#include "sheet/record_stream.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

// Collects bytes, integers with the low byte first. A payload whose length must be known
// beforehand is built in a second Out and handed to variable().
class Out
{
public:
    void u8(uint8_t v) { m_bytes.append(static_cast<char>(v)); }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v & 0xFF));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v & 0xFFFF));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void bytes(const QByteArray& b) { m_bytes.append(b); }
    // A record with a length byte before its payload.
    void variable(uint8_t type, const QByteArray& payload)
    {
        // The length is a single byte, so a payload may not exceed 255 bytes. The limits in
        // serialize() keep to this: 247 bytes of text plus 8 before it make 255, a 250-byte name
        // plus 3 makes 253, and 40 numbers of 6 bytes plus 6 make 246.
        u8(type);
        u8(static_cast<uint8_t>(payload.size()));
        bytes(payload);
    }
    QByteArray& data() { return m_bytes; }

private:
    QByteArray m_bytes;
};

void beginFile(Out& out, uint16_t kind)
{
    out.u8(sheet::RecordStream::BeginFile);
    out.u16(sheet::RecordStream::kVersion);
    out.u16(kind);
}

} // namespace

// Tries a whole number, then hundredths, then the top bits of the double. Bit 1 marks an integer,
// bit 0 a value to be divided by 100. So 5 becomes 5 << 2 | 2 = 22, and 1.25 becomes 125 << 2 | 3
// = 503. After a false return rk may hold leftovers of a failed try.
bool RecordStreamWriter::encodeNumber(double v, uint32_t& rk)
{
    auto integer = [](double d, uint32_t& out) {
        // Two bits go to the flags, leaving a signed 30-bit range of -536870912 to 536870911. NaN
        // and infinities fail here too, so the cast below sees only values that fit.
        if (d != std::floor(d) || d < -(1 << 29) || d >= (1 << 29))
            return false;
        out = static_cast<uint32_t>(static_cast<int32_t>(d)) << 2 | 2u;
        return true;
    };
    if (integer(v, rk))
        return true;
    // v * 100 can round to a whole number that v does not exactly match; decoding the candidate
    // and comparing it with v rules that out.
    if (integer(v * 100, rk) && sheet::RecordStream::decodeNumber(rk | 1u) == v) {
        rk |= 1u;
        return true;
    }
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // This form keeps the top 30 bits of the double with both flags clear, so the low 34 bits must
    // be zero. 0.125 passes and becomes 0x3FC00000.
    if ((bits & 0x3FFFFFFFFull) == 0) {
        rk = static_cast<uint32_t>(bits >> 32);
        return true;
    }
    return false;
}

QByteArray RecordStreamWriter::serialize(const sheet::Workbook& wb, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    Out out;
    beginFile(out, sheet::RecordStream::kGlobals);
    for (int s = 1; s <= wb.sheetCount(); ++s) {
        const QByteArray name = wb.sheet(s).name().toLatin1();
        if (name.size() > 250)
            return fail(QStringLiteral("sheet name too long"));
        QByteArray payload(2, '\0');
        payload.append(static_cast<char>(name.size()));
        payload.append(name);
        out.variable(sheet::RecordStream::SheetName, payload);
    }
    // A font record, which readers pass over by its length.
    out.variable(0x31, QByteArray("\xC8\x00\x00\x00\x05"
                                  "Arial",
                                  10));
    out.u8(sheet::RecordStream::EndFile);

    for (int s = 1; s <= wb.sheetCount(); ++s) {
        const sheet::Sheet& sh = wb.sheet(s);
        beginFile(out, sheet::RecordStream::kSheet);
        out.u8(sheet::RecordStream::Dimensions);
        const sheet::CellRange used = sh.usedRange();
        // First row and column are stored from zero, the last ones as one past the end: a used
        // range of A1 to G9 gives 0, 9, 0, 7.
        out.u16(static_cast<uint16_t>(used.first.row - 1));
        out.u16(static_cast<uint16_t>(used.last.row));
        out.u16(static_cast<uint16_t>(used.first.column - 1));
        out.u16(static_cast<uint16_t>(used.last.column));
        out.u16(0);
        // Cells by row; consecutive number cells of a row go into one run.
        std::map<int, std::map<int, const sheet::Value*>> rows;
        // The nested maps sort by row and then column, which the run building below relies on to
        // find a cell's right neighbour as the next entry.
        for (const auto& [key, cell] : sh.cells())
            if (cell.value.type() != sheet::Value::Type::Empty)
                rows[sheet::Sheet::keyRow(key)][sheet::Sheet::keyColumn(key)] = &cell.value;
        for (const auto& [row, cells] : rows) {
            // Row 65536 is stored as 65535, the largest 16-bit value.
            if (row > 65536)
                return fail(QStringLiteral("row %1 beyond the stream's rows").arg(row));
            for (auto it = cells.begin(); it != cells.end();) {
                const int column = it->first;
                const sheet::Value& v = *it->second;
                if (v.type() == sheet::Value::Type::Text) {
                    const QByteArray text = v.asText().toLatin1();
                    if (text.size() > 247)
                        return fail(QStringLiteral("text too long in row %1").arg(row));
                    Out p;
                    p.u16(static_cast<uint16_t>(row - 1));
                    p.u16(static_cast<uint16_t>(column - 1));
                    p.u16(0);
                    p.u16(static_cast<uint16_t>(text.size()));
                    p.bytes(text);
                    out.variable(sheet::RecordStream::Text, p.data());
                    ++it;
                    continue;
                }
                if (v.type() != sheet::Value::Type::Number)
                    return fail(
                        QStringLiteral("row %1 holds a value other than text or number").arg(row));
                std::vector<uint32_t> run;
                auto next = it;
                // A run ends at a missing column, at a text or after 40 numbers. Numbers in
                // columns 5, 6 and 8 give a run of two and a single one. The first pass always
                // succeeds, so the run is never empty and the outer loop moves on.
                while (next != cells.end() &&
                       next->first == column + static_cast<int>(run.size()) &&
                       next->second->type() == sheet::Value::Type::Number && run.size() < 40) {
                    uint32_t rk;
                    if (!encodeNumber(next->second->asNumber(), rk))
                        return fail(
                            QStringLiteral("a number in row %1 has no compressed form").arg(row));
                    run.push_back(rk);
                    ++next;
                }
                if (run.size() == 1) {
                    out.u8(sheet::RecordStream::Number);
                    out.u16(static_cast<uint16_t>(row - 1));
                    out.u16(static_cast<uint16_t>(column - 1));
                    out.u16(0);
                    out.u32(run[0]);
                } else {
                    Out p;
                    p.u16(static_cast<uint16_t>(row - 1));
                    p.u16(static_cast<uint16_t>(column - 1));
                    for (uint32_t rk : run) {
                        p.u16(0);
                        p.u32(rk);
                    }
                    // The record closes with its last column, counted from zero: four numbers from
                    // column 5 give 5 - 1 + 4 - 1 = 7.
                    p.u16(static_cast<uint16_t>(column - 1 + static_cast<int>(run.size()) - 1));
                    out.variable(sheet::RecordStream::NumberRun, p.data());
                }
                it = next;
            }
        }
        out.u8(sheet::RecordStream::EndFile);
    }
    QByteArray stream;
    const uint32_t n = static_cast<uint32_t>(out.data().size());
    // Low byte first; the count leaves out these four bytes.
    for (int i = 0; i < 4; ++i)
        stream.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    stream.append(out.data());
    return stream;
}
