// mediagen hosts: the three presenter videos of the introduction
// (Video/hosta.avi, hostb.avi, hostc.avi) and their first frames as stills
// (Video/hosta.bmp ...), from content/start/introduction.txt. Each video
// holds its presenter's segments at the frames the introduction plays them
// from; between them the presenter listens, silent.
#include "canvas.h"
#include "paint.h"
#include "presenters.h"
#include "sources.h"
#include "subcommand.h"
#include "video.h"

#include <QMap>
#include <cmath>

namespace {

using namespace mediagen;

// One record of the introduction. The frames from and to both belong to the segment, so it lasts
// to - from + 1 frames.
struct Segment
{
    int number = 0;
    QString video;
    QString presenter;
    int from = 0;
    int to = 0;
    QString words;
};

// Lays the speech of all segments on one silent track as long as the video, then gives that track
// both to the talking head and to the encoder, so that mouth and sound follow the same samples.
// The list must not be empty and must hold a single presenter, since the first segment decides who
// is painted; runHosts sees to both.
bool buildHost(const QString& video, const QList<Segment>& segments, const QString& folder,
               QString* error)
{
    const Presenter& who = presenter(segments.front().presenter);
    const VideoSpec spec;
    // Frames count from 0: if the last segment ends at frame 299, the speech needs 300 frames, and
    // at 15 frames a second the file gets 315.
    int last = 0;
    for (const Segment& s : segments)
        last = std::max(last, s.to);
    // A second of quiet after the last segment, so that its end lies well
    // inside the file.
    const int frames = last + 1 + spec.fps;
    Wave track;
    track.rate = 22050;
    // Whole samples for each frame, 1470 at 15 frames a second. The frame rate has to divide 22050
    // evenly, or the sound would drift away from the pictures.
    const int perFrame = track.rate / spec.fps;
    track.samples.assign(size_t(frames) * size_t(perFrame), 0);
    for (const Segment& s : segments) {
        Wave words;
        if (!presenterTrack(who, s.words, &words, error))
            return false;
        // The samples are copied without conversion, so speech at another rate would play at the
        // wrong speed and pitch.
        if (words.rate != track.rate) {
            *error = QStringLiteral("segment %1: speech at %2 Hz").arg(s.number).arg(words.rate);
            return false;
        }
        // Frames 30 to 89 at 15 frames a second give 60 / 15 = 4 seconds. Longer words would run
        // into the next segment; the limit also keeps the copy below inside the track.
        const double room = double(s.to - s.from + 1) / spec.fps;
        if (words.seconds() > room) {
            *error = QStringLiteral("segment %1: %2's words last %3 s, the segment %4 s")
                         .arg(s.number)
                         .arg(who.name)
                         .arg(words.seconds(), 0, 'f', 1)
                         .arg(room, 0, 'f', 1);
            return false;
        }
        // A segment from frame 30 starts at sample 30 * 1470 = 44100, two seconds in.
        std::copy(words.samples.begin(), words.samples.end(),
                  track.samples.begin() + ptrdiff_t(s.from) * perFrame);
    }
    TalkingHead head(who, track, spec.fps);
    QStringList problems;
    QImage still;
    const bool ok = encodeVideo(
        folder + video + QStringLiteral(".avi"), track, spec,
        [&](const FrameTime& t) {
            Canvas c(spec.size, video);
            QPainter& p = c.painter();
            paintPanel(p, c.rect(), kLightBlue, kBlue);
            paintPresenter(p, QRectF(20, 2, 120, 118), who, head.at(t));
            p.fillRect(0, 102, 160, 18, QColor(0, 0, 0, 150));
            c.text(QRect(6, 102, 148, 18), who.name,
                   TextStyle(11)
                       .bold()
                       .lines(1)
                       .align(Qt::AlignLeft | Qt::AlignVCenter)
                       .colour(kYellow));
            const QImage img = c.finish();
            // The name and its box are the same in every frame, so the first one shows whether the
            // text fits; collecting from all would repeat the message.
            if (t.index == 0)
                problems << c.problems();
            return img;
        },
        error, &still);
    if (!ok)
        return false;
    // The frames are painted while encodeVideo runs, so this can only be checked afterwards.
    if (!problems.isEmpty()) {
        *error = video + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
        return false;
    }
    if (!saveBmp(still, folder + video + QStringLiteral(".bmp"))) {
        *error = QStringLiteral("cannot write the still of ") + video;
        return false;
    }
    return true;
}

// Checks every record before the first video is made, so a bad line ends the run before any speech
// is produced.
int runHosts(const QStringList& args)
{
    if (args.size() != 2 && args.size() != 3)
        return usageError();
    QString error;
    const QStringList records = recordsOf(args[0] + QStringLiteral("/introduction.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    QMap<QString, QList<Segment>> byVideo;
    for (const QString& r : records) {
        const QStringList f = fieldsOf(r);
        Segment s;
        bool okNumber = false, okFrom = false, okTo = false;
        // value() gives an empty string for a field that is not there, so a short line gets as far
        // as the check below.
        s.number = f.value(0).toInt(&okNumber);
        s.video = f.value(1);
        s.presenter = f.value(2);
        s.from = f.value(3).toInt(&okFrom);
        s.to = f.value(4).toInt(&okTo);
        s.words = f.value(5);
        if (f.size() != 6 || !okNumber || !okFrom || !okTo || s.to < s.from || s.words.isEmpty())
            return fail(QStringLiteral("bad segment line: ") + r);
        if (!isPresenter(s.presenter))
            return fail(QStringLiteral("segment %1: no presenter called %2")
                            .arg(s.number)
                            .arg(s.presenter));
        // The first segment of a video creates its empty list here, which is why both checks below
        // ask for isEmpty first.
        QList<Segment>& list = byVideo[s.video];
        if (!list.isEmpty() && list.back().presenter != s.presenter)
            return fail(QStringLiteral("%1 has two presenters").arg(s.video));
        // Only the segment before is compared, so a video's records must stand in playing order.
        // After one that ends at frame 89, the next may start at 90 at the earliest.
        if (!list.isEmpty() && list.back().to >= s.from)
            return fail(QStringLiteral("segment %1 overlaps the one before on %2")
                            .arg(s.number)
                            .arg(s.video));
        list << s;
    }
    const QString folder = args[1] + QStringLiteral("/Video/");
    // One video when named (so that a build can make the three side by
    // side), otherwise all of them.
    if (args.size() == 3 && !byVideo.contains(args[2]))
        return fail(QStringLiteral("no segment plays on ") + args[2]);
    // The first failure ends the run; videos finished before it stay on disk.
    for (auto it = byVideo.cbegin(); it != byVideo.cend(); ++it)
        if ((args.size() == 2 || it.key() == args[2]) &&
            !buildHost(it.key(), it.value(), folder, &error))
            return fail(error);
    return 0;
}

} // namespace

MEDIAGEN_SUBCOMMAND(hosts, "<content/start> <home> [hosta|hostb|hostc]",
                    "makes the introduction's three presenter videos and their stills", runHosts)
