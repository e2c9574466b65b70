#include "app/sounds.h"

#include "app/globals.h"
#include "platform/sound.h"

namespace app {

bool HasWaveDevice()
{
    return platform::waveOutGetNumDevs() > 0;
}

void StopBackgroundSound()
{
    if (!bPlaySounds)
        return;
    platform::sndPlaySound(QString(), platform::SND_NODEFAULT);
    bSoundLooping = false;
}

void PlayBackgroundSound(const QString& path)
{
    if (!bPlaySounds || bNetwork)
        return;
    platform::sndPlaySound(path,
                           platform::SND_ASYNC | platform::SND_NODEFAULT | platform::SND_LOOP);
    bSoundLooping = true;
}

void PlayButtonSound()
{
    platform::mciSendString(QStringLiteral("close btnsound"));
    const long err = platform::mciSendString(QStringLiteral("open ") + strHomePath +
                                             QStringLiteral("\\audio\\button.wav") +
                                             QStringLiteral(" type waveaudio alias btnsound "));
    if (err != 0)
        return;
    platform::mciSendString(QStringLiteral("play btnsound wait "));
    platform::mciSendString(QStringLiteral("close btnsound "));
}

} // namespace app
