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
    // A one-sheet file of the first version is the second version's file
    // without the display byte that ends each sheet.
    Workbook wb;
    wb.addSheet("Goals");
    wb.setValue(1, 2, 2, Value::text("Pay off the car loan"));
    QByteArray payload = NativeFile::serialize(wb, 2).mid(16);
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
    // The same bytes read as the second version lack the display byte.
    EXPECT_FALSE(
        NativeFile::parseContents(payload.constData(), static_cast<size_t>(payload.size()),
                                  nullptr, 2));
}

TEST(NativeFile, StoredTreesLoadAsTheTextsOfTheSecondVersionParse)
{
    // Every kind of node, a reference to a sheet that follows and one to a
    // sheet that does not exist, a text that does not parse and an unknown
    // function.
    auto wb = sampleWorkbook();
    wb->addSheet("Later");
    wb->setFormula(1, 20, 1, "=SUM('Loan Calc'!B4:B6,Later!A1)*-2^2%");
    wb->setFormula(1, 21, 1, "=IF(A1<>0,{1,2;3,4},\"Ü\"&TRUE)");
    wb->setFormula(1, 22, 1, "=Missing!A1+NOSUCH(1,,3)");
    wb->loadFormula(1, 23, 1, "=1+", Value::number(0));
    wb->setValue(3, 1, 1, Value::number(7));
    const QByteArray current = NativeFile::serialize(*wb);
    const QByteArray second = NativeFile::serialize(*wb, 2);
    ASSERT_EQ(second.mid(4, 2), QByteArray("\x02\x00", 2));
    QString error;
    auto fromTrees = NativeFile::parse(current, &error);
    ASSERT_TRUE(fromTrees) << error.toStdString();
    auto fromTexts = NativeFile::parse(second, &error);
    ASSERT_TRUE(fromTexts) << error.toStdString();

    int formulas = 0;
    for (int n = 1; n <= wb->sheetCount(); ++n) {
        for (const auto& [k, c] : wb->sheet(n).cells()) {
            const int r = sheet::Sheet::keyRow(k), col = sheet::Sheet::keyColumn(k);
            const sheet::Cell* a = fromTrees->sheet(n).cell(r, col);
            const sheet::Cell* b = fromTexts->sheet(n).cell(r, col);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->formula, c.formula);
            EXPECT_EQ(a->value, b->value) << c.formula.toStdString();
            EXPECT_EQ(bool(a->expr), bool(b->expr)) << c.formula.toStdString();
            if (a->expr && b->expr) {
                ++formulas;
                EXPECT_EQ(a->expr.storedForm(), b->expr.storedForm()) << c.formula.toStdString();
            }
        }
    }
    EXPECT_EQ(formulas, 6);
    EXPECT_EQ(fromTrees->sheet(1).value(23, 1), Value::error(sheet::ErrorCode::Name));
    // Both read back give the file they were read from.
    EXPECT_EQ(NativeFile::serialize(*fromTrees), current);
    EXPECT_EQ(NativeFile::serialize(*fromTexts), current);

    // Both are live alike: an edit, and the missing sheet added.
    for (Workbook* w : {fromTrees.get(), fromTexts.get()}) {
        w->setValue(3, 1, 1, Value::number(10));
        w->addSheet("Missing");
        w->setValue(w->sheetCount(), 1, 1, Value::number(5));
    }
    EXPECT_EQ(fromTrees->sheet(1).value(20, 1), fromTexts->sheet(1).value(20, 1));
    EXPECT_EQ(fromTrees->sheet(1).value(22, 1), Value::error(sheet::ErrorCode::Name));
    EXPECT_EQ(fromTexts->sheet(1).value(22, 1), Value::error(sheet::ErrorCode::Name));
    EXPECT_EQ(NativeFile::serialize(*fromTrees), NativeFile::serialize(*fromTexts));
}

TEST(NativeFile, ALargeWorkbookIsLiveWhenItsGraphIsMadeBesideTheLoad)
{
    // Enough formulas (30,000, some 1.6 MB) that the graph is made on a
    // thread of its own while the file is read: chains down each sheet, a running total across the
    // sheets, and references to a sheet that is added only later.
    Workbook wb;
    wb.setAutoRecalculate(false);
    constexpr int kSheets = 60, kRows = 500;
    for (int s = 1; s <= kSheets; ++s)
        wb.addSheet(QStringLiteral("S%1").arg(s));
    for (int s = 1; s <= kSheets; ++s) {
        for (int r = 1; r <= kRows; ++r) {
            wb.setValue(s, r, 1, Value::number(r));
            wb.setFormula(s, r, 2,
                          r == 1 ? (s == 1 ? QStringLiteral("=A1")
                                           : QStringLiteral("=A1+S%1!B%2").arg(s - 1).arg(kRows))
                                 : QStringLiteral("=A%1+B%2").arg(r).arg(r - 1));
        }
        wb.setFormula(s, 1, 3, "=Extra!A1*2");
    }
    wb.setAutoRecalculate(true);
    wb.recalculateAll();
    const QByteArray bytes = NativeFile::serialize(wb);
    const QByteArray second = NativeFile::serialize(wb, 2);
    auto threaded = NativeFile::parse(bytes);
    auto parsed = NativeFile::parse(second);
    ASSERT_TRUE(threaded && parsed);
    EXPECT_EQ(threaded->graph().formulaCount(), wb.graph().formulaCount());

    for (Workbook* w : {threaded.get(), parsed.get()}) {
        w->setValue(1, 1, 1, Value::number(1000)); // reaches every chain after it
        const int extra = w->addSheet("Extra");
        w->setValue(extra, 1, 1, Value::number(21));
    }
    const double sumOfRows = kRows * (kRows + 1) / 2.0;
    EXPECT_EQ(threaded->sheet(kSheets).value(kRows, 2), Value::number(kSheets * sumOfRows + 999));
    EXPECT_EQ(threaded->sheet(7).value(1, 3), Value::number(42));
    for (int s = 1; s <= kSheets; ++s)
        for (int r = 1; r <= kRows; r += 97)
            ASSERT_EQ(threaded->sheet(s).value(r, 2), parsed->sheet(s).value(r, 2)) << s << r;
}

