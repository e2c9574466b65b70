/*
 * Turns a length-prefixed stream of typed records into a workbook, or into null and a reason.
 * Opening a file leads to parsing, which checks the byte count and hands the bytes behind it to a
 * loader used for one run. The loader walks the records once, giving each payload its own bounded
 * reader, and tracks whether it is in the globals, in a sheet or between the two. Sheet names are
 * gathered in the globals, before any sheet opens, and cells then go to the sheet opened last. One
 * malformed record rejects the whole stream.
 */
#include "sheet/record_stream.h"

#include "sheet/byte_reader.h"

#include <QFile>
#include <cmath>
#include <cstring>

namespace sheet {

namespace {

// Payload sizes of the records that carry no length byte.
int fixedSize(uint8_t type)
{
    switch (type) {
    case RecordStream::BeginFile:
        return 4;
    case RecordStream::EndFile:
        return 0;
    case RecordStream::Dimensions:
        return 10;
    case RecordStream::Row:
        return 16;
    case RecordStream::Number:
        return 10;
    default:
        // Minus one tells the loader that a length byte follows the type, which also lets it step
        // over types it does not know.
        return -1;
    }
}

class Loader
{
public:
    Loader(const char* data, size_t size) : m_in(data, size) {}

    std::unique_ptr<Workbook> run(QString* error)
    {
        auto wb = std::make_unique<Workbook>();
        // Recalculation stays off while cells arrive and comes back on only after a successful
        // load; a workbook that failed is dropped as it is.
        wb->setAutoRecalculate(false);
        if (!load(*wb)) {
            if (error)
                *error = m_reason;
            return nullptr;
        }
        wb->setAutoRecalculate(true);
        return wb;
    }

private:
    // Returns false so that callers can record the reason and leave in one statement, or chain it
    // after a condition with ||.
    bool bad(const char* reason)
    {
        m_reason = QString::fromLatin1(reason);
        return false;
    }

