#include "presenter_video.h"

#include <QFileInfo>

namespace mediagen {

bool makePresenterVideo(const QString& path, const Presenter& who, const QString& words,
                        const VideoSpec& spec, const PresenterFramePainter& paint, QString* error,
                        QImage* still)
{
    Wave track;
    if (!presenterTrack(who, words, &track, error))
        return false;
    const TalkingHead head(who, track, spec.fps);
    const QString name = QFileInfo(path).fileName();
    QStringList problems;
    const bool ok = encodeVideo(
        path, track, spec,
        [&](const FrameTime& t) {
            Canvas c(spec.size, name);
            paint(c, who, head.at(t), t);
            const QImage frame = c.finish();
            for (const QString& p : c.problems())
                if (!problems.contains(p))
                    problems << p;
            return frame;
        },
        error, still);
    if (!ok)
        return false;
    if (!problems.isEmpty()) {
        *error = name + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
        return false;
    }
    return true;
}

} // namespace mediagen
