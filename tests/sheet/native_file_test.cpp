// The workbook file of our own: a full round trip, byte-identical second
// saves, atomic writing, and clean failure on damaged input.
#include "sheet/native_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sheet::CellStyle;
using sheet::CheckBox;
using sheet::NativeFile;
using sheet::Value;
using sheet::Workbook;

namespace {

std::unique_ptr<Workbook> sampleWorkbook()
{
    auto wb = std::make_unique<Workbook>();
    wb->addSheet("Inputs");
    wb->addSheet("Loan Calc");
    wb->palette().setEntry(17, 0xE7EFAD);
    wb->setValue(1, 1, 1, Value::number(250000));
    wb->setValue(1, 2, 1, Value::text("Ünïcode & \"quotes\""));
    wb->setValue(1, 3, 1, Value::boolean(true));
    wb->setValue(1, 4, 1, Value::error(sheet::ErrorCode::NA));
    wb->setFormula(2, 4, 2, "=PMT(0.06/12,360,Inputs!A1)");
    wb->setFormula(2, 5, 2, "=B4*360");
    wb->setFormula(2, 6, 2, "='Loan Calc'!B5&\" total\"");
    CellStyle money;
    money.numberFormat = "$#,##0.00_);($#,##0.00)";
    money.bold = true;
    money.fill = 17;
    money.fontColour = 0x102030;
    money.alignment = sheet::HorizontalAlignment::Right;
    money.borderBottom = sheet::BorderStyle::Double;
    money.locked = false;
    wb->sheet(2).setStyle(4, 2, money);
    wb->sheet(2).setStyle(9, 9, money); // formatted, still empty
    wb->sheet(2).setColumnWidth(2, 1800);
    wb->sheet(2).setRowHeight(4, 300);
    wb->sheet(2).setTopRow(3);
    wb->sheet(2).setLeftColumn(2);
    wb->sheet(2).setActiveCell({4, 2});
    wb->sheet(2).setSelection({{4, 2}, {5, 3}});
    wb->sheet(2).setShowGridLines(true);
    wb->setValue(1, 10, 5, Value::number(1));
    wb->sheet(1).addCheckBox(CheckBox{3, 100, 200, 1500, 255, "Buy a house", {10, 5}});
    wb->setActiveSheet(2);
    return wb;
}

TEST(NativeFile, RoundTripKeepsEverythingAndSavesIdentically)
{
    auto wb = sampleWorkbook();
    const QByteArray first = NativeFile::serialize(*wb);
    QString error;
    auto loaded = NativeFile::parse(first, &error);
    ASSERT_TRUE(loaded) << error.toStdString();

    EXPECT_EQ(loaded->sheetCount(), 2);
    EXPECT_EQ(loaded->sheet(2).name(), "Loan Calc");
    EXPECT_EQ(loaded->activeSheet(), 2);
    EXPECT_EQ(loaded->palette().entry(17), 0xE7EFADu);
    EXPECT_EQ(loaded->sheet(1).value(2, 1), Value::text("Ünïcode & \"quotes\""));
    EXPECT_EQ(loaded->sheet(1).value(4, 1), Value::error(sheet::ErrorCode::NA));
    const sheet::Cell* pmt = loaded->sheet(2).cell(4, 2);
    ASSERT_TRUE(pmt);
    EXPECT_EQ(pmt->formula, "=PMT(0.06/12,360,Inputs!A1)");
    EXPECT_NEAR(pmt->value.asNumber(), -1498.88, 0.005);
    EXPECT_EQ(pmt->style, wb->sheet(2).style(4, 2));
    EXPECT_EQ(loaded->sheet(2).style(9, 9).fill, 17);
    EXPECT_EQ(loaded->sheet(2).columnWidth(2), 1800);
    EXPECT_EQ(loaded->sheet(2).rowHeight(4), 300);
    EXPECT_EQ(loaded->sheet(2).topRow(), 3);
    EXPECT_EQ(loaded->sheet(2).selection(), (sheet::CellRange{{4, 2}, {5, 3}}));
    EXPECT_TRUE(loaded->sheet(2).showGridLines());
    EXPECT_FALSE(loaded->sheet(1).showGridLines());
    ASSERT_TRUE(loaded->sheet(1).checkBox(3));
    EXPECT_EQ(*loaded->sheet(1).checkBox(3), *wb->sheet(1).checkBox(3));
    EXPECT_EQ(NativeFile::serialize(*loaded), first);

    // Loaded formulas are live: an edit reaches them.
    loaded->setValue(1, 1, 1, Value::number(100000));
    EXPECT_NEAR(loaded->sheet(2).value(5, 2).asNumber(), -599.55 * 360, 1);
    EXPECT_EQ(loaded->sheet(2).value(6, 2).asText().endsWith(" total"), true);

    // Load, edit, save, load again: the second save matches the first.
    const QByteArray edited = NativeFile::serialize(*loaded);
    auto again = NativeFile::parse(edited);
    ASSERT_TRUE(again);
    EXPECT_EQ(NativeFile::serialize(*again), edited);
}

TEST(NativeFile, ReadsTheFirstVersionWithoutDisplaySettings)
{
    // A one-sheet file of the first version is this version's file without
    // the display byte that ends each sheet.
    Workbook wb;
    wb.addSheet("Goals");
    wb.setValue(1, 2, 2, Value::text("Pay off the car loan"));
    QByteArray payload = NativeFile::serialize(wb).mid(16);
    ASSERT_EQ(payload.back(), '\0');
    payload.chop(1);
    QByteArray v1("VNTS\x01\x00\x00\x00", 8);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            v1.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    u32(static_cast<uint32_t>(payload.size()));
    u32(NativeFile::crc32(payload.constData(), static_cast<size_t>(payload.size())));
    v1.append(payload);
    QString error;
    auto loaded = NativeFile::parse(v1, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(loaded->sheet(1).value(2, 2), Value::text("Pay off the car loan"));
    EXPECT_FALSE(loaded->sheet(1).showGridLines());
    // The same bytes read as the current version lack the display byte.
    EXPECT_FALSE(
        NativeFile::parseContents(payload.constData(), static_cast<size_t>(payload.size())));
}

TEST(NativeFile, WritesAtomicallyAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("varnelle.vts");
    auto wb = sampleWorkbook();
    QString error;
    ASSERT_TRUE(NativeFile::write(*wb, path, &error)) << error.toStdString();
    ASSERT_TRUE(NativeFile::write(*wb, path, &error)) << error.toStdString(); // replaces
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"varnelle.vts"});
    auto loaded = NativeFile::read(path, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(NativeFile::serialize(*loaded), NativeFile::serialize(*wb));

    EXPECT_FALSE(NativeFile::write(*wb, dir.filePath("missing/dir/x.vts"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(NativeFile::read(dir.filePath("nothing.vts"), &error));
}

TEST(NativeFile, ASaveRemovesTheTemporariesThatKilledSavesLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.vts");
    auto touch = [&](const QString& name, int ageSeconds) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("part of a workbook");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                  QFileDevice::FileModificationTime));
    };
    touch("book.vts.Ab3xQ9", 3600);  // left by a save killed an hour ago
    touch("book.vts.zz0000", 120);   // two minutes ago
    touch("book.vts.Fresh1", 0);     // a save that may still be running
    touch("book.vts.backup1", 3600); // not a save's temporary: a longer name
    touch("book.vts.bak", 3600);     // nor this
    touch("other.vts.Ab3xQ9", 3600); // another file's
    QString error;
    ASSERT_TRUE(NativeFile::write(*sampleWorkbook(), path, &error)) << error.toStdString();
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"book.vts", "book.vts.Fresh1", "book.vts.backup1", "book.vts.bak",
                                 "other.vts.Ab3xQ9"}));
}

