/*
 * Turns a sound track and a frame-painting callback into an AVI file. The track sets the length:
 * it is saved as a temporary WAV, the frames are painted in order and saved as numbered PNGs
 * beside it, and ffmpeg joins the two. The temporary folder lasts until encodeVideo returns, so it
 * outlives the runProgram call that reads from it.
 */
#include "video.h"

#include "process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

namespace mediagen {

bool encodeVideo(const QString& path, const Wave& track, const VideoSpec& spec,
                 const FramePainter& paint, QString* error, QImage* first)
{
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString audio = tmp.filePath(QStringLiteral("track.wav"));
    if (!writeWave(audio, track)) {
        *error = QStringLiteral("cannot write ") + audio;
        return false;
    }
    const double total = track.seconds();
    // Rounded up so that the pictures cover the end of the sound: 2.05 s at 15 frames per second
    // is 30.75, giving 31 frames. An empty track still gets one frame.
    const int frames = std::max(1, int(std::ceil(total * spec.fps)));
    for (int i = 0; i < frames; ++i) {
        FrameTime ft;
        ft.index = i;
        ft.seconds = double(i) / spec.fps;
        ft.total = total;
        ft.loudness = track.loudness(ft.seconds, ft.seconds + 1.0 / spec.fps);
        const QImage frame = paint(ft);
        // The ffmpeg arguments do not carry spec.size, so a frame of the wrong size has to be
        // stopped here.
        if (frame.size() != spec.size) {
            *error = QStringLiteral("a frame of %1 is %2 x %3, not %4 x %5")
                         .arg(QFileInfo(path).fileName())
                         .arg(frame.width())
                         .arg(frame.height())
                         .arg(spec.size.width())
                         .arg(spec.size.height());
            return false;
        }
        // Five digits with leading zeros match the f%05d.png pattern passed to ffmpeg.
        if (!frame.save(tmp.filePath(QStringLiteral("f%1.png").arg(i, 5, 10, QLatin1Char('0'))))) {
            *error = QStringLiteral("cannot write a frame");
            return false;
        }
        // The caller's image is set at once, so it may be filled even when a later step fails.
        if (i == 0 && first)
            *first = frame;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return runProgram(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-y"),
                       QStringLiteral("-loglevel"),
                       QStringLiteral("error"),
                       QStringLiteral("-framerate"),
                       QString::number(spec.fps),
                       QStringLiteral("-i"),
                       tmp.filePath(QStringLiteral("f%05d.png")),
                       QStringLiteral("-i"),
                       audio,
                       QStringLiteral("-c:v"),
                       QStringLiteral("cinepak"),
                       QStringLiteral("-pix_fmt"),
                       QStringLiteral("rgb24"),
                       QStringLiteral("-c:a"),
                       QStringLiteral("pcm_s16le"),
                       QStringLiteral("-ar"),
                       QString::number(track.rate),
                       QStringLiteral("-ac"),
                       QStringLiteral("1"),
                       QStringLiteral("-shortest"),
                       path},
                      error);
}

} // namespace mediagen
