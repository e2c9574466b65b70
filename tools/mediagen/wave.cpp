/*
 * Edits, measures, synthesises and stores mono 16-bit sound. Times in seconds become sample
 * indexes through the wave's rate, so the rate has to be right before silence is added or loudness
 * is measured. The WAV reader and writer convert each number field to or from little-endian
 * explicitly, so files do not depend on the machine's byte order.
 */
#include "wave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>

namespace mediagen {

void Wave::appendSilence(double secs)
{
    samples.insert(samples.end(), size_t(std::lround(std::max(0.0, secs) * rate)), 0);
}

void Wave::append(const Wave& other)
{
    samples.insert(samples.end(), other.samples.begin(), other.samples.end());
}

double Wave::loudness(double from, double to) const
{
    const auto clampIndex = [this](double t) {
        // Negative times become index 0 and late ones the sample count, so a range wholly past the
        // end is empty and has loudness 0.
        return std::min(samples.size(), size_t(std::max(0.0, t) * rate));
    };
    const size_t a = clampIndex(from), b = clampIndex(to);
    if (b <= a)
        return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += std::abs(double(samples[i])) / 32768.0;
    return sum / double(b - a);
}

bool writeWave(const QString& path, const Wave& wave)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const quint32 dataSize = quint32(wave.samples.size() * 2);
    auto put32 = [&](quint32 v) {
        char c[4];
        qToLittleEndian<quint32>(v, c);
        f.write(c, 4);
    };
    auto put16 = [&](quint16 v) {
        char c[2];
        qToLittleEndian<quint16>(v, c);
        f.write(c, 2);
    };
    f.write("RIFF");
    // The RIFF size leaves out the first 8 of the 44 header bytes: 100 samples give 36 + 200 =
    // 236.
    put32(36 + dataSize);
    f.write("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(quint32(wave.rate));
    // Bytes per second: one channel of two-byte samples, so 44100 at a rate of 22050.
    put32(quint32(wave.rate * 2));
    put16(2);
    put16(16);
    f.write("data");
    put32(dataSize);
    for (int16_t s : wave.samples)
        put16(quint16(s));
    return f.error() == QFile::NoError;
}

bool readWave(const QString& path, Wave* wave)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray d = f.readAll();
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE")
        return false;
    int channels = 0, bits = 0;
    bool haveData = false;
    // Cleared only after the header check: a file that is not RIFF/WAVE leaves the caller's
    // samples alone, while a later failure leaves them empty.
    wave->samples.clear();
    qsizetype at = 12;
    while (at + 8 <= d.size()) {
        const QByteArray id = d.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(d.constData() + at + 4);
        if (id == "fmt " && at + 24 <= d.size()) {
            channels = qFromLittleEndian<quint16>(d.constData() + at + 10);
            wave->rate = int(qFromLittleEndian<quint32>(d.constData() + at + 12));
            bits = qFromLittleEndian<quint16>(d.constData() + at + 22);
        }
        // The channel count and sample width come from the fmt chunk, so a data chunk ahead of it
        // is skipped.
        if (id == "data" && channels > 0 && bits == 16) {
            const qsizetype frame = 2 * channels;
            // A size that runs past the end of the file is cut to the bytes present, and an
            // incomplete last frame is dropped: 10 bytes of stereo make 10 / 4 = 2 frames.
            const qsizetype n = std::min<qsizetype>(size, d.size() - at - 8) / frame;
            for (qsizetype i = 0; i < n; ++i)
                wave->samples.push_back(
                    qFromLittleEndian<qint16>(d.constData() + at + 8 + i * frame));
            haveData = true;
        }
        // Chunks of odd length are followed by a padding byte: a size of 5 moves on by 8 + 5 + 1 =
        // 14.
        at += 8 + qsizetype(size) + qsizetype(size & 1);
    }
    return haveData;
}

Wave tones(int rate, double seconds, const std::vector<double>& freqs, double level, double attack,
           double release)
{
    Wave w;
    w.rate = rate;
    const int n = int(rate * seconds);
    w.samples.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (double fr : freqs)
            v += std::sin(2 * M_PI * fr * t) + 0.3 * std::sin(4 * M_PI * fr * t);
        // Each frequency adds at most 1 + 0.3, so this keeps v within -1..1 and, with level up to
        // 1, the sample within 16 bits. The list must hold at least one frequency.
        v /= double(freqs.size()) * 1.3;
        double env = 1;
        if (t < attack)
            env = t / attack;
        // Taking the smaller ramp lets attack and release overlap in a short sound. With 0.1 s in
        // all and a release of 0.05, the factor at 0.08 s is at most 0.02 / 0.05 = 0.4.
        if (seconds - t < release)
            env = std::min(env, (seconds - t) / release);
        w.samples[size_t(i)] = int16_t(std::lround(v * env * level * 32767));
    }
    return w;
}

} // namespace mediagen
