// The workbook file of our own ("varnelle.vts"): everything a workbook holds
// (sheets, cells with formulas as source text, their parsed trees and their
// last values, styles, widths and heights, view state, check boxes, palette)
// in a versioned, checksummed binary form. Writing replaces the file atomically; reading a
// damaged, truncated or foreign file fails cleanly and loads nothing.
#pragma once

#include "sheet/workbook.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace sheet {

class NativeFile
{
public:
    static constexpr char kMagic[4] = {'V', 'N', 'T', 'S'};
    // 2 added the sheets' display settings (grid lines), 3 each formula's
    // parsed tree (see expr_codec.h), so that opening a workbook parses no
    // formula; 1 and 2 are still read, their formulas parsed from the text.
    static constexpr uint16_t kVersion = 3;

    // True when the bytes start like a file of this kind.
    static bool looksLike(const QByteArray& bytes);

    // Version 2 gives the form that programs from before version 3 read
    // (versions below 2 are written as 2). threads is how many threads
    // write the cells, each a part of them; 0 leaves it to the size of the
    // workbook (one for all but large ones). The bytes are the same however
    // many write them.
    static QByteArray serialize(const Workbook& wb, uint16_t version = kVersion, int threads = 0);
    // The whole file: header, checksum and contents.
    static std::unique_ptr<Workbook> parse(const QByteArray& bytes, QString* error = nullptr);
    // The contents after the header, without the checksum test.
    static std::unique_ptr<Workbook> parseContents(const char* data, size_t size,
                                                   QString* error = nullptr,
                                                   uint16_t version = kVersion);

    static std::unique_ptr<Workbook> read(const QString& path, QString* error = nullptr);
    // Writes the file whole (see whole_file.h).
    static bool write(const Workbook& wb, const QString& path, QString* error = nullptr);

    static uint32_t crc32(const char* data, size_t size);
};

} // namespace sheet
