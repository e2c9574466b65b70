#include "speech.h"

#include "language.h"
#include "process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace mediagen {

Voice narratorVoice()
{
    return Voice{QStringLiteral("en-us"), 155, 50, 0};
}

bool speak(const QString& text, const QString& wav, const Voice& voice, QString* error)
{
    QDir().mkpath(QFileInfo(wav).absolutePath());
    QStringList args = {QStringLiteral("-v"), voiceName(voice.espeak),
                        QStringLiteral("-s"), QString::number(voice.wordsPerMinute),
                        QStringLiteral("-p"), QString::number(voice.pitch)};
    if (voice.wordGap > 0)
        args << QStringLiteral("-g") << QString::number(voice.wordGap);
    // The text follows "--" so that a text beginning with '-' is spoken.
    args << QStringLiteral("-w") << wav << QStringLiteral("--") << spokenText(text);
    return runProgram(QStringLiteral("espeak-ng"), args, error);
}

bool speakToWave(const QString& text, const Voice& voice, Wave* out, QString* error)
{
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString wav = tmp.filePath(QStringLiteral("speech.wav"));
    if (!speak(text, wav, voice, error))
        return false;
    if (!readWave(wav, out)) {
        *error = QStringLiteral("espeak-ng wrote no readable sound");
        return false;
    }
    return true;
}

} // namespace mediagen
