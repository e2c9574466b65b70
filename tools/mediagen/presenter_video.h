// A presenter speaking, as a video: the words are spoken in the presenter's
// voice (with half a second of quiet before and after), and every frame is
// painted on a canvas by the caller, who places the presenter (with the
// expression of that frame) and anything else. Text that does not fit in any
// frame fails the video, as it fails a picture.
//
//   makePresenterVideo(home + "/Video/hosta.avi", presenter("anna"), words, VideoSpec{},
//       [](Canvas& c, const Presenter& who, const Expression& face, const FrameTime& t) {
//           paintPanel(c.painter(), c.rect(), kLightBlue, kBlue);
//           paintPresenter(c.painter(), QRectF(20, 0, 120, 120), who, face);
//       }, &error, &still);
#pragma once

#include "canvas.h"
#include "presenters.h"
#include "video.h"

#include <QImage>
#include <QString>
#include <functional>

namespace mediagen {

using PresenterFramePainter =
    std::function<void(Canvas&, const Presenter&, const Expression&, const FrameTime&)>;

// Writes the video at PATH; STILL, when given, receives its first frame.
bool makePresenterVideo(const QString& path, const Presenter& who, const QString& words,
                        const VideoSpec& spec, const PresenterFramePainter& paint, QString* error,
                        QImage* still = nullptr);

} // namespace mediagen
