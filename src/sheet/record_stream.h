// Reader of a workbook kept as a spreadsheet component's persisted record
// stream: a 32-bit byte count, then one-byte record types (beginning and end
// of file, sheet names, dimensions, rows, text cells, number cells in the
// 30-bit compressed encoding and runs of them); every other record is
// skipped by its length. Only values are taken: formats, fonts and windows
// are passed over.
#pragma once

#include "sheet/workbook.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace sheet {

class RecordStream
{
public:
    enum Record : uint8_t {
        Dimensions = 0x00,
        Text = 0x04,
        Row = 0x08,
        BeginFile = 0x09,
        EndFile = 0x0A,
        Number = 0x7E,
        SheetName = 0x85,
        NumberRun = 0xBD,
    };
    static constexpr uint16_t kVersion = 0x0500;
    static constexpr uint16_t kGlobals = 0x0005;
    static constexpr uint16_t kSheet = 0x0010;

    // True when the bytes start with a byte count and a workbook's first record.
    static bool looksLike(const QByteArray& bytes);
    static std::unique_ptr<Workbook> parse(const QByteArray& bytes, QString* error = nullptr);
    static std::unique_ptr<Workbook> read(const QString& path, QString* error = nullptr);

    // The number a 30-bit compressed value stands for (bit 0: divided by
    // 100, bit 1: integer, bits 2-31: the integer or the top of a double).
    static double decodeNumber(uint32_t rk);
};

} // namespace sheet
