#include "media/video_operations.h"

#include "platform/mci_control.h"
#include "platform/palette.h"
#include "platform/sound.h"

namespace media {

QString Str(long n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

VideoOperations::VideoOperations(QWidget& window, int16_t& hPalette)
    : m_window(window), m_hPalette(hPalette)
{
}

QString VideoOperations::paletteCommand(const QString& file, int16_t handle)
{
    return QStringLiteral("setvideo ") + file + QStringLiteral(" palette handle to ") + Str(handle);
}

bool VideoOperations::OpenVideo(platform::MciControl& control, QWidget& display,
                                const QString& file)
{
    control.setNotify(false);
    control.setWait(true);
    control.setCommand(QStringLiteral("close"));
    control.setFileName(file);
    control.setCommand(QStringLiteral("open"));
    if (m_hPalette == 0)
        CreateVideoPalette();
    if (m_hPalette != 0)
        SendMciCommand(-1, paletteCommand(file, m_hPalette));
    control.sethWndDisplay(&display);
    control.setWait(false);
    return true;
}

bool VideoOperations::CreateVideoPalette()
{
    if (m_hPalette != 0) {
        platform::DeleteObject(m_hPalette);
        m_hPalette = 0;
    }
    platform::PALETTEENTRY buffer[256];
    const unsigned read = platform::GetSystemPaletteEntries(&m_window, 10, 236, buffer);
    if (read == 0)
        return false;
    platform::LOGPALETTE lp;
    lp.palVersion = 0x300;
    lp.palNumEntries = static_cast<uint16_t>(read);
    lp.palPalEntry.assign(buffer, buffer + read);
    m_hPalette = platform::CreatePalette(lp);
    return m_hPalette != 0;
}

bool VideoOperations::SendMciCommand(int16_t bIgnoreErrors, const QString& command)
{
    const long rc = platform::mciSendString(command);
    return !(rc != 0 && bIgnoreErrors == 0);
}

} // namespace media
