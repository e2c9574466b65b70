// mediagen sampler: the demonstration's media. From the sources in
// content/sampler it paints the segment pictures (Sampler/<name>.bmp) and the
// backgrounds of the presentation and disclaimer windows (program/), speaks
// the narrations (Sampler/<name>.wav) and makes the presenter videos
// (Sampler/<name>.avi) with their stills (<name>vid.bmp).
#include "canvas.h"
#include "language.h"
#include "figures.h"
#include "icons.h"
#include "paint.h"
#include "presenter_video.h"
#include "presenters.h"
#include "sampler_pictures.h"
#include "sampler_source.h"
#include "sources.h"
#include "speech.h"
#include "subcommand.h"
#include "video.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

using namespace mediagen;

// The presentation window's background: the title, a frame for the
// pictures, and below them the route of the tour through the seven modules
// towards a home. Nothing on it belongs to one segment: it stays the same
// through the whole tour.
void paintBackground(Canvas& c)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kNavy, kNavy.darker(160));
    // The picture's frame (the picture sits at 48, 48, 313 x 193).
    p.setPen(QPen(kAccent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(44, 44, 320, 200));
    p.setPen(QPen(kLightBlue, 1));
    p.drawRect(QRect(40, 40, 328, 208));
    // The title stays above y = 128, where one of the videos begins.
    c.text(QRect(384, 34, 240, 30), QStringLiteral("Varnelle"),
           TextStyle(24).bold().lines(1).align(Qt::AlignLeft | Qt::AlignVCenter).colour(kYellow));
    c.text(QRect(384, 64, 240, 20), words("Demonstrator", "Démonstration"),
           TextStyle(14).lines(1).align(Qt::AlignLeft | Qt::AlignVCenter).colour(kYellow));
    p.fillRect(QRect(384, 89, 120, 2), kAccent);
    c.text(QRect(384, 95, 244, 30),
           words("A tour of personal financial planning for Canadian households",
                 "Une visite de la planification financière des ménages canadiens"),
           TextStyle(11).shrinkTo(10).lines(2).colour(kLightBlue));

    // The route: a gentle path across the lower part of the window with a
    // stop for each module and a home at its end.
    const QStringList stops = {QStringLiteral("goals"),     QStringLiteral("cash"),
                               QStringLiteral("insurance"), QStringLiteral("investments"),
                               QStringLiteral("tax"),       QStringLiteral("retirement"),
                               QStringLiteral("estate")};
    const QStringList names = {words("Goals", "Objectifs"),     words("Cash", "Argent"),
                               words("Insurance", "Assurances"), words("Investments", "Placements"),
                               words("Tax", "Impôt"),           words("Retirement", "Retraite"),
                               words("Estate", "Succession")};
    auto pathY = [](double x) { return 338 + 22 * std::sin((x - 40) / 450 * 2 * M_PI); };
    QPainterPath road;
    road.moveTo(34, pathY(34));
    for (double x = 34; x <= 500; x += 4)
        road.lineTo(x, pathY(x));
    p.setPen(QPen(QColor(120, 160, 220, 70), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(road);
    p.setPen(QPen(kLightBlue, 1.5, Qt::DashLine, Qt::RoundCap));
    p.drawPath(road);
    QList<QPair<QString, QSizeF>> labels;
    for (const QString& n : names)
        labels.append({n, QSizeF(64, 16)});
    const TextStyle labelStyle =
        atCommonSize(labels, TextStyle(10.5).shrinkTo(9).lines(1).centred().colour(kYellow));
    for (int i = 0; i < 7; ++i) {
        const double x = 62 + i * 64;
        const QPointF centre(x, pathY(x));
        p.setPen(QPen(kAccent, 2));
        p.setBrush(kNavy);
        p.drawEllipse(centre, 19, 19);
        paintIcon(p, QRectF(centre.x() - 12, centre.y() - 12, 24, 24), stops[i], kYellow, kAccent);
        const bool above = pathY(x) > 338;
        c.text(QRectF(x - 32, above ? centre.y() - 38 : centre.y() + 21, 64, 16), names[i],
               labelStyle);
    }
    // Home at the end of the road.
    paintIcon(p, QRectF(486, 304, 50, 50), QStringLiteral("home"), kYellow, kAccent);
    // Band for the navigation buttons.
    p.fillRect(0, 412, 640, 2, kAccent);
}

void paintDisclaimer(Canvas& c, const QStringList& lines)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    p.setPen(QPen(kAccent, 2));
    p.drawRect(c.rect().adjusted(3, 3, -4, -4));
    c.text(QRect(10, 14, 404, 30), lines.value(0),
           TextStyle(20).bold().lines(1).centred().colour(kYellow));
    c.readTitle(lines.value(0));
    // The paragraphs stack from the top; they leave the OK button (the
    // bottom 70 pixels) free.
    double y = 52;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRectF used = c.text(QRectF(24, y, 376, 225 - y), lines[i],
                                   TextStyle(13).shrinkTo(10.5).colour(kYellow));
        if (used.isNull())
            break;
        c.read(lines[i]);
        y = used.bottom() + 10;
    }
}

