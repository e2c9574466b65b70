// The .xlsx export: the file is a workbook package whose sheet parts carry
// the values, formulas with results, styles and widths.
#include "sheet/xlsx_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <zlib.h>

using sheet::Value;
using sheet::Workbook;
using sheet::XlsxExport;

namespace {

uint32_t le(const QByteArray& b, qsizetype at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// The members of a zip file, read through its local headers.
std::map<QString, QByteArray> unzip(const QByteArray& zip)
{
    std::map<QString, QByteArray> out;
    qsizetype at = 0;
    while (at + 30 <= zip.size() && le(zip, at, 4) == 0x04034b50) {
        const uint32_t method = le(zip, at + 8, 2);
        const uint32_t packed = le(zip, at + 18, 4);
        const uint32_t size = le(zip, at + 22, 4);
        const uint32_t nameLen = le(zip, at + 26, 2), extraLen = le(zip, at + 28, 2);
        const QString name = QString::fromUtf8(zip.mid(at + 30, nameLen));
        const QByteArray data = zip.mid(at + 30 + nameLen + extraLen, packed);
        if (method == 0) {
            out[name] = data;
        } else {
            QByteArray plain(static_cast<qsizetype>(size), '\0');
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
            z.avail_in = static_cast<uInt>(data.size());
            z.next_out = reinterpret_cast<Bytef*>(plain.data());
            z.avail_out = static_cast<uInt>(plain.size());
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            out[name] = plain;
        }
        at += 30 + nameLen + extraLen + packed;
    }
    return out;
}

TEST(XlsxExport, WritesValuesFormulasStylesAndWidths)
{
    Workbook wb;
    wb.addSheet("Loan Calc");
    wb.addSheet("Goals: [2024]");
    wb.setValue(1, 1, 1, Value::number(250000));
    wb.setValue(1, 2, 1, Value::text("Amount & <rate>"));
    wb.setFormula(1, 3, 1, "=A1*2");
    wb.setFormula(1, 4, 1, "=\"x\"&A1");
    wb.setValue(1, 5, 1, Value::boolean(true));
    sheet::CellStyle money;
    money.numberFormat = "$#,##0.00_);($#,##0.00)";
    money.fill = 17;
    money.bold = true;
    wb.sheet(1).setStyle(3, 1, money);
    wb.sheet(1).setColumnWidth(1, 1800);
    wb.setValue(2, 4, 5, Value::number(1)); // a check box's linked cell
    wb.sheet(2).addCheckBox({1, 0, 0, 900, 255, "Retire early", {4, 5}});
    wb.sheet(2).setShowGridLines(true);

    QTemporaryDir dir;
    const QString path = dir.filePath("figures.xlsx");
    QString error;
    ASSERT_TRUE(XlsxExport::write(wb, path, &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"figures.xlsx"});

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto parts = unzip(f.readAll());
    ASSERT_TRUE(parts.count("xl/workbook.xml"));
    const QString book = QString::fromUtf8(parts.at("xl/workbook.xml"));
    EXPECT_TRUE(book.contains("name=\"Loan Calc\""));
    EXPECT_TRUE(book.contains("name=\"Goals_ _2024_\""));

    const QString s1 = QString::fromUtf8(parts.at("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(s1.contains("<v>250000</v>"));
    EXPECT_TRUE(s1.contains("<f>A1*2</f><v>500000</v>")) << s1.toStdString();
    EXPECT_TRUE(s1.contains("<f>\"x\"&amp;A1</f><v>x250000</v>")) << s1.toStdString();
    EXPECT_TRUE(s1.contains("t=\"b\"><v>1</v>"));
    EXPECT_TRUE(s1.contains("<col min=\"1\" max=\"1\""));
    const QString strings = QString::fromUtf8(parts.at("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains("Amount &amp; &lt;rate&gt;"));
    const QString styles = QString::fromUtf8(parts.at("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("formatCode=\"$#,##0.00_);($#,##0.00)\""));
    EXPECT_TRUE(styles.contains("FF9999FF")); // palette entry 17 as the fill
    const QString s2 = QString::fromUtf8(parts.at("xl/worksheets/sheet2.xml"));
    EXPECT_TRUE(s2.contains("<c r=\"E4\"")) << s2.toStdString();
    // Grid lines only where the sheet shows them.
    EXPECT_TRUE(s1.contains("showGridLines=\"0\"")) << s1.toStdString();
    EXPECT_FALSE(s2.contains("showGridLines=\"0\"")) << s2.toStdString();

    EXPECT_FALSE(XlsxExport::write(wb, dir.filePath("no/such/dir/x.xlsx"), &error));
}

TEST(XlsxExport, SheetNamesAreMadeValidAndUnique)
{
    EXPECT_EQ(XlsxExport::sheetName("a/b", {}), "a_b");
    EXPECT_EQ(XlsxExport::sheetName("Loan", {"loan"}), "Loan (2)");
    EXPECT_EQ(XlsxExport::sheetName(QString(40, 'x'), {}).size(), 31);
    EXPECT_EQ(XlsxExport::sheetName("", {}), "Sheet");
}

} // namespace
