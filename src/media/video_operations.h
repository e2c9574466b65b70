// The three video operations a window with MCI videos carries: opening a
// video into a display picture, building the palette the videos are drawn
// with, and sending an MCI command string. Each window holds one of these
// over its own palette handle.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace platform {
class MciControl;
}

namespace media {

class VideoOperations
{
public:
    // window: whose device context the palette is read through;
    // hPalette: the window's palette handle (0 while none exists).
    VideoOperations(QWidget& window, int16_t& hPalette);

    // Closes what the control had, opens file (DOS path) with waiting on,
    // gives the video the window's palette (made on first use) and the
    // display picture as its window. Failures are passed over: the result
    // is true once the steps have run.
    bool OpenVideo(platform::MciControl& control, QWidget& display, const QString& file);
    // Replaces the window's palette with one made of the 236 system palette
    // entries that the system does not reserve.
    bool CreateVideoPalette();
    // Sends an MCI command string; false only when it fails and
    // bIgnoreErrors is 0.
    bool SendMciCommand(int16_t bIgnoreErrors, const QString& command);

    // "setvideo <file> palette handle to <n>", n written with the blank that
    // the number-to-text conversion puts before a non-negative number.
    static QString paletteCommand(const QString& file, int16_t handle);

private:
    QWidget& m_window;
    int16_t& m_hPalette;
};

// The number-to-text conversion of the original run-time: a blank before a
// number that is not negative.
QString Str(long n);

} // namespace media