// The moving figure beside the presenter, in FIG, K from 0 to 1 through the
// video.
void paintVideoFigure(QPainter& p, const QRectF& fig, const QString& kind, double k)
{
    p.fillRect(fig, QColor(255, 255, 255, 225));
    p.setPen(QPen(kNavy.lighter(150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(fig);
    const QRectF in = fig.adjusted(6, 6, -6, -6);
    if (kind == QLatin1String("checklist")) {
        // Goals ticked one after another.
        for (int i = 0; i < 4; ++i) {
            const double y = in.top() + i * in.height() / 4 + 2;
            const QRectF box(in.left(), y, 8, 8);
            p.setPen(QPen(kNavy, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            p.fillRect(QRectF(in.left() + 12, y + 2, in.width() - 14 - i * 4, 4), kRule);
            if (k * 5 > i + 0.6) {
                p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(box.left() + 1, box.center().y()),
                           QPointF(box.center().x(), box.bottom() - 1));
                p.drawLine(QPointF(box.center().x(), box.bottom() - 1),
                           QPointF(box.right() + 2, box.top() - 2));
            }
        }
    } else if (kind == QLatin1String("bars")) {
        // Interest paid: the longer the loan, the taller the bar.
        const double heights[] = {1.0, 0.8, 0.6, 0.42};
        for (int i = 0; i < 4; ++i) {
            const double grow = std::clamp(k * 5 - i * 0.8, 0.0, 1.0);
            const double h = in.height() * heights[i] * grow;
            p.fillRect(
                QRectF(in.left() + i * in.width() / 4 + 1, in.bottom() - h, in.width() / 4 - 3, h),
                i == 3 ? kGreen : kAccent);
        }
    } else if (kind == QLatin1String("refund")) {
        // A refund in coins that piles up.
        const int coins = int(std::clamp(k * 8, 0.0, 7.0));
        for (int i = 0; i < coins; ++i) {
            p.setPen(QPen(kAccent.darker(140), 1));
            p.setBrush(kAccent);
            p.drawEllipse(QRectF(in.center().x() - 13, in.bottom() - 8 - i * 5, 26, 8));
        }
        p.setPen(QPen(kNavy, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(in.left() + 4, in.top() + 14), QPointF(in.left() + 16, in.top() + 2));
        p.setBrush(kNavy);
        p.drawEllipse(QPointF(in.left() + 5, in.top() + 4), 2, 2);
        p.drawEllipse(QPointF(in.left() + 15, in.top() + 12), 2, 2);
    } else {
        // Savings that rise towards a target.
        p.setPen(QPen(kNavy, 1, Qt::DashLine));
        p.drawLine(QPointF(in.left(), in.top() + 6), QPointF(in.right(), in.top() + 6));
        QPainterPath path;
        path.moveTo(in.left(), in.bottom());
        for (int i = 1; i <= 30; ++i) {
            const double x = double(i) / 30;
            if (x > k * 1.15)
                break;
            path.lineTo(in.left() + x * in.width(),
                        in.bottom() - (in.height() - 6) * (std::pow(1.6, x * 3) - 1) / 3.1);
        }
        p.setPen(QPen(kAccent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

// name | presenter | caption | figure | words
bool buildVideo(const QStringList& v, const QString& sampler, QString* error)
{
    if (!isPresenter(v.value(1))) {
        *error = QStringLiteral("video %1: no presenter called %2").arg(v.value(0), v.value(1));
        return false;
    }
    QImage still;
    const QString figure = v.value(3), caption = v.value(2);
    if (!makePresenterVideo(
            sampler + v.value(0) + QStringLiteral(".avi"), presenter(v.value(1)), v.value(4),
            VideoSpec{},
            [&](Canvas& c, const Presenter& who, const Expression& face, const FrameTime& t) {
                QPainter& p = c.painter();
                paintPanel(p, c.rect(), kLightBlue, kBlue);
                paintPresenter(p, QRectF(0, 2, 100, 100), who, face);
                paintVideoFigure(p, QRectF(100, 24, 54, 56), figure,
                                 std::clamp(t.seconds / std::max(0.1, t.total), 0.0, 1.0));
                p.fillRect(QRectF(0, 100, 160, 20), QColor(10, 16, 40, 200));
                c.text(QRectF(5, 100, 150, 20), caption,
                       TextStyle(10.5)
                           .bold()
                           .shrinkTo(8)
                           .lines(1)
                           .align(Qt::AlignLeft | Qt::AlignVCenter)
                           .colour(kYellow));
            },
            error, &still))
        return false;
    if (!saveBmp(still, sampler + v.value(0).toLower() + QStringLiteral("vid.bmp"))) {
        *error = QStringLiteral("cannot write the still of ") + v.value(0);
        return false;
    }
    return true;
}

int runSampler(const QStringList& args)
{
    const bool picturesOnly = args.size() == 3 && args[2] == QLatin1String("--pictures-only");
    if (args.size() != 2 && !picturesOnly)
        return usageError();
    const QString content = args[0];
    const QString sampler = args[1] + QStringLiteral("/Sampler/");
    const QString program = args[1] + QStringLiteral("/program/");
    QString error;
    int failures = 0;

    // Every picture is painted and checked before anything is spoken, so
    // that one run reports every picture that does not fit.
    Figures figures;
    QList<PictureSource> pictures;
    if (!readPictureSources(content + QStringLiteral("/pictures.txt"), &figures, &pictures, &error))
        return fail(error);
    for (const PictureSource& pic : pictures) {
        Canvas c(kSamplerPictureSize, pic.name);
        paintSamplerPicture(c, pic, figures);
        failures += finishPicture(c, sampler + pic.name + QStringLiteral(".bmp"));
    }
    {
        Canvas c(QSize(640, 480), QStringLiteral("the presentation's background"));
        paintBackground(c);
        failures += finishPicture(c, program + QStringLiteral("present.bmp"));
    }
    const QStringList disclaimer = recordsOf(content + QStringLiteral("/disclaimer.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    {
        Canvas c(QSize(424, 295), QStringLiteral("the disclaimer"));
        paintDisclaimer(c, disclaimer);
        failures += finishPicture(c, program + QStringLiteral("disclaim.bmp"));
    }
    if (failures > 0)
        return 1;
    if (picturesOnly)
        return 0;

    const QStringList narrations = recordsOf(content + QStringLiteral("/narration.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : narrations) {
        const QStringList f = fieldsOf(r);
        if (!speak(f.value(1), sampler + f.value(0) + QStringLiteral(".wav"), narratorVoice(),
                   &error))
            return fail(error);
    }
    const QStringList videos = recordsOf(content + QStringLiteral("/videos.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : videos)
        if (!buildVideo(fieldsOf(r), sampler, &error))
            return fail(error);
    return 0;
}

} // namespace

MEDIAGEN_SUBCOMMAND(sampler, "<content/sampler> <home> [--pictures-only]",
                    "paints, speaks and encodes the demonstration's media (only paints and "
                    "checks the pictures with --pictures-only)",
                    runSampler)
