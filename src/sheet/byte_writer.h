// Little-endian writing for the file writers, into one growing buffer: a
// workbook file is millions of small fields, so each is put in place with
// one bounds check rather than appended byte by byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sheet {

class ByteWriter
{
public:
    explicit ByteWriter(qsizetype reserve = 4096) { m_out.resize(reserve > 0 ? reserve : 64); }
    // Writes into buffer from its start, its size the room to begin with.
    explicit ByteWriter(QByteArray buffer) : m_out(std::move(buffer))
    {
        if (m_out.size() < 64)
            m_out.resize(64);
    }

    void u8(uint8_t v) { *room(1) = static_cast<char>(v); }
    void u16(uint16_t v)
    {
        char* p = room(2);
        p[0] = static_cast<char>(v);
        p[1] = static_cast<char>(v >> 8);
    }
    void u32(uint32_t v) { put(room(4), v); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f64(double d)
    {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        char* p = room(8);
        put(p, static_cast<uint32_t>(bits));
        put(p + 4, static_cast<uint32_t>(bits >> 32));
    }
    // 7 bits a byte, low bits first, the top bit set on every byte but the last.
    void varint(uint64_t v)
    {
        char* p = room(10);
        qsizetype n = 0;
        while (v >= 0x80) {
            p[n++] = static_cast<char>(0x80 | (v & 0x7F));
            v >>= 7;
        }
        p[n++] = static_cast<char>(v);
        m_size -= 10 - n;
    }
    void bytes(const char* data, qsizetype n)
    {
        if (n > 0)
            std::memcpy(room(n), data, static_cast<size_t>(n));
    }
    // A UTF-8 text with a 32-bit length in front.
    void text(QStringView s) { textWith(s, false); }
    // The same with the length as a varint.
    void shortText(QStringView s) { textWith(s, true); }

    qsizetype size() const { return m_size; }
    char* at(qsizetype offset) { return m_out.data() + offset; }
    // Writes v at an offset already written (a size or checksum filled in last).
    void patchU32(qsizetype offset, uint32_t v) { put(m_out.data() + offset, v); }
    void patchU16(qsizetype offset, uint16_t v)
    {
        m_out.data()[offset] = static_cast<char>(v);
        m_out.data()[offset + 1] = static_cast<char>(v >> 8);
    }
    // Puts n bytes at an offset already written, the bytes after it moved on.
    void insert(qsizetype offset, const char* data, qsizetype n)
    {
        const qsizetype tail = m_size - offset;
        room(n);
        char* at = m_out.data() + offset;
        std::memmove(at + n, at, static_cast<size_t>(tail));
        std::memcpy(at, data, static_cast<size_t>(n));
    }
    // The bytes written; the writer is empty afterwards.
    QByteArray take()
    {
        m_out.resize(m_size);
        m_size = 0;
        return std::move(m_out);
    }

private:
    static void put(char* p, uint32_t v)
    {
        p[0] = static_cast<char>(v);
        p[1] = static_cast<char>(v >> 8);
        p[2] = static_cast<char>(v >> 16);
        p[3] = static_cast<char>(v >> 24);
    }
    char* room(qsizetype n)
    {
        if (m_size + n > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_size + n));
        char* p = m_out.data() + m_size;
        m_size += n;
        return p;
    }
    void textWith(QStringView s, bool shortLength)
    {
        // UTF-8 takes at most 3 bytes for a UTF-16 unit: the text is
        // converted in place, after room for the longest length it can
        // have, and the length put in front afterwards.
        const qsizetype most = s.size() * 3;
        const qsizetype gap = !shortLength ? 4 : most < 0x80 ? 1 : 5;
        const qsizetype start = m_size;
        char* p = room(gap + most);
        // Formulas are ASCII: two plain loops the compiler runs many
        // characters at a time, the converter only for other texts.
        const char16_t* u = s.utf16();
        const qsizetype size = s.size();
        char16_t any = 0;
        for (qsizetype i = 0; i < size; ++i)
            any |= u[i];
        qsizetype n = size;
        if (any < 0x80) {
            for (qsizetype i = 0; i < size; ++i)
                p[gap + i] = static_cast<char>(u[i]);
        } else {
            n = m_encoder.appendToBuffer(p + gap, s) - (p + gap);
        }
        if (!shortLength) {
            put(p, static_cast<uint32_t>(n));
            m_size = start + gap + n;
            return;
        }
        char length[10];
        qsizetype k = 0;
        for (auto v = static_cast<uint64_t>(n); ; v >>= 7) {
            length[k++] = static_cast<char>(v >= 0x80 ? 0x80 | (v & 0x7F) : v);
            if (v < 0x80)
                break;
        }
        if (k != gap)
            std::memmove(p + k, p + gap, static_cast<size_t>(n));
        std::memcpy(p, length, static_cast<size_t>(k));
        m_size = start + k + n;
    }

    QByteArray m_out;
    qsizetype m_size = 0;
    // Each text on its own: a text cut inside a surrogate pair does not
    // carry over into the next.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace sheet
