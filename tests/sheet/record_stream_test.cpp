// Reading a workbook from the persisted record stream, from a fixture of a
// layout table built here record by record.
#include "sheet/record_stream.h"

#include <cstring>
#include <gtest/gtest.h>

using sheet::RecordStream;
using sheet::Value;

namespace {

class StreamBuilder
{
public:
    StreamBuilder& u8(int v)
    {
        m_body.append(static_cast<char>(v));
        return *this;
    }
    StreamBuilder& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    StreamBuilder& u32(uint32_t v)
    {
        return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16));
    }
    StreamBuilder& bof(int kind) { return u8(0x09).u16(0x0500).u16(kind); }
    StreamBuilder& eof() { return u8(0x0A); }
    StreamBuilder& sheetName(const QByteArray& name)
    {
        u8(0x85).u8(3 + static_cast<int>(name.size())).u16(0).u8(static_cast<int>(name.size()));
        m_body.append(name);
        return *this;
    }
    StreamBuilder& text(int row, int col, const QByteArray& t)
    {
        u8(0x04)
            .u8(8 + static_cast<int>(t.size()))
            .u16(row)
            .u16(col)
            .u16(15)
            .u16(static_cast<int>(t.size()));
        m_body.append(t);
        return *this;
    }
    StreamBuilder& number(int row, int col, uint32_t rk)
    {
        return u8(0x7E).u16(row).u16(col).u16(15).u32(rk);
    }
    StreamBuilder& run(int row, int first, std::initializer_list<uint32_t> rks)
    {
        u8(0xBD).u8(6 + 6 * static_cast<int>(rks.size())).u16(row).u16(first);
        for (uint32_t rk : rks)
            u16(15).u32(rk);
        return u16(first + static_cast<int>(rks.size()) - 1);
    }
    StreamBuilder& opaque(int type, int size)
    {
        u8(type).u8(size);
        m_body.append(QByteArray(size, '\x55'));
        return *this;
    }
    StreamBuilder& fixed(int type, int size)
    {
        u8(type);
        m_body.append(QByteArray(size, '\0'));
        return *this;
    }
    QByteArray bytes() const
    {
        QByteArray out;
        const auto n = static_cast<uint32_t>(m_body.size());
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((n >> (8 * i)) & 0xFF));
        return out + m_body;
    }

private:
    QByteArray m_body;
};

uint32_t rkInteger(int v, bool cents = false)
{
    return (static_cast<uint32_t>(v) << 2) | 2u | (cents ? 1u : 0u);
}

uint32_t rkDouble(double d, bool cents = false)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return static_cast<uint32_t>(bits >> 32) | (cents ? 1u : 0u);
}

QByteArray layoutTable()
{
    StreamBuilder b;
    b.bof(0x0005).opaque(0x31, 20).sheetName("Topics").sheetName("Sound").opaque(0xE0, 16).eof();
    b.bof(0x0010).fixed(0x00, 10).fixed(0x08, 16);
    b.number(0, 0, rkInteger(2)).number(1, 0, rkInteger(604));
    b.text(0, 1, "Current Storyboard").text(1, 1, "m1_sb100");
    b.run(1, 6, {rkInteger(50), rkInteger(60), rkInteger(240), rkInteger(320)});
    b.number(2, 0, rkInteger(150, true));   // 1.5
    b.number(3, 0, rkDouble(0.25));         // top 30 bits of a double
    b.number(4, 0, rkDouble(1234.0, true)); // 12.34
    b.number(5, 0, rkInteger(-7));
    b.opaque(0x3D, 18).eof();
    b.bof(0x0010).text(1, 3, "m1_au1.wav").eof();
    return b.bytes();
}

TEST(RecordStream, ReadsValuesOfEverySheet)
{
    QString error;
    auto wb = RecordStream::parse(layoutTable(), &error);
    ASSERT_TRUE(wb) << error.toStdString();
    ASSERT_EQ(wb->sheetCount(), 2);
    EXPECT_EQ(wb->sheet(1).name(), "Topics");
    EXPECT_EQ(wb->sheet(2).name(), "Sound");
    const sheet::Sheet& t = wb->sheet(1);
    EXPECT_EQ(t.value(1, 1), Value::number(2));
    EXPECT_EQ(t.value(2, 1), Value::number(604));
    EXPECT_EQ(t.value(1, 2), Value::text("Current Storyboard"));
    EXPECT_EQ(t.value(2, 2), Value::text("m1_sb100"));
    EXPECT_EQ(t.value(2, 7), Value::number(50));
    EXPECT_EQ(t.value(2, 10), Value::number(320));
    EXPECT_EQ(t.value(3, 1), Value::number(1.5));
    EXPECT_EQ(t.value(4, 1), Value::number(0.25));
    EXPECT_EQ(t.value(5, 1), Value::number(12.34));
    EXPECT_EQ(t.value(6, 1), Value::number(-7));
    EXPECT_EQ(wb->sheet(2).value(2, 4), Value::text("m1_au1.wav"));
    EXPECT_TRUE(RecordStream::looksLike(layoutTable()));
}

TEST(RecordStream, DamagedStreamsFailCleanly)
{
    const QByteArray good = layoutTable();
    for (qsizetype n = 0; n < good.size(); ++n) {
        QByteArray cut = good.left(n);
        EXPECT_FALSE(RecordStream::parse(cut)) << "cut at " << n;
        // The same bytes with a byte count that matches them.
        if (n >= 4) {
            const auto len = static_cast<uint32_t>(n - 4);
            for (int i = 0; i < 4; ++i)
                cut[i] = static_cast<char>((len >> (8 * i)) & 0xFF);
            RecordStream::parse(cut); // must neither crash nor hang
        }
    }
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no workbook part", StreamBuilder().bof(0x0010).eof().bytes()},
        {"wrong version", StreamBuilder().u8(0x09).u16(0x0600).u16(5).eof().bytes()},
        {"cell in the globals", StreamBuilder().bof(5).number(0, 0, 2).eof().bytes()},
        {"run with wrong last column", StreamBuilder()
                                           .bof(5)
                                           .eof()
                                           .bof(0x10)
                                           .u8(0xBD)
                                           .u8(12)
                                           .u16(0)
                                           .u16(0)
                                           .u16(0)
                                           .u32(2)
                                           .u16(0)
                                           .u32(2)
                                           .u16(5)
                                           .eof()
                                           .bytes()},
        {"unterminated sheet", StreamBuilder().bof(5).eof().bof(0x10).number(0, 0, 2).bytes()},
        {"column beyond the limit",
         StreamBuilder().bof(5).eof().bof(0x10).number(0, 20000, 2).eof().bytes()},
        {"not finite",
         StreamBuilder().bof(5).eof().bof(0x10).number(0, 0, 0x7FF00000).eof().bytes()},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(RecordStream::parse(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

} // namespace