    bool load(Workbook& wb)
    {
        std::vector<QString> names;
        // It is 0 before the globals and between sheets. Parts do not nest, so a beginning is
        // accepted only at 0 and an end resets it to 0.
        int depth = 0;      // 1 inside the globals, 2 inside a sheet
        int sheetIndex = 0; // sheets seen so far
        bool sawGlobals = false;
        while (!m_in.atEnd()) {
            const uint8_t type = m_in.u8();
            const int fixed = fixedSize(type);
            const size_t size = fixed >= 0 ? static_cast<size_t>(fixed) : m_in.u8();
            // Checked before the payload is taken, so a cut-off type, length or body ends the load
            // here.
            if (m_in.failed() || size > m_in.remaining())
                return bad("a record runs past the end of the stream");
            const std::string_view payload = m_in.bytes(size);
            ByteReader p(payload.data(), payload.size());
            switch (type) {
            case RecordStream::BeginFile: {
                // The two declarations are evaluated left to right, so the version is read before
                // the kind.
                const uint16_t version = p.u16(), kind = p.u16();
                if (version != RecordStream::kVersion)
                    return bad("unknown record stream version");
                if (!sawGlobals) {
                    if (kind != RecordStream::kGlobals)
                        return bad("the stream does not start with a workbook");
                    sawGlobals = true;
                    depth = 1;
                } else if (depth == 0 && kind == RecordStream::kSheet) {
                    depth = 2;
                    ++sheetIndex;
                    if (sheetIndex > 65535)
                        return bad("too many sheets");
                    // Names pair with sheets by order: the name at index 0 goes to sheet 1. A
                    // sheet without a name record is added with a null string.
                    while (wb.sheetCount() < sheetIndex) {
                        const int n = wb.sheetCount();
                        wb.addSheet(static_cast<size_t>(n) < names.size()
                                        ? names[static_cast<size_t>(n)]
                                        : QString());
                    }
                } else {
                    return bad("a beginning of file out of place");
                }
                break;
            }
            case RecordStream::EndFile:
                if (depth == 0)
                    return bad("an end of file out of place");
                depth = 0;
                break;
            case RecordStream::SheetName: {
                if (depth != 1)
                    return bad("a sheet name outside the workbook part");
                p.skip(2);
                const uint8_t n = p.u8();
                const std::string_view name = p.bytes(n);
                if (p.failed())
                    return bad("a sheet name runs past its record");
                names.push_back(
                    QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
                break;
            }
            case RecordStream::Text: {
                if (depth != 2)
                    return bad("a cell outside a sheet");
                const uint16_t row = p.u16(), col = p.u16();
                p.u16(); // format index
                const uint16_t len = p.u16();
                const std::string_view text = p.bytes(len);
                if (p.failed())
                    return bad("a text cell runs past its record");
                // Stream rows and columns count from 0 and the workbook's from 1, hence the limit
                // check on the column and the + 1 on both below.
                if (!cell(col))
                    return false;
                wb.loadValue(sheetIndex, row + 1, col + 1,
                             Value::text(QString::fromLatin1(text.data(),
                                                             static_cast<qsizetype>(text.size()))));
                break;
            }
            case RecordStream::Number: {
                if (depth != 2)
                    return bad("a cell outside a sheet");
                const uint16_t row = p.u16(), col = p.u16();
                p.u16();
                // No check for a short payload is needed: the fixed 10 bytes are exactly row,
                // column, format index and the 4-byte value.
                const double v = RecordStream::decodeNumber(p.u32());
                if (!std::isfinite(v))
                    return bad("a number cell holds no number");
                if (!cell(col))
                    return false;
                wb.loadValue(sheetIndex, row + 1, col + 1, Value::number(v));
                break;
            }
            case RecordStream::NumberRun: {
                if (depth != 2)
                    return bad("a cell outside a sheet");
                // Six bytes hold the row, first column and last column, and each cell adds six
                // more, so three cells make a payload of 24.
                if (size < 6 || (size - 6) % 6 != 0)
                    return bad("a run of numbers of the wrong size");
                const uint16_t row = p.u16(), first = p.u16();
                const size_t count = (size - 6) / 6;
                // The last column comes after the values, so they are held back until the columns
                // are known to agree.
                std::vector<double> values(count);
                for (double& v : values) {
                    p.u16();
                    v = RecordStream::decodeNumber(p.u32());
                    if (!std::isfinite(v))
                        return bad("a number cell holds no number");
                }
                const uint16_t last = p.u16();
                // First column 2 with three values must end at 4, as 4 + 1 = 2 + 3. The count is
                // tested separately because an empty run with last + 1 equal to first would pass
                // the sum.
                if (count == 0 || static_cast<size_t>(last) + 1 != first + count)
                    return bad("a run of numbers whose columns do not match");
                for (size_t i = 0; i < count; ++i) {
                    const int col = first + static_cast<int>(i);
                    if (!cell(col))
                        return false;
                    wb.loadValue(sheetIndex, row + 1, col + 1, Value::number(values[i]));
                }
                break;
            }
            default:
                break; // dimensions, rows, formats, fonts, windows: not needed
            }
        }
        if (!sawGlobals)
            return bad("the stream is empty");
        if (depth != 0)
            return bad("the stream ends inside a sheet");
        // Named sheets that carried no cells still exist.
        while (static_cast<size_t>(wb.sheetCount()) < names.size())
            wb.addSheet(names[static_cast<size_t>(wb.sheetCount())]);
        if (wb.sheetCount() > 0)
            wb.setActiveSheet(1);
        return true;
    }

    // Rows (16-bit, from 0) always fit; columns may not.
    bool cell(int col) { return col + 1 <= kMaxColumn || bad("a cell beyond the last column"); }

    ByteReader m_in;
    QString m_reason;
};

} // namespace

double RecordStream::decodeNumber(uint32_t rk)
{
    double v;
    if (rk & 2) {
        // The signed shift drops the two flag bits and keeps the sign: 22 gives 5, and 0xFFFFFFFE
        // gives -1.
        v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        // The 30 bits become the top of the double and the low 34 are zero, so 0x3FF00000 gives
        // 1.0. Patterns for infinity or NaN are possible, which is why the loader tests each
        // result.
        const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    // Applies to both forms: 49383 holds the integer 12345 with both flags set and gives 123.45.
    return (rk & 1) ? v / 100.0 : v;
}

bool RecordStream::looksLike(const QByteArray& bytes)
{
    // Nine bytes cover the count, the type and two little-endian words; from offset 4 they must be
    // 09 00 05 05 00. The count itself is not compared with the size.
    return bytes.size() >= 9 && static_cast<uint8_t>(bytes[4]) == BeginFile &&
           static_cast<uint8_t>(bytes[5]) == (kVersion & 0xFF) &&
           static_cast<uint8_t>(bytes[6]) == (kVersion >> 8) &&
           static_cast<uint8_t>(bytes[7]) == (kGlobals & 0xFF) &&
           static_cast<uint8_t>(bytes[8]) == (kGlobals >> 8);
}

std::unique_ptr<Workbook> RecordStream::parse(const QByteArray& bytes, QString* error)
{
    ByteReader h(bytes.constData(), static_cast<size_t>(bytes.size()));
    const uint32_t count = h.u32();
    // Bytes beyond the count are allowed and never reach the loader.
    if (h.failed() || count > h.remaining()) {
        if (error)
            *error = QStringLiteral("the stream is shorter than its byte count");
        return nullptr;
    }
    return Loader(bytes.constData() + 4, count).run(error);
}

std::unique_ptr<Workbook> RecordStream::read(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return nullptr;
    }
    return parse(f.readAll(), error);
}

} // namespace sheet
