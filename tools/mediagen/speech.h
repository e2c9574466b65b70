// Speech by espeak-ng: a voice is an espeak-ng voice name with its speed and
// pitch, so that the narrator and each presenter sound like different people.
#pragma once

#include "wave.h"

#include <QString>

namespace mediagen {

struct Voice
{
    QString espeak = QStringLiteral("en-us"); // espeak-ng's -v: language+variant
    int wordsPerMinute = 155;                 // -s
    int pitch = 50;                           // -p, 0..99
    int wordGap = 0;                          // -g, pause between words in 10 ms units
};

// The narrator of the demonstration.
Voice narratorVoice();

// Speaks TEXT into the WAV file WAV (creating its folder).
bool speak(const QString& text, const QString& wav, const Voice& voice, QString* error);

// Speaks TEXT and returns the samples.
bool speakToWave(const QString& text, const Voice& voice, Wave* out, QString* error);

} // namespace mediagen
