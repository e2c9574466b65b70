// 16-bit mono PCM sound: reading and writing WAV files, and the simple
// synthesis of the title's click and background sounds.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace mediagen {

struct Wave
{
    int rate = 22050;
    std::vector<int16_t> samples;

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0; }
    // Appends SECONDS of silence.
    void appendSilence(double seconds);
    void append(const Wave& other); // same rate assumed
    // Mean absolute level (0..1) of the samples between two times.
    double loudness(double from, double to) const;
};

// Writes a 16-bit mono WAV (its data chunk is always of even length);
// creates the folder.
bool writeWave(const QString& path, const Wave& wave);

// Reads a 16-bit PCM WAV (the first channel); false when it is not one.
bool readWave(const QString& path, Wave* wave);

// Tones of the given frequencies (with a soft second harmonic) with a linear
// attack and release; LEVEL is 0..1 of full scale.
Wave tones(int rate, double seconds, const std::vector<double>& freqs, double level, double attack,
           double release);

} // namespace mediagen
