// mediagen storymedia: the storyboards' own media. From the sources in
// content/storymedia it makes each storyboard video (video/<name>.avi: a
// presenter explains a moving figure), its still picture
// (stills/n<name without its first letter>.bmp: the figure worked out, for
// a machine that shows no video) and each storyboard sound (Audio/<name>.wav:
// a presenter's spoken reminder).
#include "canvas.h"
#include "paint.h"
#include "presenters.h"
#include "sources.h"
#include "story_figures.h"
#include "subcommand.h"
#include "video.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

using namespace mediagen;

// The frame: the figure on a card at the left, the presenter at the right,
// the caption in a band along the bottom.
const QRectF kCard(3, 3, 108, 94);
const QRectF kPresenter(104, 30, 56, 70);
const QRectF kBand(0, 100, 160, 20);

QImage paintFrame(const QString& name, const Presenter& who, const Expression& face,
                  const StoryFigure& figure, double k, const QString& caption,
                  QStringList* problems)
{
    const VideoSpec spec;
    Canvas c(spec.size, name);
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kLightBlue, kBlue);
    paintPresenter(p, kPresenter, who, face);
    QPainterPath card;
    card.addRoundedRect(kCard, 4, 4);
    p.fillPath(card, kWhite);
    p.setPen(QPen(kNavy.lighter(150), 1));
    p.drawPath(card);
    paintStoryFigure(c, kCard.adjusted(5, 3, -5, -3), figure, k);
    p.fillRect(kBand, QColor(10, 16, 40, 220));
    c.text(kBand.adjusted(5, 0, -5, 0), caption,
           TextStyle(10.5)
               .bold()
               .shrinkTo(8)
               .lines(1)
               .align(Qt::AlignLeft | Qt::AlignVCenter)
               .colour(kYellow));
    const QImage frame = c.finish();
    if (problems)
        *problems << c.problems();
    return frame;
}

// The still of a video file: its name with "bmp" for the last three
// characters and "n" for the first.
QString stillName(const QString& video)
{
    QString still = video.left(video.size() - 3) + QStringLiteral("bmp");
    still[0] = u'n';
    return still;
}

// name | presenter | figure | caption | words
bool buildVideo(const QStringList& v, const QString& home, QString* error)
{
    if (v.size() != 5) {
        *error = QStringLiteral("video %1: five fields are needed").arg(v.value(0));
        return false;
    }
    if (!isPresenter(v[1])) {
        *error = QStringLiteral("video %1: no presenter called %2").arg(v[0], v[1]);
        return false;
    }
    StoryFigure figure;
    if (!parseStoryFigure(v[2], &figure, error)) {
        *error = QStringLiteral("video ") + v[0] + QStringLiteral(": ") + *error;
        return false;
    }
    const Presenter& who = presenter(v[1]);
    const QString file = v[0] + QStringLiteral(".avi");
    // Every state of the figure is painted and checked before anything is
    // spoken, so that a label that does not fit stops the build at once.
    QStringList problems;
    for (double k = 0; k <= 1.0001; k += 0.05)
        paintFrame(v[0], who, Expression{}, figure, k, v[3], &problems);
    problems.removeDuplicates();
    if (!problems.isEmpty()) {
        *error = problems.join(u'\n');
        return false;
    }
    Wave track;
    if (!presenterTrack(who, v[4], &track, error))
        return false;
    const VideoSpec spec;
    TalkingHead head(who, track, spec.fps);
    // The figure is worked out while the presenter speaks and stands
    // complete for the last part of the video.
    const bool ok = encodeVideo(
        home + QStringLiteral("/video/") + file, track, spec,
        [&](const FrameTime& t) {
            const double k = t.seconds / std::max(0.1, t.total * 0.85);
            return paintFrame(v[0], who, head.at(t), figure, k, v[3], nullptr);
        },
        error);
    if (!ok)
        return false;
    const QImage still = paintFrame(v[0], who, Expression{}, figure, 1, v[3], nullptr);
    if (!saveBmp(still, home + QStringLiteral("/stills/") + stillName(file))) {
        *error = QStringLiteral("cannot write the still of ") + file;
        return false;
    }
    return true;
}

// name | presenter | words
bool buildSound(const QStringList& s, const QString& home, QString* error)
{
    if (s.size() != 3 || !isPresenter(s[1])) {
        *error = QStringLiteral("sound %1: a name, a presenter and the words are needed")
                     .arg(s.value(0));
        return false;
    }
    Wave track;
    if (!presenterTrack(presenter(s[1]), s[2], &track, error))
        return false;
    const QString path = home + QStringLiteral("/Audio/") + s[0] + QStringLiteral(".wav");
    if (!writeWave(path, track)) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

// Paints each video's figure at five moments on one sheet, for review.
int reviewSheet(const QStringList& videos, const QString& sheet)
{
    const int cols = 5;
    QImage out(cols * 164, int(videos.size()) * 124, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    QString error;
    for (qsizetype r = 0; r < videos.size(); ++r) {
        const QStringList v = fieldsOf(videos[r]);
        StoryFigure figure;
        if (!isPresenter(v.value(1)) || !parseStoryFigure(v.value(2), &figure, &error))
            return fail(v.value(0) + QStringLiteral(": ") + error);
        QStringList problems;
        for (int i = 0; i < cols; ++i) {
            const Expression face{i % 2 ? 0.6 : 0.0, i == 3 ? 1.0 : 0.0, 0, 0};
            const QImage f = paintFrame(v[0], presenter(v[1]), face, figure, double(i) / (cols - 1),
                                        v.value(3), &problems);
            p.drawImage(i * 164 + 2, int(r) * 124 + 2, f);
        }
        problems.removeDuplicates();
        if (!problems.isEmpty())
            return fail(problems.join(u'\n'));
    }
    p.end();
    return out.save(sheet) ? 0 : fail(QStringLiteral("cannot write ") + sheet);
}

int runStoryMedia(const QStringList& args)
{
    const bool review = args.size() == 3 && args[1] == QLatin1String("--review");
    if (args.size() != 2 && !review)
        return usageError();
    QString error;
    const QStringList videos = recordsOf(args[0] + QStringLiteral("/videos.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    if (review)
        return reviewSheet(videos, args[2]);
    const QStringList sounds = recordsOf(args[0] + QStringLiteral("/sounds.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : videos)
        if (!buildVideo(fieldsOf(r), args[1], &error))
            return fail(error);
    for (const QString& r : sounds)
        if (!buildSound(fieldsOf(r), args[1], &error))
            return fail(error);
    return 0;
}

} // namespace

MEDIAGEN_SUBCOMMAND(storymedia, "<content/storymedia> (<home> | --review <sheet.png>)",
                    "makes the storyboards' videos with their stills and the storyboards' "
                    "sounds (or paints each video's figure at five moments on a sheet)",
                    runStoryMedia)