TEST(NativeFile, DamagedTruncatedOrForeignInputFailsCleanly)
{
    const QByteArray good = NativeFile::serialize(*sampleWorkbook());
    QString error;
    // Every truncation.
    for (qsizetype n = 0; n < good.size(); ++n) {
        error.clear();
        EXPECT_FALSE(NativeFile::parse(good.left(n), &error)) << n;
        EXPECT_FALSE(error.isEmpty()) << n;
    }
    // Every single flipped byte.
    for (qsizetype i = 0; i < good.size(); ++i) {
        QByteArray bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        EXPECT_FALSE(NativeFile::parse(bad)) << i;
    }
    EXPECT_FALSE(NativeFile::parse(QByteArray("PK\x03\x04 a zip file, not ours")));
    EXPECT_FALSE(NativeFile::parse(good + "x"));
    QByteArray newer = good;
    newer[4] = NativeFile::kVersion + 1;
    NativeFile::parse(newer, &error);
    EXPECT_TRUE(error.contains("newer"));

    // Contents that pass the checksum but contradict themselves are refused
    // too: here a cell whose style index points past the style table.
    QByteArray payload = good.mid(16);
    const qsizetype cellCount = payload.indexOf(QByteArray("Inputs")) + 6 + 8 + 4 + 4 + 32;
    ASSERT_GT(cellCount, 0);
    QByteArray broken = payload;
    broken[cellCount + 4 + 8] = static_cast<char>(0x7F); // style of the first cell
    EXPECT_FALSE(NativeFile::parseContents(broken.constData(), static_cast<size_t>(broken.size())));
}

} // namespace