TEST(NativeFile, ALargeWorkbookWrittenInPartsSideBySideGivesTheSameBytes)
{
    // Enough cells (some 40,000) that a save writes them in parts on
    // threads of their own: styles first met late in the workbook, met in
    // one part and again in another, an empty sheet and one of a single
    // cell where parts may start or end, texts outside ASCII, every kind
    // of value and a formula that does not parse.
    Workbook wb;
    wb.setAutoRecalculate(false);
    constexpr int kSheets = 12, kRows = 1100;
    for (int s = 1; s <= kSheets; ++s)
        wb.addSheet(QStringLiteral("Part %1").arg(s));
    CellStyle bold, money, late;
    bold.bold = true;
    money.numberFormat = "$#,##0.00";
    late.fontName = "Times New Roman";
    late.fill = 9;
    for (int s = 1; s <= kSheets; ++s) {
        if (s == 5)
            continue;
        if (s == 9) {
            wb.sheet(s).setStyle(3, 3, money);
            continue;
        }
        for (int r = 1; r <= kRows; ++r) {
            const Value v = r % 7 == 0    ? Value::text(QStringLiteral("Größe № %1").arg(r))
                            : r % 11 == 0 ? Value::boolean(r % 2 == 0)
                            : r % 13 == 0 ? Value::error(sheet::ErrorCode::Div0)
                                          : Value::number(r * 1.25 + s);
            wb.setValue(s, r, 1, v);
            wb.setFormula(s, r, 2, QStringLiteral("=A%1*2+%2").arg(r).arg(s));
            if (r % 97 == 0)
                wb.loadFormula(s, r, 3, "=1+", Value::number(0));
            else
                wb.setFormula(s, r, 3, QStringLiteral("=SUM($B$1:B%1)").arg(r));
            if (s == 2 || s == 11)
                wb.sheet(s).setStyle(r, 1 + r % 3, r % 2 ? money : bold);
            if (s == 8 && r > kRows / 2)
                wb.sheet(s).setStyle(r, 2, late);
        }
    }
    wb.sheet(5).addCheckBox(CheckBox{1, 10, 20, 900, 255, "Tout compté", {2, 2}});
    wb.sheet(5).setShowGridLines(true);
    wb.setAutoRecalculate(true);
    wb.recalculateAll();

    for (const uint16_t version : {NativeFile::kVersion, uint16_t{2}}) {
        const QByteArray one = NativeFile::serialize(wb, version, 1);
        for (const int threads : {0, 2, 3, 7})
            ASSERT_EQ(NativeFile::serialize(wb, version, threads), one)
                << "version " << version << ", " << threads << " threads";
        QString error;
        auto loaded = NativeFile::parse(one, &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        EXPECT_EQ(NativeFile::serialize(*loaded, NativeFile::kVersion, 7),
                  NativeFile::serialize(wb, NativeFile::kVersion, 1));
        EXPECT_EQ(loaded->sheet(8).style(kRows, 2), late);
        EXPECT_EQ(loaded->sheet(11).style(kRows - 1, 2), money);
        EXPECT_EQ(loaded->sheet(3).value(1092, 1), Value::text("Größe № 1092"));
        EXPECT_EQ(loaded->sheet(12).value(kRows, 3), wb.sheet(12).value(kRows, 3));
        EXPECT_EQ(loaded->sheet(4).value(97, 3), Value::error(sheet::ErrorCode::Name));
        ASSERT_TRUE(loaded->sheet(5).checkBox(1));
        EXPECT_TRUE(loaded->sheet(5).showGridLines());
    }

    // A save writes the parts to the file as they are.
    QTemporaryDir dir;
    const QString path = dir.filePath("large.vts");
    QString error;
    ASSERT_TRUE(NativeFile::write(wb, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), NativeFile::serialize(wb, NativeFile::kVersion, 1));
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
    // The count, then the first cell's row and column (a byte each).
    broken[cellCount + 4 + 2] = static_cast<char>(0x7F); // style of the first cell
    EXPECT_FALSE(NativeFile::parseContents(broken.constData(), static_cast<size_t>(broken.size())));
}

} // namespace
