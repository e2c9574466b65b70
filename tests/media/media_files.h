// Small media files for tests: silent 16-bit PCM waves and AVI files whose
// headers state a frame count and rate (the simulated back-end reads only
// the headers).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>
#include <cstdint>

namespace testmedia {

inline void put32(QByteArray& b, uint32_t v)
{
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}

inline void put16(QByteArray& b, uint16_t v)
{
    char c[2];
    qToLittleEndian<quint16>(v, c);
    b.append(c, 2);
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A mono 16-bit wave of ms milliseconds at 22050 Hz.
inline bool writeWave(const QString& path, int ms)
{
    const uint32_t rate = 22050;
    const uint32_t samples = uint32_t(int64_t(rate) * ms / 1000);
    const uint32_t dataSize = samples * 2;
    QByteArray b("RIFF");
    put32(b, 36 + dataSize);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, rate);
    put32(b, rate * 2); // bytes per second
    put16(b, 2);
    put16(b, 16);
    b += "data";
    put32(b, dataSize);
    b += QByteArray(int(dataSize), '\0');
    return writeFile(path, b);
}

// The headers of an AVI with one video stream: frames at fps, w x h.
inline bool writeAvi(const QString& path, uint32_t frames, uint32_t fps, int w = 160, int h = 120)
{
    QByteArray avih;
    put32(avih, 1000000 / fps);
    for (int i = 0; i < 3; ++i)
        put32(avih, 0);
    put32(avih, frames);
    put32(avih, 0);
    put32(avih, 1);
    put32(avih, 0);
    put32(avih, uint32_t(w));
    put32(avih, uint32_t(h));
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);
    QByteArray strh("vidscvid");
    put32(strh, 0);
    put32(strh, 0);
    put32(strh, 0);
    put32(strh, 1);   // scale
    put32(strh, fps); // rate
    put32(strh, 0);
    put32(strh, frames);
    for (int i = 0; i < 5; ++i)
        put32(strh, 0);
    QByteArray strl("strlstrh");
    put32(strl, uint32_t(strh.size()));
    strl += strh;
    QByteArray hdrl("hdrlavih");
    put32(hdrl, uint32_t(avih.size()));
    hdrl += avih;
    hdrl += "LIST";
    put32(hdrl, uint32_t(strl.size()));
    hdrl += strl;
    QByteArray body("AVI LIST");
    put32(body, uint32_t(hdrl.size()));
    body += hdrl;
    body += "LIST";
    put32(body, 4);
    body += "movi";
    QByteArray b("RIFF");
    put32(b, uint32_t(body.size()));
    b += body;
    return writeFile(path, b);
}

} // namespace testmedia
