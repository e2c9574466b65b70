// Little-endian reading with bounds checks for the file readers: every read
// past the end sets a failure flag and yields zeros, so a damaged file can
// never make a reader step outside its buffer.
#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sheet {

class ByteReader
{
public:
    ByteReader(const char* data, size_t size) : m_data(data), m_size(size) {}

    bool failed() const { return m_failed; }
    size_t remaining() const { return m_failed ? 0 : m_size - m_pos; }
    size_t position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    uint8_t u8() { return static_cast<uint8_t>(take(1) ? m_data[m_pos - 1] : 0); }
    uint16_t u16()
    {
        if (!take(2))
            return 0;
        return static_cast<uint16_t>(byte(m_pos - 2) | (byte(m_pos - 1) << 8));
    }
    uint32_t u32()
    {
        if (!take(4))
            return 0;
        return byte(m_pos - 4) | (byte(m_pos - 3) << 8) | (byte(m_pos - 2) << 16) |
               (byte(m_pos - 1) << 24);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double f64()
    {
        uint64_t lo = u32();
        uint64_t hi = u32();
        const uint64_t bits = lo | (hi << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // 7 bits a byte, low bits first (at most 64 bits).
    uint64_t varint()
    {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!take(1))
                return 0;
            const uint8_t b = static_cast<uint8_t>(m_data[m_pos - 1]);
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        m_failed = true;
        return 0;
    }
    // n raw bytes (empty view on failure).
    std::string_view bytes(size_t n)
    {
        if (!take(n))
            return {};
        return {m_data + m_pos - n, n};
    }
    // A UTF-8 text with a 32-bit length in front.
    QString text()
    {
        const uint32_t n = u32();
        const std::string_view b = bytes(n);
        return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    }
    // A UTF-8 text with a varint length in front.
    QString shortText()
    {
        const uint64_t n = varint();
        if (n > remaining()) {
            m_failed = true;
            return {};
        }
        const std::string_view b = bytes(static_cast<size_t>(n));
        return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    }
    void skip(size_t n) { take(n); }
    void fail() { m_failed = true; }

private:
    uint32_t byte(size_t i) const { return static_cast<uint8_t>(m_data[i]); }
    bool take(size_t n)
    {
        if (m_failed || n > m_size - m_pos) {
            m_failed = true;
            return false;
        }
        m_pos += n;
        return true;
    }
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace sheet
