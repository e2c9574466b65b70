// Encoding painted frames and a sound track into an AVI the title's videos
// use: Cinepak video (it decodes with the right colours) and 16-bit PCM
// mono sound, by ffmpeg.
#pragma once

#include "wave.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace mediagen {

struct FrameTime
{
    int index = 0;
    double seconds = 0;  // start of the frame
    double total = 0;    // length of the whole video in seconds
    double loudness = 0; // mean level of the sound track during the frame (0..1)
};

// Paints one frame; the image it returns must have the video's size.
using FramePainter = std::function<QImage(const FrameTime&)>;

struct VideoSpec
{
    QSize size{160, 120};
    int fps = 15;
};

// Paints as many frames as the sound track lasts and writes the AVI at PATH
// (creating its folder). FIRST, when given, receives the first frame (the
// still a window shows while the video opens).
bool encodeVideo(const QString& path, const Wave& track, const VideoSpec& spec,
                 const FramePainter& paint, QString* error, QImage* first = nullptr);

} // namespace mediagen
